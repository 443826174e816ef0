// velmora_db_subnet_group under the real CLI against the fake platform.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <fmt/format.h>

#include "tests/e2e/velmora_fixture.h"

namespace e2e {
namespace {

// The label is fixed, so a different `name` is a change to the same resource address, not a second
// group beside the first.
std::string SubnetGroup(std::string_view name, std::string_view extra) {
  return fmt::format(R"(resource "velmora_db_subnet_group" "main" {{
  name = "{}"
{}
}}
)",
                     name, extra);
}

class SubnetGroupE2E : public VelmoraTest {
 protected:
  // Groups are addressed by name, so after a rename the old and the new group are looked up under
  // different paths.
  static std::string GroupPath(std::string_view name) {
    return fmt::format("/v1/projects/{}/db/subnet-groups/{}", kProject, name);
  }
  // The bodies of the logged requests with `method` on `path`.
};

// Each step starts from the state the step before it left, so the steps cannot be reordered on
// their own.
TEST_F(SubnetGroupE2E, LifecycleInPlaceReplaceImportDestroy) {
  // The platform keeps the subnets sorted; the configured order stays.
  Configure(SubnetGroup("db-subnets", R"(  subnet_ids = ["subnet-b", "subnet-a"])"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  auto created = State("velmora_db_subnet_group.main");
  EXPECT_EQ(created["project_id"], kProject);
  EXPECT_EQ(created["subnet_ids"], nlohmann::json::array({"subnet-b", "subnet-a"}));
  EXPECT_EQ(created["availability_zones"], nlohmann::json::array({"region-1a", "region-1b"}));
  EXPECT_EQ(created["vpc_id"], "vpc-fake");
  EXPECT_EQ(created["arn"], "arn:velmora:db:region-1:p-e2e:db-subnet-group/db-subnets");
  // Unset attributes are null here, unlike the "" and {} that the clearing step further down
  // expects.
  EXPECT_TRUE(created["description"].is_null());
  EXPECT_TRUE(created["tags"].is_null());
  auto creates = Bodies("POST", fmt::format("/v1/projects/{}/db/subnet-groups", kProject));
  ASSERT_EQ(creates.size(), 1u);
  // The comparison is of the whole body, so it also shows that the unset description and tags are
  // left out instead of being sent as null.
  EXPECT_EQ(creates[0], (nlohmann::json{{"name", "db-subnets"}, {"subnetIds", {"subnet-b", "subnet-a"}}}));

  // In place: a subnet more, a description and tags, in one call.
  Configure(SubnetGroup("db-subnets", R"(  subnet_ids  = ["subnet-c", "subnet-b", "subnet-a"]
  description = "DB subnets"
  tags        = { env = "test" })"));
  ASSERT_TRUE(fake().ClearRequests());
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  auto patches = Bodies("PATCH", GroupPath("db-subnets"));
  ASSERT_EQ(patches.size(), 1u);
  // The inner double braces make tags the object {"env": "test"}; with a single pair
  // nlohmann::json would build the array ["env", "test"].
  EXPECT_EQ(patches[0], (nlohmann::json{{"description", "DB subnets"},
                                        {"subnetIds", {"subnet-c", "subnet-b", "subnet-a"}},
                                        {"tags", {{"env", "test"}}}}));
  auto updated = State("velmora_db_subnet_group.main");
  EXPECT_EQ(updated["subnet_ids"], nlohmann::json::array({"subnet-c", "subnet-b", "subnet-a"}));
  EXPECT_EQ(updated["description"], "DB subnets");

  // Left out of the configuration, the description and tags are the
  // platform's: a subnet change does not wipe them.
  Configure(SubnetGroup("db-subnets", R"(  subnet_ids = ["subnet-a"])"));
  // Without this the PATCH of the previous step would still be in the log, and the count below
  // would be 2 instead of 1.
  ASSERT_TRUE(fake().ClearRequests());
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  patches = Bodies("PATCH", GroupPath("db-subnets"));
  ASSERT_EQ(patches.size(), 1u);
  EXPECT_EQ(patches[0], (nlohmann::json{{"subnetIds", {"subnet-a"}}}));
  auto kept = State("velmora_db_subnet_group.main");
  // The configuration no longer names these, so the state has to carry the values the platform
  // still holds.
  EXPECT_EQ(kept["description"], "DB subnets");
  EXPECT_EQ(kept["tags"], (nlohmann::json{{"env", "test"}}));

  // "" and {} clear; the empty description stays as configured.
  Configure(SubnetGroup("db-subnets", R"(  subnet_ids  = ["subnet-a"]
  description = ""
  tags        = {})"));
  ASSERT_TRUE(fake().ClearRequests());
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  patches = Bodies("PATCH", GroupPath("db-subnets"));
  ASSERT_EQ(patches.size(), 1u);
  // An empty value is sent explicitly, whereas an attribute left out of the configuration is
  // missing from the body, as in the step before.
  EXPECT_EQ(patches[0], (nlohmann::json{{"description", ""}, {"subnetIds", {"subnet-a"}}, {"tags", nlohmann::json::object()}}));
  auto cleared = State("velmora_db_subnet_group.main");
  EXPECT_EQ(cleared["description"], "");
  EXPECT_EQ(cleared["tags"], nlohmann::json::object());
  auto stored = fake().Object(GroupPath("db-subnets"));
  ASSERT_TRUE(stored && stored->has_value());
  // The platform stores no description at all after the clearing, so the "" in the state cannot be
  // read back from it. The provider has to keep "" and null apart, or the state would no longer
  // match the configuration.
  EXPECT_FALSE((*stored)->contains("description"));

  // A new name replaces the group.
  const std::string renamed = R"(  subnet_ids  = ["subnet-b", "subnet-a"]
  description = "DB subnets")";
  Configure(SubnetGroup("db-subnets-2", renamed));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  auto old_group = fake().Object(GroupPath("db-subnets"));
  ASSERT_TRUE(old_group);
  EXPECT_FALSE(old_group->has_value());
  EXPECT_EQ(State("velmora_db_subnet_group.main")["name"], "db-subnets-2");

  // Imported as <project>/<name>.
  ASSERT_TRUE(StateRemove("velmora_db_subnet_group.main")) << LastOutput();
  ASSERT_TRUE(Import("velmora_db_subnet_group.main", fmt::format("{}/db-subnets-2", kProject))) << LastOutput();
  auto imported = State("velmora_db_subnet_group.main");
  EXPECT_EQ(imported["project_id"], kProject);
  EXPECT_EQ(imported["name"], "db-subnets-2");
  // The import holds the platform's order; the configured one names the
  // same subnets, so there is nothing to update.
  EXPECT_EQ(imported["subnet_ids"], nlohmann::json::array({"subnet-a", "subnet-b"}));
  ASSERT_TRUE(Plan(kPlanNoChanges)) << LastOutput();
  // Cleared after the import, so the empty PATCH list below speaks for this apply alone. The state
  // holds a, b and the configuration b, a, and that difference in order must not cause an update.
  ASSERT_TRUE(fake().ClearRequests());
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  EXPECT_TRUE(Bodies("PATCH", GroupPath("db-subnets-2")).empty());
  // Other members are still a change.
  Configure(SubnetGroup("db-subnets-2", R"(  subnet_ids  = ["subnet-c", "subnet-a"]
  description = "DB subnets")"));
  ASSERT_TRUE(fake().ClearRequests());
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  patches = Bodies("PATCH", GroupPath("db-subnets-2"));
  ASSERT_EQ(patches.size(), 1u);
  // The description is unchanged but configured, so it goes along with the new subnets. In the
  // earlier subnet-only change it was not configured and stayed out of the body.
  EXPECT_EQ(patches[0], (nlohmann::json{{"description", "DB subnets"}, {"subnetIds", {"subnet-c", "subnet-a"}}}));
  EXPECT_EQ(State("velmora_db_subnet_group.main")["subnet_ids"], nlohmann::json::array({"subnet-c", "subnet-a"}));

  ASSERT_TRUE(Destroy()) << LastOutput();
  auto gone = fake().Object(GroupPath("db-subnets-2"));
  ASSERT_TRUE(gone);
  EXPECT_FALSE(gone->has_value());
}

TEST_F(SubnetGroupE2E, AVanishedGroupIsPlannedAgainAndAnEmptyListIsRefused) {
  Configure(SubnetGroup("db-subnets", R"(  subnet_ids = ["subnet-a"])"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  // Deleted behind the CLI's back: the state still records the group, and the plan finds it
  // missing only by reading the platform.
  ASSERT_TRUE(fake().RemoveObject(GroupPath("db-subnets")));
  ASSERT_TRUE(Plan(kPlanHasChanges)) << LastOutput();
  EXPECT_NE(LastOutput().find("velmora_db_subnet_group.main will be created"), std::string::npos) << LastOutput();

  Configure(SubnetGroup("db-subnets", R"(  subnet_ids = [])"));
  // The log still holds the POST of the first apply, which would break the check that the refused
  // plan creates nothing.
  ASSERT_TRUE(fake().ClearRequests());
  // 1 is the CLI's exit code for an error, as opposed to a plan that succeeds with or without
  // changes.
  ASSERT_TRUE(Plan(1));
  EXPECT_NE(LastOutput().find("subnet_ids"), std::string::npos) << LastOutput();
  EXPECT_TRUE(Bodies("POST", fmt::format("/v1/projects/{}/db/subnet-groups", kProject)).empty());
}

}  // namespace
}  // namespace e2e
