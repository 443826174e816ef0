// velmora_subnet and velmora_security_group under the real CLI against the
// fake platform.
#include <gtest/gtest.h>

#include <string>

#include <fmt/format.h>

#include "tests/e2e/velmora_fixture.h"

namespace e2e {
namespace {

// A VPC with one subnet and one group; `subnet` and `group` go inside their
// blocks.
std::string ConfigNetworkSubnet(std::string_view subnet, std::string_view group) {
  // Both arguments land at the end of their blocks and may span several lines. The subnet takes
  // its VPC by reference and is therefore created after it; the group refers to neither.
  return fmt::format(R"(resource "velmora_vpc" "core" {{
  name       = "core"
  cidr_block = "10.30.0.0/16"
}}

resource "velmora_subnet" "web" {{
  name   = "web"
  vpc_id = velmora_vpc.core.id
{}
}}

resource "velmora_security_group" "web" {{
  name = "web"
{}
}}
)",
                     subnet, group);
}

class SubnetE2E : public VelmoraTest {
 protected:
  // Counts the requests in the fake's log with this method and a path ending in `suffix`. With an
  // id at the end of the suffix, requests to paths below that object are left out. If the log
  // can't be read, the test is marked failed and the count is 0.
  int Count(std::string_view method, std::string_view suffix) {
    auto requests = fake().Requests();
    EXPECT_TRUE(requests) << requests.error().Text();
    int n = 0;
    for (const auto& r : requests.value_or(std::vector<nlohmann::json>{})) {
      // The whole `&&` expression is the condition of `?:`, so an entry adds 1 only when both
      // parts match. The "" defaults keep an entry without a method or path from throwing.
      n += r.value("method", "") == method && r.value("path", "").ends_with(suffix) ? 1 : 0;
    }
    return n;
  }
};

TEST_F(SubnetE2E, LifecycleInPlaceReplaceImportDestroy) {
  Configure(ConfigNetworkSubnet(R"(  prefix_length = 26
  tags          = {})",
                   R"(  description = "")"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  auto subnet = State("velmora_subnet.web");
  const std::string subnet_id = subnet["id"];
  EXPECT_EQ(subnet["cidr_block"], "10.30.0.0/26");
  EXPECT_EQ(subnet["prefix_length"], 26);
  EXPECT_EQ(subnet["type"], "private");
  // An empty map must come back as an empty map and not as null, because the CLI rejects an apply
  // whose result differs from the configured value. The group's empty description below is the
  // same case.
  EXPECT_EQ(subnet["tags"], nlohmann::json::object());
  auto group = State("velmora_security_group.web");
  const std::string group_id = group["id"];
  EXPECT_EQ(group["default_egress_allow"], true);
  EXPECT_EQ(group["description"], "");

  // In place, one PATCH each.
  Configure(ConfigNetworkSubnet(R"(  prefix_length = 26
  display_name  = "Web"
  tags          = { tier = "web" })",
                   R"(  description          = "web tier"
  default_egress_allow = false
  tags                 = { tier = "web" })"));
  // Cleared right before the apply, so that the counts below cover this apply alone.
  ASSERT_TRUE(fake().ClearRequests());
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  EXPECT_EQ(State("velmora_subnet.web")["id"], subnet_id);
  EXPECT_EQ(State("velmora_subnet.web")["display_name"], "Web");
  EXPECT_EQ(State("velmora_security_group.web")["default_egress_allow"], false);
  // The subnet changes two attributes and the group three, yet each change set has to travel in a
  // single request.
  EXPECT_EQ(Count("PATCH", "/subnets/" + subnet_id), 1);
  EXPECT_EQ(Count("PATCH", "/security-groups/" + group_id), 1);

  // A given block replaces the subnet; its length is the state's prefix length.
  Configure(ConfigNetworkSubnet(R"(  cidr_block   = "10.30.8.0/24"
  display_name = "Web"
  tags         = { tier = "web" })",
                   R"(  description          = "web tier"
  default_egress_allow = false
  tags                 = { tier = "web" })"));
  // `prefix_length` is gone from the configuration, so the 24 checked below can only come from the
  // /24 block, not from the earlier 26.
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  auto replaced = State("velmora_subnet.web");
  EXPECT_NE(replaced["id"], subnet_id);
  EXPECT_EQ(replaced["prefix_length"], 24);

  ASSERT_TRUE(StateRemove("velmora_subnet.web")) << LastOutput();
  ASSERT_TRUE(StateRemove("velmora_security_group.web")) << LastOutput();
  // The import takes the replacement's id, since the first subnet no longer stands behind this
  // address. The VPC stays in the state, so the reference to it still resolves.
  ASSERT_TRUE(Import("velmora_subnet.web", replaced["id"].get<std::string>())) << LastOutput();
  ASSERT_TRUE(Import("velmora_security_group.web", group_id)) << LastOutput();
  ASSERT_TRUE(Plan(kPlanNoChanges)) << LastOutput();
  ASSERT_TRUE(Destroy()) << LastOutput();
}

// The block says /24 and the length says 26. The plan itself must fail, with exit code 1, before
// an apply could send the pair to the platform, and the error must name the attribute at fault.
TEST_F(SubnetE2E, APrefixLengthOtherThanTheBlocksIsRefusedAtIt) {
  Configure(ConfigNetworkSubnet(R"(  cidr_block    = "10.30.8.0/24"
  prefix_length = 26)",
                   ""));
  ASSERT_TRUE(Plan(1));
  EXPECT_NE(LastOutput().find("Prefix length differs from the CIDR block"), std::string::npos) << LastOutput();
  EXPECT_NE(LastOutput().find("prefix_length"), std::string::npos) << LastOutput();
}

TEST_F(SubnetE2E, FailedGroupWaitLeavesATaintedGroup) {
  // Set before the apply, because the outcome has to be in place when the group is created.
  auto set = fake().Control("POST", "network/outcomes", {{"kind", "security-group"}, {"outcome", "error"}});
  ASSERT_TRUE(set && set->status == 201);
  Configure(R"(resource "velmora_security_group" "web" {
  name = "web"
}
)");
  ASSERT_TRUE(Init()) << LastOutput();
  ASSERT_TRUE(ws().Expect({"apply", "-input=false", "-no-color", "-auto-approve"}, 1)) << LastOutput();
  EXPECT_NE(LastOutput().find("entered `error` state during reconciliation"), std::string::npos) << LastOutput();
  // The group exists although the wait for it failed. Kept in the state as tainted, it is replaced
  // by the next apply; if it were dropped, a second group would be created beside it.
  ASSERT_TRUE(Plan(kPlanHasChanges)) << LastOutput();
  EXPECT_NE(LastOutput().find("is tainted, so it must be replaced"), std::string::npos) << LastOutput();
}

}  // namespace
}  // namespace e2e
