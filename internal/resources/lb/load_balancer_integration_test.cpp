// The load balancer against the fake platform over loopback HTTP: the
// create with its body and key, a replayed key that names a deleted load
// balancer, the security groups changed in place, a vanished load balancer
// and the deletes the platform refuses.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codegen/generated/resource_load_balancer_api.h"
#include "codegen/generated/resource_load_balancer_resource.h"
#include "internal/resources/common/test_values.h"
#include "internal/resources/lb/load_balancer.h"
#include "internal/resources/lb/test_support.h"
#include "internal/velmoraclient/idempotency.h"

namespace lb {
namespace {

using common::testing::Strings;
using common::testing::Elements;
namespace types = tf::types;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing::FirstError;
using testing::Json;
using types::ListValue;
using types::StringValue;

class LoadBalancerAgainstFake : public testing::OverHTTP {
 protected:
  void SetUp() override {
    OverHTTP::SetUp();
    lb_ = testing::Make(resource_load_balancer::NewResourceForTest(client_, velmoraclient::SystemWaitClock()));
  }

  LoadBalancerModel Plan() const {
    auto m = lb_.NewPlan<LoadBalancerModel>();
    m.Name = StringValue::Known("web");
    m.VpcId = StringValue::Known("vpc-1");
    m.Scheme = StringValue::Known("internal");
    m.Type = StringValue::Known("application");
    m.SubnetIds = Strings({"sn-2", "sn-1"});
    return m;
  }

