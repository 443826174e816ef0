// velmora_network_security_group_rules against the fake platform.
#include <gtest/gtest.h>

#include "codegen/generated/resource_network_security_group_rules.h"
#include "codegen/generated/resource_network_security_group_rules_resource.h"
#include "codegen/generated/resource_security_group.h"
#include "codegen/generated/resource_security_group_resource.h"
#include "internal/resources/network/test_support.h"

namespace network {
namespace {

using resource_security_group::SecurityGroupModel;
using sgRulesModel = resource_network_security_group_rules::NetworkSecurityGroupRulesModel;

namespace types = tf::types;
using testing::Json;
using types::Int64Value;
using types::StringValue;

// Gives each test a fresh group, created through the security group resource itself, whose id the
// rule plans then point to.
class RulesOverHTTP : public testing::NetworkOverHTTP {
 protected:
  void SetUp() override {
    // Comes first because the lines below use the client, clock and fake platform inherited from
    // the base fixture.
    NetworkOverHTTP::SetUp();
    Subject group = Make(resource_security_group::NewResourceForTest(client_, clock_));
    SecurityGroupModel plan = group.NewPlan<SecurityGroupModel>();
    plan.Name = StringValue::Known("web");
    group_id_ = Stored<SecurityGroupModel>(group.Create(plan)).Id.ValueString();
    // Drops the requests made while creating the group, so that Sent finds only those of the test
    // itself.
    fake_.ClearRequests();
  }
  // Ports are passed as Int64Value so that a test can leave them null with Int64Value(). The
  // source type is fixed to cidr, the one type for which blocks are compared by network.
  types::AnyValue Rule(std::string protocol, Int64Value from, Int64Value to, std::string source) {
    return resource_network_security_group_rules::NewRulesValueMust(
        resource_network_security_group_rules::RulesValue::AttributeTypes(),
                                    {{"direction", StringValue::Known("ingress")},
                                     {"protocol", StringValue::Known(protocol)},
                                     {"from_port", from},
                                     {"to_port", to},
                                     {"source_type", StringValue::Known("cidr")},
                                     {"source", StringValue::Known(source)},
                                     {"description", StringValue()}});
  }
  // Id and ProjectId start unknown, as in a create plan. A test that goes on to Update, Read or
  // Delete has to fill them in first.
  sgRulesModel Plan(std::vector<types::AnyValue> rules) {
    sgRulesModel m;
    m.Id = StringValue::Unknown();
    m.ProjectId = StringValue::Unknown();
    m.SecurityGroupId = StringValue::Known(group_id_);
    m.Rules = types::SetValue::Must(resource_network_security_group_rules::RulesType(), std::move(rules));
    return m;
  }
  std::string group_id_;
};

// Walks one resource through create, read, update and delete, each step starting from models the
// earlier ones produced.
TEST_F(RulesOverHTTP, ThePlannedSetIsStoredAndReadTakesThePlatformsList) {
  Subject s = Make(resource_network_security_group_rules::NewResourceForTest(client_, clock_));
  // The platform writes both rules its own way: a normalised block, the
  // whole port range of an `all` rule.
  sgRulesModel plan = Plan({Rule("tcp", Int64Value::Known(22), Int64Value::Known(22), "10.0.0.1/8"),
                            Rule("all", Int64Value(), Int64Value(), "0.0.0.0/0")});
  auto created = s.Create(plan);
  sgRulesModel got = Stored<sgRulesModel>(created);
  EXPECT_EQ(got.Id, StringValue::Known(group_id_));
  EXPECT_EQ(got.ProjectId, StringValue::Known("p-one"));
  EXPECT_EQ(got.Rules, plan.Rules);
  // Fails if the unknown Id or ProjectId of the plan were left unresolved in the state.
  EXPECT_TRUE(created.state.Raw().IsWhollyKnown());
  auto puts = Sent("PUT", "/security-groups/" + group_id_ + "/rules");
  // Both rules travel in a single PUT, which replaces the whole list.
  ASSERT_EQ(puts.size(), 1u);
  EXPECT_EQ((*puts[0].JsonBody())["rules"].size(), 2u);
  EXPECT_TRUE(puts[0].Header("Idempotency-Key").empty());

  // Unlike Create, Read brings in the platform's form, so the refreshed set must differ from the
  // plan.
  auto read = s.Read(got);
  ASSERT_FALSE(read.diagnostics.HasError());
  sgRulesModel refreshed;
  ASSERT_FALSE(read.state.Get(refreshed).HasError());
  EXPECT_NE(refreshed.Rules, plan.Rules);
  bool normalised = false;
  // Searches all elements because a set promises no order.
  for (const auto& e : refreshed.Rules.Elements()) {
    const auto* rule = e.As<resource_network_security_group_rules::RulesValue>();
    normalised = normalised || rule->Source == StringValue::Known("10.0.0.0/8");
  }
  EXPECT_TRUE(normalised);

  // Update replaces the list; Delete empties it.
  sgRulesModel fewer = Plan({Rule("udp", Int64Value::Known(53), Int64Value::Known(53), "10.0.0.0/8")});
  fewer.Id = got.Id;
  fewer.ProjectId = got.ProjectId;
  // The prior state is the refreshed one, in the platform's form, as it would be after a real
  // refresh.
  auto updated = s.Update(refreshed, fewer);
  ASSERT_FALSE(updated.diagnostics.HasError()) << updated.diagnostics[0].detail;
  // Looks into the fake's own store: the two earlier rules are gone and only the udp one is left,
  // under ingressRules because Rule fixes the direction.
  EXPECT_EQ(fake_.Get("/v1/projects/p-one/network/security-groups/" + group_id_)->at("ingressRules").size(), 1u);
  ASSERT_FALSE(s.Delete(fewer).diagnostics.HasError());
  // Create and Update sent PUTs to this path too, so the last one is Delete's. It sends an empty
  // list rather than a DELETE request.
  auto last = Sent("PUT", "/rules");
  EXPECT_EQ(*last.back().JsonBody(), Json({{"rules", Json::array()}}));
}

TEST_F(RulesOverHTTP, AMissingGroupIsAnErrorOnCreateAndGoneOnReadAndDelete) {
  Subject s = Make(resource_network_security_group_rules::NewResourceForTest(client_, clock_));
  // An empty rule set is enough, since the missing group alone causes the 404.
  sgRulesModel plan = Plan({});
  plan.SecurityGroupId = StringValue::Known("sg-missing");
  auto created = s.Create(plan);
  ASSERT_TRUE(created.diagnostics.HasError());
  EXPECT_EQ(created.diagnostics[0].summary, "Replace security group rules");
  EXPECT_TRUE(created.diagnostics[0].detail.starts_with("http 404: ")) << created.diagnostics[0].detail;
  EXPECT_TRUE(created.state.IsNull());
  // Read and Delete work from stored state, so the unknown values are replaced, with Id equal to
  // the group id as syncWrittenRules sets it.
  plan.Id = StringValue::Known("sg-missing");
  plan.ProjectId = StringValue::Known("p-one");
  auto read = s.Read(plan);
  EXPECT_FALSE(read.diagnostics.HasError());
  // A null state without an error tells Terraform the resource is gone, so that the next plan can
  // create it again.
  EXPECT_TRUE(read.state.IsNull());
  EXPECT_FALSE(s.Delete(plan).diagnostics.HasError());

  // A rule the platform refuses comes back as the PUT's answer.
  sgRulesModel bad = Plan({Rule("tcp", Int64Value(), Int64Value(), "10.0.0.0/8")});
  // This plan names the group from SetUp, which exists, so the 400 is about the rule: tcp without
  // ports.
  auto refused = s.Create(bad);
  ASSERT_TRUE(refused.diagnostics.HasError());
  EXPECT_TRUE(refused.diagnostics[0].detail.starts_with("http 400: ")) << refused.diagnostics[0].detail;
}

}  // namespace
}  // namespace network
