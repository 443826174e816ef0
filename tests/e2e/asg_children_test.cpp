// velmora_asg_lifecycle_hook and velmora_asg_scaling_policy under the real
// CLI against the fake platform.
#include <gtest/gtest.h>

#include <string>

#include <fmt/format.h>

#include "tests/e2e/asg_support.h"

namespace e2e {
namespace {

constexpr const char* kHook = "velmora_asg_lifecycle_hook.h";
constexpr const char* kPolicy = "velmora_asg_scaling_policy.p";

std::string WithGroup(std::string_view children) {
  return AsgE2E::Template("web-lt", "") + R"(
resource "velmora_asg_auto_scaling_group" "g" {
  name               = "web"
  launch_template_id = velmora_asg_launch_template.lt.id
  min_size           = 0
  max_size           = 3
  subnet_ids         = ["subnet-a"]
}
)" + std::string(children);
}

std::string Hook(std::string_view name, std::string_view extra) {
  return fmt::format(R"(
resource "velmora_asg_lifecycle_hook" "h" {{
  auto_scaling_group_id = velmora_asg_auto_scaling_group.g.id
  name                  = "{}"
  transition            = "autoscaling:EC2_INSTANCE_LAUNCHING"
{}
}}
)",
                     name, extra);
}

std::string Policy(std::string_view name, std::string_view extra) {
  return fmt::format(R"(
resource "velmora_asg_scaling_policy" "p" {{
  auto_scaling_group_id = velmora_asg_auto_scaling_group.g.id
  name                  = "{}"
{}
}}
)",
                     name, extra);
}