  testing::Subject lb_;
};

TEST_F(LoadBalancerAgainstFake, CreateWritesTheAcceptedAnswerAndKeepsTheConfiguredForms) {
  LoadBalancerModel plan = Plan();
  plan.DisplayName = StringValue::Known("");
  plan.SecurityGroupIds = Strings({"sg-b", "sg-a"});
  auto created = lb_.Create(plan);
  ASSERT_FALSE(created.diagnostics.HasError()) << FirstError(created.diagnostics);
  auto m = Stored<LoadBalancerModel>(created.state);
  EXPECT_EQ(m.ProjectId, StringValue::Known("p-one"));
  EXPECT_EQ(m.State, StringValue::Known("provisioning"));
  EXPECT_EQ(m.DisplayName, StringValue::Known(""));
  EXPECT_TRUE(m.Description.IsNull());
  EXPECT_EQ(m.Region, StringValue::Known("region-1"));
  EXPECT_EQ(m.InternalIp.IsNull(), false);
  EXPECT_THAT(Elements(m.SubnetIds), ElementsAre("sn-2", "sn-1"));
  EXPECT_THAT(Elements(m.SecurityGroupIds), ElementsAre("sg-b", "sg-a"));

  auto posts = Sent("POST", "/lb/load-balancers");
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(Json::parse(posts[0].body), Json::parse(R"({"displayName":"","name":"web","scheme":"internal",
      "securityGroupIds":["sg-b","sg-a"],"subnetIds":["sn-2","sn-1"],"type":"application","vpcId":"vpc-1"})"));
  plan.ProjectId = StringValue::Known("p-one");
  const auto key = resource_load_balancer::CreateKey(plan);
  EXPECT_EQ(posts[0].Header("Idempotency-Key"), velmoraclient::DeterministicKey(key.scope, key.fingerprint));

  // Read: the platform's later state; the order of the lists still holds.
  auto read = lb_.Read(m);
  ASSERT_FALSE(read.diagnostics.HasError()) << FirstError(read.diagnostics);
  m = Stored<LoadBalancerModel>(read.state);
  EXPECT_EQ(m.State, StringValue::Known("active"));
  EXPECT_TRUE(m.StateReason.IsNull());
  EXPECT_THAT(Elements(m.SecurityGroupIds), ElementsAre("sg-b", "sg-a"));
}

TEST_F(LoadBalancerAgainstFake, AReplayNamingADeletedLoadBalancerIsSentAgainWithAFreshKey) {
  auto first = Stored<LoadBalancerModel>(lb_.Create(Plan()).state);
  ASSERT_TRUE(fake_.Delete("/v1/projects/p-one/lb/load-balancers/" + first.Id.ValueString()));
  auto again = lb_.Create(Plan());
  ASSERT_FALSE(again.diagnostics.HasError()) << FirstError(again.diagnostics);
  auto second = Stored<LoadBalancerModel>(again.state);
  EXPECT_NE(second.Id, first.Id);
  EXPECT_TRUE(fake_.Get("/v1/projects/p-one/lb/load-balancers/" + second.Id.ValueString()));
  auto posts = Sent("POST", "/lb/load-balancers");
  ASSERT_EQ(posts.size(), 3u);
  EXPECT_EQ(posts[1].Header("Idempotency-Key"), posts[0].Header("Idempotency-Key"));
  EXPECT_NE(posts[2].Header("Idempotency-Key"), posts[0].Header("Idempotency-Key"));
}

TEST_F(LoadBalancerAgainstFake, SecurityGroupsChangeInPlace) {
  auto prior = Stored<LoadBalancerModel>(lb_.Create(Plan()).state);
  EXPECT_TRUE(prior.SecurityGroupIds.IsNull());
  struct Step {
    std::vector<std::string> groups;
    std::string body;
  } steps[] = {
      {{"sg-2", "sg-1"}, R"({"securityGroupIds":["sg-2","sg-1"]})"},
      {{}, R"({"securityGroupIds":[]})"},
  };
  for (const auto& step : steps) {
    fake_.ClearRequests();
    LoadBalancerModel planned = prior;
    planned.SecurityGroupIds = Strings(step.groups);
    planned.State = StringValue::Unknown();
    planned.DnsName = StringValue::Unknown();
    planned.OwnedBy = resource_load_balancer::NewOwnedByValueUnknown();
    auto updated = lb_.Update(prior, planned);
    ASSERT_FALSE(updated.diagnostics.HasError()) << FirstError(updated.diagnostics);
    auto m = Stored<LoadBalancerModel>(updated.state);
    EXPECT_EQ(Elements(m.SecurityGroupIds), step.groups);
    EXPECT_EQ(m.Id, prior.Id);
    auto patches = Sent("PATCH", "/lb/load-balancers/" + prior.Id.ValueString());
    ASSERT_EQ(patches.size(), 1u);
    EXPECT_EQ(Json::parse(patches[0].body), Json::parse(step.body));
    prior = m;
  }
}

TEST_F(LoadBalancerAgainstFake, ReadAndDeleteOfAGoneOrBoundLoadBalancer) {
  auto m = Stored<LoadBalancerModel>(lb_.Create(Plan()).state);
  const std::string path = "/v1/projects/p-one/lb/load-balancers/" + m.Id.ValueString();
  fake_.Put("/v1/projects/p-one/lb/listeners/lis-1", {{"id", "lis-1"}, {"loadBalancerId", m.Id.ValueString()}});
  auto refused = lb_.Delete(m);
  ASSERT_TRUE(refused.diagnostics.HasError());
  EXPECT_THAT(FirstError(refused.diagnostics), HasSubstr("Delete load balancer: http 409"));
  EXPECT_TRUE(fake_.Get(path));

  ASSERT_TRUE(fake_.Delete("/v1/projects/p-one/lb/listeners/lis-1"));
  EXPECT_FALSE(lb_.Delete(m).diagnostics.HasError());
  EXPECT_FALSE(fake_.Get(path));
  // Gone: Delete succeeds again and Read drops it.
  EXPECT_FALSE(lb_.Delete(m).diagnostics.HasError());
  auto read = lb_.Read(m);
  EXPECT_FALSE(read.diagnostics.HasError());
  EXPECT_TRUE(read.state.Raw().IsNull());
}

TEST_F(LoadBalancerAgainstFake, CreateRefusedOrWithoutAProject) {
  auto refused_plan = Plan();
  refused_plan.Name = StringValue::Known("web");
  ASSERT_FALSE(lb_.Create(refused_plan).diagnostics.HasError());
  // The same name with another scheme is another request: the platform
  // refuses the name, and nothing is written.
  refused_plan.Scheme = StringValue::Known("internet-facing");
  auto taken = lb_.Create(refused_plan);
  ASSERT_TRUE(taken.diagnostics.HasError());
  EXPECT_THAT(FirstError(taken.diagnostics), HasSubstr("Create load balancer: http 409"));
  EXPECT_TRUE(taken.state.Raw().IsNull());

  auto bare = common::testing::NewTestClient(fake_.BaseURL(), {.project = ""});
  ASSERT_TRUE(bare);
  auto without = testing::Make(
      resource_load_balancer::NewResourceForTest(common::NewClientAPI(*bare), velmoraclient::SystemWaitClock()));
  fake_.ClearRequests();
  auto missing = without.Create(Plan());
  ASSERT_TRUE(missing.diagnostics.HasError());
  EXPECT_THAT(FirstError(missing.diagnostics), HasSubstr("Missing project"));
  EXPECT_TRUE(fake_.Requests().empty());
}

}  // namespace
}  // namespace lb
