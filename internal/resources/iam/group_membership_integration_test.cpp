// velmora_iam_group_membership's create against the fake platform over
// loopback HTTP: the add answers no member, and its status alone decides.
#include <gtest/gtest.h>

#include "codegen/generated/resource_iam_group_membership_resource.h"
#include "internal/resources/common/over_http_test_support.h"

namespace iam {
namespace {

using common::testing::Planned;
using common::testing::S;

class MembershipOverHTTP : public common::testing::ResourcesOverHTTP {
 protected:
  void SetUp() override {
    ResourcesOverHTTP::SetUp();
    fake_.Put("/v1/iam/groups/g-1", {{"id", "g-1"}, {"name", "ops"}, {"memberCount", 0},
                                     {"createdAt", "2026-01-01T00:00:00Z"}, {"updatedAt", "2026-01-01T00:00:00Z"}});
    fake_.Put("/v1/iam/users/u-1", {{"id", "u-1"}, {"email", "ada@example.com"}, {"displayName", "Ada"}});
  }
};

// Any answer below 300 made the membership: the state is the plan with the
// id of the group and the user. A refused add (a group the platform does
// not know) is the create's error, and nothing is tracked.
TEST_F(MembershipOverHTTP, AnAddWithoutAMemberIsJudgedByItsStatus) {
  Configured c = Make(resource_iam_group_membership::NewResource());
  const auto made = Create(c, Planned(c.schema, {{"group_id", S("g-1")}, {"user_id", S("u-1")}}));
  ASSERT_FALSE(made.diagnostics.HasError()) << made.diagnostics[0].detail;
  EXPECT_EQ(made.state.Raw().Attribute("id").AsString(), "g-1:u-1");
  EXPECT_EQ(made.state.Raw().Attribute("user_id").AsString(), "u-1");

  const auto refused = Create(c, Planned(c.schema, {{"group_id", S("g-2")}, {"user_id", S("u-1")}}));
  ASSERT_TRUE(refused.diagnostics.HasError());
  EXPECT_EQ(refused.diagnostics[0].summary, "Create group membership");
  EXPECT_NE(refused.diagnostics[0].detail.find("404"), std::string::npos) << refused.diagnostics[0].detail;
  EXPECT_TRUE(refused.state.Raw().IsNull());
}

}  // namespace
}  // namespace iam
