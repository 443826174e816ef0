// velmora_alarm under the real CLI against the fake platform.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "tests/e2e/velmora_fixture.h"

namespace e2e {
namespace {

// Takes the alarm resource through its lifecycle and through cases where the platform's copy
// differs from the configuration: reordered actions, a missing policy, a switched-off flag, a
// deleted alarm. Alarm supplies the name, period and counts, and each caller adds the condition
// and whatever else it tests. The tests then compare the state, the exact request bodies and the
// stored objects, sometimes editing the platform's copy between two CLI runs. Request bodies are
// read after the record is cleared wherever an earlier apply could have left some behind.
std::string Alarm(std::string_view extra) {
  return fmt::format(R"(resource "velmora_alarm" "main" {{
  name                = "cpu-high"
  period_seconds      = 60
  evaluation_periods  = 3
  datapoints_to_alarm = 2
{}
}}
)",
                     extra);
}

class AlarmE2E : public VelmoraTest {
 protected:
  // Serves both as the path creates are posted to and, with "/" and an identifier added, as the
  // path of a single alarm.
  static std::string Collection() { return fmt::format("/v1/projects/{}/observability/alarms", kProject); }
};

// Kept apart from the template because an alarm can be given an expression instead, as the
// replacement step does. The threshold is 80.5, which binary floating point holds exactly, so the
// tests can compare it with plain equality.
constexpr std::string_view kMetric = R"(  metric_namespace    = "compute"
  metric_name         = "cpu_percent"
  statistic           = "Average"
  comparison_operator = "GreaterThanThreshold"
  threshold           = 80.5)";

