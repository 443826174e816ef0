// velmora_asg_auto_scaling_group, with the front door it may own, under the
// real CLI against the fake platform.
#include <gtest/gtest.h>

#include <string>

#include <fmt/format.h>

#include "tests/e2e/asg_support.h"

namespace e2e {
namespace {

// Drives an auto scaling group through create, update, replacement, import, drain and destroy,
// with and without the load balancer it owns. Each test writes a configuration, applies it until
// the plan settles, and then compares the Terraform state with the fake's stored object and the
// recorded request bodies. Some tests first change the fake through its control calls or by
// overwriting a stored object, to stand for slow, failing or outside changes. Request records are
// cleared before an apply whose calls are counted.
constexpr const char* kGroup = "velmora_asg_auto_scaling_group.g";

// A launch template and a group "web" launching from it; `group` holds
// the group's further lines, `subnets` the HCL list of its subnets.
std::string Group(std::string_view group, std::string_view name = "web", int max_size = 4,
                  std::string_view subnets = R"(["subnet-a", "subnet-b"])") {
  // Only the literal passes through fmt::format, hence its doubled braces; `group` is inserted as
  // it is and may hold several lines. The fixed `min_size` of 1 is what the desired size falls
  // back to in the tests.
  return AsgE2E::Template("web-lt", "") + fmt::format(R"(
resource "velmora_asg_auto_scaling_group" "g" {{
  name               = "{}"
  launch_template_id = velmora_asg_launch_template.lt.id
  min_size           = 1
  max_size           = {}
  subnet_ids         = {}
{}
}}
)",
                                                      name, max_size, subnets, group);
}

TEST_F(AsgE2E, GroupLifecycleInPlaceReplaceImportDestroy) {
  // An empty description is configured on purpose: it has to come back as "" and not as null,
  // which would be a different value to Terraform.
  Configure(Group(R"(  description = ""
  tags        = { team = "web" })"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  auto g = State(kGroup);
  const std::string id = g["id"];
  EXPECT_TRUE(id.starts_with("asg-"));
  // Not configured and not sent, as the create body below shows; the platform answers with the
  // minimum size.
  EXPECT_EQ(g["desired_size"], 1);
  EXPECT_EQ(g["default_cooldown_seconds"], 300);
  EXPECT_EQ(g["health_check_type"], "instance");
  EXPECT_EQ(g["launch_template_version"], "$LATEST");
  EXPECT_EQ(g["description"], "");
  EXPECT_TRUE(g["target_group_ids"].is_null());
  EXPECT_TRUE(g["load_balancer"].is_null());
  EXPECT_EQ(g["availability_zones"], nlohmann::json::array({"region-1a", "region-1b"}));
  auto creates = Bodies("POST", "/asg/groups");
  ASSERT_EQ(creates.size(), 1u);
  // Values the configuration leaves open must be missing from the body, so that the platform
  // chooses them.
  EXPECT_FALSE(creates[0].contains("targetGroupIds"));
  EXPECT_FALSE(creates[0].contains("desiredSize"));
  EXPECT_FALSE(creates[0].contains("loadBalancer"));

  // Target groups bound elsewhere stay bound when the configuration leaves
  // them (and the description and tags) to the platform.
  auto stored = Object(AsgPath("groups/" + id));
  // Written straight to the store, as if another client had bound the group.
  stored["targetGroupIds"] = {"tg-elsewhere"};
  ASSERT_TRUE(fake().PutObject(AsgPath("groups/" + id), stored));
  Configure(Group("", "web", 6));
  ASSERT_TRUE(fake().ClearRequests());
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  auto patches = Bodies("PATCH", id);
  // One update with the new maximum and none of the fields left out. A `targetGroupIds` sent here,
  // even an empty one, would overwrite the binding made outside.
  ASSERT_EQ(patches.size(), 1u);
  EXPECT_EQ(patches[0]["maxSize"], 6);
  EXPECT_FALSE(patches[0].contains("targetGroupIds")) << patches[0];
  EXPECT_FALSE(patches[0].contains("description")) << patches[0];
  EXPECT_FALSE(patches[0].contains("tags")) << patches[0];
  EXPECT_FALSE(patches[0].contains("launchTemplateId")) << patches[0];
  EXPECT_EQ(Object(AsgPath("groups/" + id))["targetGroupIds"], nlohmann::json::array({"tg-elsewhere"}));
  // The tags are gone from the configuration but stay in the state with the platform's value, so
  // leaving them out is not a removal.
  EXPECT_EQ(State(kGroup)["tags"], (nlohmann::json{{"team", "web"}}));

  // Imported as <project>/<id>.
  ASSERT_TRUE(StateRemove(kGroup)) << LastOutput();
  ASSERT_TRUE(Import(kGroup, fmt::format("{}/{}", kProject, id))) << LastOutput();
  EXPECT_EQ(State(kGroup)["project_id"], kProject);
  EXPECT_EQ(State(kGroup)["id"], id);
  ASSERT_TRUE(Plan(kPlanNoChanges)) << LastOutput();

  // Another name replaces the group.
  Configure(Group("", "web2", 6));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  const std::string renamed = State(kGroup)["id"];
  EXPECT_NE(renamed, id);
  // The replacement has to delete the old group, not just create the new one.
  EXPECT_TRUE(Object(AsgPath("groups/" + id)).is_null());

  ASSERT_TRUE(Destroy()) << LastOutput();
  EXPECT_TRUE(Object(AsgPath("groups/" + renamed)).is_null());
}

TEST_F(AsgE2E, GroupGoneOrDeletingIsPlannedAgainAndDestroyDrains) {
  Configure(Group(""));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  const std::string id = State(kGroup)["id"];
  auto stored = Object(AsgPath("groups/" + id));
  // The object still exists and can be read, yet a group being deleted has to be treated like one
  // that is gone.
  stored["state"] = "deleting";
  ASSERT_TRUE(fake().PutObject(AsgPath("groups/" + id), stored));
  ASSERT_TRUE(Plan(kPlanHasChanges)) << LastOutput();
  EXPECT_NE(LastOutput().find(std::string(kGroup) + " will be created"), std::string::npos) << LastOutput();
  ASSERT_TRUE(fake().RemoveObject(AsgPath("groups/" + id)));
  ASSERT_TRUE(Plan(kPlanHasChanges)) << LastOutput();
  EXPECT_NE(LastOutput().find(std::string(kGroup) + " will be created"), std::string::npos) << LastOutput();
  // Made again under the same name: the replayed answer names the group
  // that is gone, so the create is sent once more.
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  const std::string again = State(kGroup)["id"];
  // A create that accepted the replayed answer would store the old id here.
  EXPECT_NE(again, id);

  // The destroy waits while the group drains over two reads.
  ASSERT_TRUE(fake().Control("POST", "asg/drain-reads", {{"reads", 2}}));
  ASSERT_TRUE(fake().ClearRequests());
  ASSERT_TRUE(Destroy()) << LastOutput();
  int reads = 0;
  for (const auto& r : fake().Requests().value_or(std::vector<nlohmann::json>{})) {
    // Matching the end of the path counts reads of the group itself and leaves out paths below it,
    // such as its members.
    if (r.value("method", "") == "GET" && r.value("path", "").ends_with(again)) ++reads;
  }
  // Two reads find the group draining and a third gets the 404. It is a lower bound, so a read by
  // a refresh does no harm.
  EXPECT_GE(reads, 3) << "the drain reads until 404";
  EXPECT_TRUE(Object(AsgPath("groups/" + again)).is_null());
}

TEST_F(AsgE2E, GroupFrontDoorComesUpAndIsTornDownBothWays) {
  // Keeps the front door from being ready at once, so the apply has to poll before it can store
  // the status `active` checked below.
  ASSERT_TRUE(fake().Control("POST", "asg/front-door-reads", {{"reads", 2}}));
  Configure(Group(R"(  load_balancer = {
    health_check = { path = "/healthz", protocol = "http" }
    listener = {
      protocol        = "HTTPS"
      certificate_ids = ["arn:velmora:acm:region-1:p-e2e:certificate/cert-abc"]
    }
  })"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  auto lb = State(kGroup)["load_balancer"];
  EXPECT_EQ(lb["status"], "active");
  EXPECT_EQ(lb["create"], true);
  // Neither port is configured: the front door defaults to 80 and its HTTPS listener to 443.
  EXPECT_EQ(lb["port"], 80);
  EXPECT_EQ(lb["scheme"], "internet-facing");
  EXPECT_TRUE(std::string(lb["load_balancer_id"]).starts_with("lb-"));
  EXPECT_EQ(lb["health_check"]["path"], "/healthz");
  EXPECT_EQ(lb["listener"]["port"], 443);
  // The bare id is the last part of the configured ARN, after `certificate/`.
  EXPECT_EQ(lb["listener"]["certificate_id"], "cert-abc");
  // The configured ARN stays, though the platform answers the bare id.
  EXPECT_EQ(lb["listener"]["certificate_ids"],
            nlohmann::json::array({"arn:velmora:acm:region-1:p-e2e:certificate/cert-abc"}));
  // A health check on the load balancer does not switch the group's own health check type.
  EXPECT_EQ(State(kGroup)["health_check_type"], "instance");
  const std::string id = State(kGroup)["id"];
  auto creates = Bodies("POST", "/asg/groups");
  ASSERT_EQ(creates.size(), 1u);
  EXPECT_EQ(creates[0]["loadBalancer"]["port"], 80);
  // `create` is a switch of the configuration and `certificateId` a value the platform reports;
  // neither belongs in the create body.
  EXPECT_FALSE(creates[0]["loadBalancer"].contains("create"));
  EXPECT_FALSE(creates[0]["loadBalancer"]["listener"].contains("certificateId"));

  // Removing the block tears the front door down.
  Configure(Group(""));
  ASSERT_TRUE(fake().ClearRequests());
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  auto patches = Bodies("PATCH", id);
  ASSERT_EQ(patches.size(), 1u);
  // The removal has to be spelt out, since a field missing from a PATCH leaves the platform's
  // value alone.
  EXPECT_EQ(patches[0]["loadBalancer"], (nlohmann::json{{"create", false}}));
  EXPECT_FALSE(patches[0].contains("targetGroupIds"));
  EXPECT_TRUE(State(kGroup)["load_balancer"].is_null());
  EXPECT_FALSE(Object(AsgPath("groups/" + id)).contains("loadBalancer"));

  // Up again, then down by `create = false`, which stays planned as it is.
  Configure(Group(R"(  load_balancer = {})"));
  // An empty block is enough to ask for a front door, with defaults throughout.
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  EXPECT_EQ(State(kGroup)["load_balancer"]["status"], "active");
  Configure(Group(R"(  load_balancer = { create = false })"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  lb = State(kGroup)["load_balancer"];
  EXPECT_EQ(lb["create"], false);
  // The block stays in the state because it is configured, but with nothing running its status is
  // null. A leftover status would describe a load balancer that no longer exists.
  EXPECT_TRUE(lb["status"].is_null());
  EXPECT_FALSE(Object(AsgPath("groups/" + id)).contains("loadBalancer"));
  ASSERT_TRUE(Plan(kPlanNoChanges)) << LastOutput();
  ASSERT_TRUE(Destroy()) << LastOutput();
}

TEST_F(AsgE2E, GroupIsBoundToTargetGroupsBesideATornDownFrontDoor) {
  Configure(Group(R"(  load_balancer = {})"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  const std::string id = State(kGroup)["id"];

  // The block removed and target groups configured: one update tears the
  // front door down and binds them.
  Configure(Group(R"(  target_group_ids = ["tg-1"])"));
  ASSERT_TRUE(fake().ClearRequests());
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  // Exactly one PATCH has to carry both changes; splitting them would leave the group for a while
  // with neither the front door nor the target groups.
  auto patches = Bodies("PATCH", id);
  ASSERT_EQ(patches.size(), 1u);
  EXPECT_EQ(patches[0]["loadBalancer"], (nlohmann::json{{"create", false}}));
  EXPECT_EQ(patches[0]["targetGroupIds"], nlohmann::json::array({"tg-1"}));
  EXPECT_FALSE(Object(AsgPath("groups/" + id)).contains("loadBalancer"));
  EXPECT_EQ(Object(AsgPath("groups/" + id))["targetGroupIds"], nlohmann::json::array({"tg-1"}));
  EXPECT_EQ(State(kGroup)["target_group_ids"], nlohmann::json::array({"tg-1"}));

  // Beside the kept `create = false`, changed target groups are sent too.
  Configure(Group(R"(  load_balancer    = { create = false }
  target_group_ids = ["tg-1", "tg-2"])"));
  ASSERT_TRUE(fake().ClearRequests());
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  patches = Bodies("PATCH", id);
  ASSERT_EQ(patches.size(), 1u);
  // The whole new list is sent, not just the added tg-2.
  EXPECT_EQ(patches[0]["targetGroupIds"], nlohmann::json::array({"tg-1", "tg-2"}));
  EXPECT_EQ(Object(AsgPath("groups/" + id))["targetGroupIds"], nlohmann::json::array({"tg-1", "tg-2"}));
  EXPECT_EQ(State(kGroup)["load_balancer"]["create"], false);
  ASSERT_TRUE(Destroy()) << LastOutput();
}

TEST_F(AsgE2E, GroupFrontDoorInErrorLeavesTheGroupTainted) {
  // The group itself is created; it is the load balancer that ends in error, with a reason that
  // has to reach the user.
  ASSERT_TRUE(fake().Control("POST", "asg/front-door-outcome", {{"outcome", "error"}, {"reason", "quota lb.count"}}));
  Configure(Group(R"(  load_balancer = {})"));
  ASSERT_TRUE(ApplyFails()) << LastOutput();
  EXPECT_NE(LastOutput().find("Create auto scaling group front door"), std::string::npos) << LastOutput();
  EXPECT_NE(LastOutput().find("the owned load balancer reported an error: quota lb.count during reconciliation"),
            std::string::npos)
      << LastOutput();
  // The id has to be saved although the apply failed. Without it Terraform would lose track of a
  // group that exists, and could neither taint nor replace it.
  EXPECT_TRUE(std::string(State(kGroup)["id"]).starts_with("asg-"));
  ASSERT_TRUE(Plan(kPlanHasChanges)) << LastOutput();
  EXPECT_NE(LastOutput().find("is tainted, so it must be replaced"), std::string::npos) << LastOutput();
  // The outcome is not reset here, yet the replacement comes up, so the fake applies the error to
  // the first front door alone.
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  EXPECT_EQ(State(kGroup)["load_balancer"]["status"], "active");
  ASSERT_TRUE(Destroy()) << LastOutput();
}

TEST_F(AsgE2E, GroupRefusesCreateFalseOnCreate) {
  Configure(Group(R"(  load_balancer = { create = false })"));
  ASSERT_TRUE(ApplyFails()) << LastOutput();
  EXPECT_NE(LastOutput().find("Invalid block"), std::string::npos) << LastOutput();
  // With no front door to tear down the block makes no sense, and it is refused before any group
  // is created.
  EXPECT_TRUE(Bodies("POST", "/asg/groups").empty());
}

TEST_F(AsgE2E, GroupMovedToSubnetsOfAnotherZonePlansItsZonesOpen) {
  // The two subnets lie in different zones, so that a move between them has to change the group's
  // computed zones.
  for (const auto& [subnet, zone] : {std::pair{"subnet-east", "az-1"}, std::pair{"subnet-west", "az-2"}}) {
    ASSERT_TRUE(fake().PutObject(fmt::format("/v1/projects/{}/network/subnets/{}", kProject, subnet),
                                 {{"id", subnet}, {"availabilityZone", zone}, {"state", "available"}}));
  }
  Configure(Group("", "web", 4, R"(["subnet-east"])"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  EXPECT_EQ(State(kGroup)["availability_zones"], nlohmann::json::array({"az-1"}));

  // The platform moves the group and works its zones out again.
  Configure(Group("", "web", 4, R"(["subnet-west"])"));
  ASSERT_TRUE(Plan(kPlanHasChanges)) << LastOutput();
  // The zones have to show in the plan as not yet known. Were az-1 planned as kept, Terraform
  // would reject the apply's az-2 as an inconsistent result.
  EXPECT_NE(LastOutput().find("availability_zones"), std::string::npos) << LastOutput();
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  EXPECT_EQ(State(kGroup)["availability_zones"], nlohmann::json::array({"az-2"}));

  // Another change leaves the zones as they are.
  Configure(Group("", "web", 5, R"(["subnet-west"])"));
  ASSERT_TRUE(Plan(kPlanHasChanges)) << LastOutput();
  // Here `npos` is expected: with the subnets unchanged the known zones are kept, so raising the
  // maximum from 4 to 5 shows no change to them.
  EXPECT_EQ(LastOutput().find("availability_zones"), std::string::npos) << LastOutput();
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  ASSERT_TRUE(Destroy()) << LastOutput();
}

}  // namespace
}  // namespace e2e
