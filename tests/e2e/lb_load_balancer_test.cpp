// velmora_load_balancer under the real OpenTofu CLI against the fake
// platform: create, a clean plan with lists the platform answers in its own
// order and an empty display name it leaves out, security groups changed
// in place with one PATCH, a replacement, an import with a clean plan (also
// for lists configured in another order than the platform's), a vanished
// load balancer planned as a create, and a delete refused while a listener
// is bound.
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/e2e/velmora_fixture.h"

namespace e2e {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

class LbLoadBalancer : public VelmoraTest {
 protected:
};

std::string ConfigLbLoadBalancer(std::string_view scheme, std::string_view groups, std::string_view extra = "") {
  return fmt::format(R"(
resource "velmora_load_balancer" "web" {{
  name               = "web-lb"
  vpc_id             = "vpc-1"
  scheme             = "{}"
  subnet_ids         = ["sn-2", "sn-1"]
  security_group_ids = {}
{}}}
)",
                     scheme, groups, extra);
}

TEST_F(LbLoadBalancer, Lifecycle) {
  const std::string prefix = fmt::format("/v1/projects/{}/lb/load-balancers", kProject);
  Configure(ConfigLbLoadBalancer("internal", R"(["sg-b", "sg-a"])", "  display_name = \"\"\n"));
  ASSERT_TRUE(ApplyAndSettle());
  nlohmann::json st = State("velmora_load_balancer.web");
  const std::string id = st["id"];
  EXPECT_EQ(st["project_id"], kProject);
  EXPECT_EQ(st["type"], "application");
  EXPECT_EQ(st["display_name"], "");
  EXPECT_THAT(st["subnet_ids"], ElementsAre("sn-2", "sn-1"));
  EXPECT_THAT(st["security_group_ids"], ElementsAre("sg-b", "sg-a"));
  auto posts = Calls("POST", prefix);
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(nlohmann::json::parse(posts[0]["body"].get<std::string>()),
            nlohmann::json::parse(R"({"displayName":"","name":"web-lb","scheme":"internal",
                "securityGroupIds":["sg-b","sg-a"],"subnetIds":["sn-2","sn-1"],"type":"application","vpcId":"vpc-1"})"));

  // Other security groups: one PATCH of the list, no new load balancer.
  ASSERT_TRUE(fake().ClearRequests());
  Configure(ConfigLbLoadBalancer("internal", R"(["sg-c", "sg-a"])", "  display_name = \"\"\n"));
  ASSERT_TRUE(Plan(kPlanHasChanges));
  EXPECT_THAT(LastOutput(), HasSubstr("updated in-place"));
  ASSERT_TRUE(ApplyAndSettle());
  auto patches = Calls("PATCH", prefix + "/" + id);
  ASSERT_EQ(patches.size(), 1u);
  EXPECT_EQ(nlohmann::json::parse(patches[0]["body"].get<std::string>()),
            nlohmann::json::parse(R"({"securityGroupIds":["sg-c","sg-a"]})"));
  EXPECT_THAT(Calls("POST", prefix), IsEmpty());
  st = State("velmora_load_balancer.web");
  EXPECT_EQ(st["id"], id);
  EXPECT_THAT(st["security_group_ids"], ElementsAre("sg-c", "sg-a"));

  // Another scheme is another load balancer.
  Configure(ConfigLbLoadBalancer("internet-facing", R"(["sg-c", "sg-a"])"));
  ASSERT_TRUE(Plan(kPlanHasChanges));
  EXPECT_THAT(LastOutput(), HasSubstr("must be replaced"));
  ASSERT_TRUE(ApplyAndSettle());
  const std::string second = State("velmora_load_balancer.web")["id"];
  EXPECT_NE(second, id);
  EXPECT_FALSE(State("velmora_load_balancer.web")["floating_ip_id"].is_null());

  // Imported by its bare id (the provider has a default project).
  ASSERT_TRUE(StateRemove("velmora_load_balancer.web"));
  ASSERT_TRUE(Import("velmora_load_balancer.web", second));
  auto imported = [](std::string_view subnets, std::string_view groups) {
    return fmt::format(R"(
resource "velmora_load_balancer" "web" {{
  name               = "web-lb"
  vpc_id             = "vpc-1"
  scheme             = "internet-facing"
  subnet_ids         = {}
  security_group_ids = {}
}}
)",
                       subnets, groups);
  };
  Configure(imported(R"(["sn-1", "sn-2"])", R"(["sg-a", "sg-c"])"));
  ASSERT_TRUE(Plan(kPlanNoChanges));
  // The same members listed in another order than the platform's: still
  // no change, neither a replacement for the subnets nor a PATCH.
  Configure(imported(R"(["sn-2", "sn-1"])", R"(["sg-c", "sg-a"])"));
  ASSERT_TRUE(Plan(kPlanNoChanges));
  EXPECT_THAT(State("velmora_load_balancer.web")["subnet_ids"], ElementsAre("sn-1", "sn-2"));

  // A listener bound to it keeps it.
  const std::string listener = fmt::format("/v1/projects/{}/lb/listeners/lis-1", kProject);
  ASSERT_TRUE(fake().PutObject(listener, {{"id", "lis-1"}, {"loadBalancerId", second}}));
  ASSERT_TRUE(ws().Expect({"destroy", "-input=false", "-no-color", "-auto-approve"}, 1));
  EXPECT_THAT(LastOutput(), HasSubstr("Delete load balancer"));
  EXPECT_THAT(LastOutput(), HasSubstr("http 409"));
  ASSERT_TRUE(fake().RemoveObject(listener));

  // Gone behind Terraform's back: planned as a create.
  ASSERT_TRUE(fake().RemoveObject(prefix + "/" + second));
  ASSERT_TRUE(Plan(kPlanHasChanges));
  EXPECT_THAT(LastOutput(), HasSubstr("will be created"));
  ASSERT_TRUE(ApplyAndSettle());
  ASSERT_TRUE(fake().ClearRequests());
  ASSERT_TRUE(Destroy());
  EXPECT_EQ(Calls("DELETE", prefix).size(), 1u);
}