TEST_F(AlarmE2E, LifecycleInPlaceReplaceImportDestroy) {
  // The platform keeps the actions sorted; the configured order stays.
  Configure(Alarm(fmt::format("{}\n  alarm_actions = [\"nc-b\", \"nc-a\"]", kMetric)));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  auto created = State("velmora_alarm.main");
  const std::string id = created["id"];
  EXPECT_EQ(created["alarm_actions"], nlohmann::json::array({"nc-b", "nc-a"}));
  // Not configured, yet it appears both in the state and in the create's body below: the default
  // policy is sent explicitly.
  EXPECT_EQ(created["treat_missing_data"], "missing");
  EXPECT_EQ(created["actions_enabled"], true);
  EXPECT_EQ(created["threshold"], 80.5);
  EXPECT_EQ(created["state_updated_at"], "2026-03-01T10:30:00Z");
  EXPECT_EQ(created["origin"], "customer");
  EXPECT_TRUE(created["owned_by"].is_null());
  auto creates = Bodies("POST", Collection());
  ASSERT_EQ(creates.size(), 1u);
  // Compares the whole body, so an extra or missing field fails the test. Key order does not
  // matter in a JSON object, but array order does: the actions must go out as "nc-b", "nc-a", the
  // way they were configured.
  EXPECT_EQ(creates[0], nlohmann::json::parse(R"({"alarmActions":["nc-b","nc-a"],
      "comparisonOperator":"GreaterThanThreshold","datapointsToAlarm":2,"evaluationPeriods":3,
      "metricName":"cpu_percent","metricNamespace":"compute","name":"cpu-high","periodSeconds":60,
      "statistic":"Average","threshold":80.5,"treatMissingData":"missing"})"));

  // Imported, it holds the platform's order of the same actions: nothing to
  // change.
  ASSERT_TRUE(StateRemove("velmora_alarm.main")) << LastOutput();
  ASSERT_TRUE(Import("velmora_alarm.main", fmt::format("{}/{}", kProject, id))) << LastOutput();
  EXPECT_EQ(State("velmora_alarm.main")["alarm_actions"], nlohmann::json::array({"nc-a", "nc-b"}));
  ASSERT_TRUE(Plan(kPlanNoChanges)) << LastOutput();

  // In place: the policy, the threshold and the actions, in one call.
  Configure(Alarm(fmt::format("{}\n  alarm_actions = [\"nc-c\"]\n  treat_missing_data = \"breaching\"\n"
                              "  display_name = \"CPU high\"",
                              std::string(kMetric).replace(std::string(kMetric).find("80.5"), 4, "90"))));
  ASSERT_TRUE(fake().ClearRequests());
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  auto patches = Bodies("PATCH", Collection() + "/" + id);
  ASSERT_EQ(patches.size(), 1u);
  // The update repeats unchanged settings such as the period and the statistic, but carries
  // neither the name nor the metric's name and namespace. The configured threshold became 90, and
  // the JSON library compares numbers by value, so 90 and 90.0 are equal here.
  EXPECT_EQ(patches[0], nlohmann::json::parse(R"({"alarmActions":["nc-c"],
      "comparisonOperator":"GreaterThanThreshold","datapointsToAlarm":2,"displayName":"CPU high",
      "evaluationPeriods":3,"periodSeconds":60,"statistic":"Average","threshold":90,
      "treatMissingData":"breaching"})"));
  EXPECT_EQ(State("velmora_alarm.main")["id"], id);

  // The condition is not in any update: a new one is a new alarm.
  Configure(Alarm(R"(  expression = "up == 0")"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  auto replaced = State("velmora_alarm.main");
  EXPECT_NE(replaced["id"], id);
  EXPECT_EQ(replaced["expression"], "up == 0");
  // The new alarm is defined by its expression alone, so nothing of the earlier metric may remain
  // in the state.
  EXPECT_TRUE(replaced["metric_name"].is_null());
  auto old_alarm = fake().Object(Collection() + "/" + id);
  ASSERT_TRUE(old_alarm);
  EXPECT_FALSE(old_alarm->has_value());

  ASSERT_TRUE(StateRemove("velmora_alarm.main")) << LastOutput();
  // Repeats the import for an alarm built on an expression, since the earlier one covered only the
  // metric form.
  ASSERT_TRUE(Import("velmora_alarm.main", fmt::format("{}/{}", kProject, replaced["id"].get<std::string>())))
      << LastOutput();
  ASSERT_TRUE(Plan(kPlanNoChanges)) << LastOutput();

  ASSERT_TRUE(Destroy()) << LastOutput();
  auto gone = fake().Object(Collection() + "/" + replaced["id"].get<std::string>());
  ASSERT_TRUE(gone);
  EXPECT_FALSE(gone->has_value());
}

// Imported, the alarm holds the platform's order of the configured actions,
// which plans no change; an update for another input sends the actions in
// the configured order, and the state keeps that order.
TEST_F(AlarmE2E, ImportedActionsInAnotherOrderAreSentInTheConfiguredOrder) {
  // This order is neither ascending nor descending, so neither sorting nor reversing the
  // platform's list could produce it by accident.
  const std::string actions = "\n  alarm_actions = [\"nc-c\", \"nc-a\", \"nc-b\"]";
  Configure(Alarm(std::string(kMetric) + actions));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  const std::string id = State("velmora_alarm.main")["id"];
  ASSERT_TRUE(StateRemove("velmora_alarm.main")) << LastOutput();
  ASSERT_TRUE(Import("velmora_alarm.main", fmt::format("{}/{}", kProject, id))) << LastOutput();
  std::vector<std::string> imported = State("velmora_alarm.main")["alarm_actions"];
  // Guards the premise of the test: if the import already gave the configured order, the checks on
  // the update would prove nothing.
  ASSERT_NE(imported, (std::vector<std::string>{"nc-c", "nc-a", "nc-b"}));  // the platform's order
  // Sorted so that the next check covers which actions came back, without depending on the order
  // the platform chose.
  std::sort(imported.begin(), imported.end());
  EXPECT_EQ(imported, (std::vector<std::string>{"nc-a", "nc-b", "nc-c"}));
  ASSERT_TRUE(Plan(kPlanNoChanges)) << LastOutput();

  // Only the display name differs from the last configuration, so the actions travel with an
  // update that was not caused by them.
  Configure(Alarm(std::string(kMetric) + actions + "\n  display_name = \"CPU high\""));
  ASSERT_TRUE(fake().ClearRequests());
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  auto patches = Bodies("PATCH", Collection() + "/" + id);
  ASSERT_EQ(patches.size(), 1u);
  EXPECT_EQ(patches[0]["alarmActions"], nlohmann::json::array({"nc-c", "nc-a", "nc-b"}));
  EXPECT_EQ(State("velmora_alarm.main")["alarm_actions"], nlohmann::json::array({"nc-c", "nc-a", "nc-b"}));
  ASSERT_TRUE(Destroy()) << LastOutput();
}

TEST_F(AlarmE2E, APolicyClearedOnThePlatformIsPlannedBackAndRestored) {
  // Uses a policy other than the default "missing". When the platform drops it, the plan must show
  // a change, whereas the next test drops the default policy and expects none.
  Configure(Alarm(std::string(kMetric) + "\n  treat_missing_data = \"breaching\""));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  const std::string path = Collection() + "/" + State("velmora_alarm.main")["id"].get<std::string>();
  auto stored = fake().Object(path);
  ASSERT_TRUE(stored && stored->has_value());
  // Edits a copy of the full stored object, so that putting it back changes this one field and
  // keeps the rest.
  nlohmann::json cleared = **stored;
  cleared.erase("treatMissingData");
  ASSERT_TRUE(fake().PutObject(path, cleared));

  ASSERT_TRUE(Plan(kPlanHasChanges)) << LastOutput();
  EXPECT_NE(LastOutput().find("treat_missing_data"), std::string::npos) << LastOutput();
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  auto restored = fake().Object(path);
  ASSERT_TRUE(restored && restored->has_value());
  EXPECT_EQ((**restored)["treatMissingData"], "breaching");
}

TEST_F(AlarmE2E, ActionsDisabledOnThePlatformAndAVanishedAlarm) {
  Configure(Alarm(kMetric));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  const std::string path = Collection() + "/" + State("velmora_alarm.main")["id"].get<std::string>();
  auto stored = fake().Object(path);
  ASSERT_TRUE(stored && stored->has_value());
  nlohmann::json silenced = **stored;
  silenced["actionsEnabled"] = false;
  silenced["actionsEnabledUntil"] = "2026-03-02T08:00:00+01:00";
  silenced.erase("treatMissingData");
  ASSERT_TRUE(fake().PutObject(path, silenced));
  // The platform's own switch is no change of the configuration, and an
  // answer without the policy keeps the one sent.
  ASSERT_TRUE(Plan(kPlanNoChanges)) << LastOutput();
  // A plan does not save what it refreshed, so an apply with nothing to change is needed before
  // the state can show the platform's new values.
  ASSERT_TRUE(Apply()) << LastOutput();
  auto state = State("velmora_alarm.main");
  EXPECT_EQ(state["actions_enabled"], false);
  // The timestamp keeps its offset as the platform wrote it and is not rewritten to the equal
  // instant 07:00 UTC.
  EXPECT_EQ(state["actions_enabled_until"], "2026-03-02T08:00:00+01:00");
  EXPECT_EQ(state["treat_missing_data"], "missing");

  // A change in place after that plans and applies cleanly.
  Configure(Alarm(std::string(kMetric) + "\n  enabled = false"));
  // The configured "enabled" is a separate input from "actions_enabled", which the platform
  // switched off above.
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  EXPECT_EQ(State("velmora_alarm.main")["enabled"], false);

  ASSERT_TRUE(fake().RemoveObject(path));
  ASSERT_TRUE(Plan(kPlanHasChanges)) << LastOutput();
  EXPECT_NE(LastOutput().find("velmora_alarm.main will be created"), std::string::npos) << LastOutput();

  // Each value is close to one used elsewhere in these tests, differing in case or cut short. The
  // bad line is printed on failure, and EXPECT lets the remaining values be tried.
  for (const char* bad : {R"(  statistic = "average")", R"(  treat_missing_data = "Missing")",
                          R"(  comparison_operator = "GreaterThan")"}) {
    Configure(Alarm(bad));
    EXPECT_TRUE(Plan(1)) << bad;
  }
  // Written out in full because Alarm already sets the period and both counts, and an argument may
  // appear only once in a block.
  Configure(R"(resource "velmora_alarm" "main" {
  name                = "cpu-high"
  period_seconds      = 9
  evaluation_periods  = 0
  datapoints_to_alarm = 0
  expression          = "up == 0"
})");
  EXPECT_TRUE(Plan(1));
}

}  // namespace
}  // namespace e2e
