// The observability resources against a platform that fails on the way:
// every fault leaves the platform holding exactly what the state tracks.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "tests/e2e/velmora_fixture.h"

namespace e2e {
namespace {

constexpr std::string_view kAll = R"(resource "velmora_log_group" "g" {
  name = "app.logs"
}
resource "velmora_alarm" "a" {
  name                = "cpu-high"
  period_seconds      = 60
  evaluation_periods  = 3
  datapoints_to_alarm = 2
  expression          = "up == 0"
  alarm_actions       = [velmora_notification_channel.c.id]
}
resource "velmora_dashboard" "d" {
  name      = "overview"
  body_json = "{ \"title\": \"x\" }"
}
resource "velmora_notification_channel" "c" {
  name        = "oncall"
  type        = "webhook"
  config_json = jsonencode({ url = "https://alerts.example/x", headers = { authorization = "Bearer t" } })
}
)";

struct Kind {
  const char* collection;
  const char* address;
};
constexpr Kind kKinds[] = {{"log-groups", "velmora_log_group.g"},
                           {"alarms", "velmora_alarm.a"},
                           {"dashboards", "velmora_dashboard.d"},
                           {"notification-channels", "velmora_notification_channel.c"}};

class ObservabilityFaultsE2E : public VelmoraTest {
 protected:
  static std::string Collection(const Kind& k) {
    return fmt::format("/v1/projects/{}/observability/{}", kProject, k.collection);
  }
  // The ids the fake holds under the collection.
  std::set<std::string> Held(const Kind& k) {
    std::set<std::string> ids;
    auto objects = fake().Control("GET", "objects");
    EXPECT_TRUE(objects) << objects.error().Text();
    if (!objects) return ids;
    for (const auto& [path, object] : objects->body["objects"].items()) {
      if (path.rfind(Collection(k) + "/", 0) == 0) ids.insert(object.value("id", ""));
    }
    return ids;
  }
  void ExpectPlatformMatchesState() {
    for (const Kind& k : kKinds) {
      EXPECT_EQ(Held(k), std::set<std::string>{State(k.address)["id"].get<std::string>()}) << k.collection;
    }
  }
};

TEST_F(ObservabilityFaultsE2E, FaultsLeaveThePlatformHoldingWhatTheStateTracks) {
  // Each fault hits the first create of every kind once.
  struct Fault {
    std::string name;
    nlohmann::json body;
  };
  const std::vector<Fault> faults = {
      {"503 then success", {{"status", 503}, {"retryAfter", "1"}}},
      {"answers lost after the platform made the objects", {{"action", "drop-answer"}}},
      {"malformed create answers", {{"action", "malformed-body"}}},
      {"wrong content type on create answers", {{"action", "content-type"}}},
  };
  Configure(kAll);
  for (const Fault& f : faults) {
    SCOPED_TRACE(f.name);
    for (const Kind& k : kKinds) {
      nlohmann::json body = f.body;
      body.update({{"method", "POST"}, {"pathPrefix", Collection(k)}, {"times", 1}});
      ASSERT_TRUE(fake().AddFault(body));
    }
    ASSERT_TRUE(Apply()) << LastOutput();
    ASSERT_TRUE(Plan(kPlanNoChanges)) << LastOutput();
    ExpectPlatformMatchesState();
    ASSERT_TRUE(fake().ClearFaults());
    ASSERT_TRUE(Destroy()) << LastOutput();
    for (const Kind& k : kKinds) EXPECT_TRUE(Held(k).empty()) << k.collection;
  }
}

TEST_F(ObservabilityFaultsE2E, ACreateWhoseReadBackFailsIsTrackedAndReplaced) {
  Configure(kAll);
  ASSERT_TRUE(fake().AddFault({{"method", "GET"},
                               {"pathPrefix", fmt::format("/v1/projects/{}/observability/dashboards/", kProject)},
                               {"status", 403},
                               {"times", 1}}));
  EXPECT_FALSE(Apply());
  EXPECT_NE(LastOutput().find("Create dashboard"), std::string::npos) << LastOutput();
  const std::string first = State("velmora_dashboard.d")["id"];
  EXPECT_EQ(Held(kKinds[2]), std::set<std::string>{first});
  // Tracked and tainted: the next apply replaces it, and nothing is left over.
  ASSERT_TRUE(Plan(kPlanHasChanges)) << LastOutput();
  EXPECT_NE(LastOutput().find("velmora_dashboard.d is tainted, so it must be replaced"), std::string::npos) << LastOutput();
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  EXPECT_NE(State("velmora_dashboard.d")["id"], first);
  ExpectPlatformMatchesState();
  ASSERT_TRUE(Destroy()) << LastOutput();
}

}  // namespace
}  // namespace e2e