TEST_F(LbLoadBalancer, RecreatedWithTheSameInputsAfterADeleteBehindTerraformsBack) {
  const std::string prefix = fmt::format("/v1/projects/{}/lb/load-balancers", kProject);
  Configure(ConfigLbLoadBalancer("internal", "null"));
  ASSERT_TRUE(ApplyAndSettle());
  nlohmann::json st = State("velmora_load_balancer.web");
  EXPECT_TRUE(st["security_group_ids"].is_null());
  const std::string first = st["id"];
  ASSERT_TRUE(fake().RemoveObject(prefix + "/" + first));
  ASSERT_TRUE(ApplyAndSettle());
  const std::string second = State("velmora_load_balancer.web")["id"];
  EXPECT_NE(second, first);
  auto got = fake().Object(prefix + "/" + second);
  ASSERT_TRUE(got);
  EXPECT_TRUE(got->has_value());
}

TEST_F(LbLoadBalancer, InvalidInputsAreRefusedBeforeAnyCall) {
  struct Case {
    std::string hcl;
    std::string message;
  } cases[] = {
      {R"(name = "ab"
  vpc_id = "vpc-1"
  scheme = "internal"
  subnet_ids = ["sn-1"])",
       "name"},
      {R"(name = "web-lb"
  vpc_id = "vpc-1"
  scheme = "public"
  subnet_ids = ["sn-1"])",
       "scheme"},
      {R"(name = "web-lb"
  vpc_id = "vpc-1"
  scheme = "internal"
  subnet_ids = [])",
       "subnet_ids"},
      {R"(name = "web-lb"
  vpc_id = "vpc-1"
  scheme = "internal"
  type = "network"
  subnet_ids = ["sn-1"])",
       "type"},
  };
  ASSERT_TRUE(fake().ClearRequests());
  for (const auto& c : cases) {
    Configure("resource \"velmora_load_balancer\" \"bad\" {\n  " + c.hcl + "\n}\n");
    ASSERT_TRUE(Init());
    ASSERT_TRUE(ws().Expect({"plan", "-input=false", "-no-color"}, 1));
    EXPECT_THAT(LastOutput(), HasSubstr(c.message)) << c.hcl;
  }
  auto calls = fake().Requests(fmt::format("/v1/projects/{}/lb/", kProject));
  ASSERT_TRUE(calls);
  EXPECT_THAT(*calls, IsEmpty());
}

}  // namespace
}  // namespace e2e