TEST_F(AsgE2E, LifecycleHookLifecycleAndItsMetadata) {
  Configure(WithGroup(Hook("drain", R"(  notification_metadata = jsonencode({ b = [1, 2], a = "x" }))")));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  auto h = State(kHook);
  const std::string group = State("velmora_asg_auto_scaling_group.g")["id"];
  const std::string id = h["id"];
  EXPECT_TRUE(id.starts_with("lh-"));
  EXPECT_EQ(h["default_result"], "CONTINUE");
  EXPECT_EQ(h["heartbeat_timeout_seconds"], 3600);
  EXPECT_EQ(h["notification_metadata"], R"({"a":"x","b":[1,2]})");
  auto puts = Bodies("PUT", "/hooks/drain");
  ASSERT_EQ(puts.size(), 1u);
  EXPECT_EQ(puts[0], (nlohmann::json{{"defaultResult", "CONTINUE"},
                                     {"heartbeatTimeoutSeconds", 3600},
                                     {"notificationMetadata", {{"a", "x"}, {"b", {1, 2}}}},
                                     {"transition", "autoscaling:EC2_INSTANCE_LAUNCHING"}}));

  // Imported as <project>/<group>/<name>.
  ASSERT_TRUE(StateRemove(kHook)) << LastOutput();
  ASSERT_TRUE(Import(kHook, fmt::format("{}/{}/drain", kProject, group))) << LastOutput();
  EXPECT_EQ(State(kHook)["id"], id);
  EXPECT_EQ(State(kHook)["project_id"], kProject);
  ASSERT_TRUE(Plan(kPlanNoChanges)) << LastOutput();

  // In place through the same PUT; the identifier stays. The platform now
  // adds a member to the document it keeps, which is no drift.
  ASSERT_TRUE(fake().Control("POST", "asg/added-members", {{"members", {{"kept_by", "platform"}}}}));
  Configure(WithGroup(Hook("drain", R"(  notification_metadata = jsonencode({ b = [1, 2], a = "x" })
  heartbeat_timeout_seconds = 60
  default_result            = "ABANDON")")));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  EXPECT_EQ(State(kHook)["id"], id);
  EXPECT_EQ(State(kHook)["default_result"], "ABANDON");
  EXPECT_EQ(Object(AsgPath("groups/" + group + "/hooks/drain"))["notificationMetadata"]["kept_by"], "platform");

  // A value changed on the platform under a configured key is drift.
  auto stored = Object(AsgPath("groups/" + group + "/hooks/drain"));
  stored["notificationMetadata"]["a"] = "changed";
  ASSERT_TRUE(fake().PutObject(AsgPath("groups/" + group + "/hooks/drain"), stored));
  ASSERT_TRUE(Plan(kPlanHasChanges)) << LastOutput();
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();

  // Another name replaces the hook; a hook gone is planned again.
  Configure(WithGroup(Hook("drain2", "")));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  EXPECT_TRUE(Object(AsgPath("groups/" + group + "/hooks/drain")).is_null());
  EXPECT_TRUE(State(kHook)["notification_metadata"].is_null());
  ASSERT_TRUE(fake().RemoveObject(AsgPath("groups/" + group + "/hooks/drain2")));
  ASSERT_TRUE(Plan(kPlanHasChanges)) << LastOutput();
  EXPECT_NE(LastOutput().find(std::string(kHook) + " will be created"), std::string::npos) << LastOutput();
  ASSERT_TRUE(Destroy()) << LastOutput();
}

TEST_F(AsgE2E, ScalingPolicyKeepsItsConfigAgainstPlatformDefaults) {
  Configure(WithGroup(Policy("cpu", R"(  policy_kind = "target_tracking"
  config      = jsonencode({ metricName = "cpu", targetValue = 50.0 }))")));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  auto p = State(kPolicy);
  const std::string group = State("velmora_asg_auto_scaling_group.g")["id"];
  const std::string id = p["id"];
  EXPECT_TRUE(id.starts_with("sp-"));
  EXPECT_EQ(p["enabled"], true);
  EXPECT_EQ(p["config"], R"({"metricName":"cpu","targetValue":50})");
  auto puts = Bodies("PUT", "/policies/cpu");
  ASSERT_EQ(puts.size(), 1u);
  EXPECT_EQ(puts[0]["enabled"], true);
  EXPECT_EQ(puts[0]["policyKind"], "target_tracking");

  // Imported as <project>/<group>/<name>.
  ASSERT_TRUE(StateRemove(kPolicy)) << LastOutput();
  ASSERT_TRUE(Import(kPolicy, fmt::format("{}/{}/cpu", kProject, group))) << LastOutput();
  EXPECT_EQ(State(kPolicy)["id"], id);
  ASSERT_TRUE(Plan(kPlanNoChanges)) << LastOutput();

  // The platform fills in a metric aggregation from now on: no drift.
  ASSERT_TRUE(fake().Control("POST", "asg/added-members", {{"members", {{"metricAggregation", "average"}}}}));

  // In place: another kind, disabled, another document.
  Configure(WithGroup(Policy("cpu", R"(  policy_kind = "step"
  enabled     = false
  config      = jsonencode({ metricName = "cpu", adjustmentType = "ChangeInCapacity", steps = [{ scalingAdjustment = 1 }] }))")));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  EXPECT_EQ(State(kPolicy)["id"], id);
  EXPECT_EQ(Object(AsgPath("groups/" + group + "/policies/cpu"))["policyKind"], "step");
  EXPECT_EQ(Object(AsgPath("groups/" + group + "/policies/cpu"))["config"]["metricAggregation"], "average");

  // A document the platform rewrites under a configured key is drift (no
  // mapping says the two are one), shown on the next plan.
  ASSERT_TRUE(fake().Control("POST", "asg/rewrite", {{"key", "metricName"}, {"value", "cpu_total"}}));
  Configure(WithGroup(Policy("cpu", R"(  policy_kind = "step"
  config      = jsonencode({ metricName = "cpu", adjustmentType = "ChangeInCapacity", steps = [{ scalingAdjustment = 2 }] }))")));
  ASSERT_TRUE(Apply()) << LastOutput();
  EXPECT_EQ(Object(AsgPath("groups/" + group + "/policies/cpu"))["config"]["metricName"], "cpu_total");
  ASSERT_TRUE(Plan(kPlanHasChanges)) << LastOutput();
  EXPECT_NE(LastOutput().find("cpu_total"), std::string::npos) << LastOutput();
  ASSERT_TRUE(fake().Control("POST", "asg/rewrite", {{"key", ""}}));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();

  // A JSON list is refused before any call.
  Configure(WithGroup(Policy("cpu", R"(  policy_kind = "step"
  config      = jsonencode([1, 2]))")));
  ASSERT_TRUE(fake().ClearRequests());
  ASSERT_TRUE(ApplyFails()) << LastOutput();
  EXPECT_NE(LastOutput().find("Invalid JSON"), std::string::npos) << LastOutput();
  EXPECT_TRUE(Bodies("PUT", "/policies/cpu").empty());

  // Another name replaces the policy.
  Configure(WithGroup(Policy("cpu2", R"(  policy_kind = "scheduled"
  config      = jsonencode({ scheduleCron = "0 8 * * *" }))")));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  EXPECT_NE(State(kPolicy)["id"], id);
  EXPECT_TRUE(Object(AsgPath("groups/" + group + "/policies/cpu")).is_null());
  ASSERT_TRUE(fake().RemoveObject(AsgPath("groups/" + group + "/policies/cpu2")));
  ASSERT_TRUE(Plan(kPlanHasChanges)) << LastOutput();
  EXPECT_NE(LastOutput().find(std::string(kPolicy) + " will be created"), std::string::npos) << LastOutput();
  ASSERT_TRUE(Destroy()) << LastOutput();
}

// The platform keeps the numbers of these documents as doubles: a number
// written with more digits than a double holds is the same number, and the
// second plan finds nothing to do.
TEST_F(AsgE2E, ChildDocumentsKeepNumbersLongerThanADouble) {
  Configure(WithGroup(Policy("cpu", R"(  policy_kind = "target_tracking"
  config      = jsonencode({ metricName = "cpu", targetValue = 60.123456789012345678 }))") +
                      Hook("drain", R"(  notification_metadata = jsonencode({ weight = 0.30000000000000001 }))")));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  const std::string group = State("velmora_asg_auto_scaling_group.g")["id"];
  EXPECT_EQ(Object(AsgPath("groups/" + group + "/policies/cpu"))["config"]["targetValue"], 60.123456789012344);
  EXPECT_EQ(State(kPolicy)["config"], R"({"metricName":"cpu","targetValue":60.123456789012345678})");
  EXPECT_EQ(State(kHook)["notification_metadata"], R"({"weight":0.30000000000000001})");

  // Another number than the one stored is still drift.
  auto stored = Object(AsgPath("groups/" + group + "/policies/cpu"));
  stored["config"]["targetValue"] = 60.12345678901235;
  ASSERT_TRUE(fake().PutObject(AsgPath("groups/" + group + "/policies/cpu"), stored));
  ASSERT_TRUE(Plan(kPlanHasChanges)) << LastOutput();
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  ASSERT_TRUE(Destroy()) << LastOutput();
}

}  // namespace
}  // namespace e2e
