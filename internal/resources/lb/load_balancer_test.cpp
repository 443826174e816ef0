// The load balancer's steps without a platform: the conversion functions,
// the create body, the copy of the platform's record and the create's
// idempotency inputs.
#include "internal/resources/lb/load_balancer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "codegen/generated/resource_load_balancer_api.h"
#include "internal/resources/common/test_values.h"

namespace lb {
namespace {

using common::testing::Strings;
using common::testing::Elements;
namespace types = tf::types;
using types::BoolValue;
using types::ListValue;
using types::StringValue;
using ::testing::ElementsAre;

const base::Context kCtx = base::Context::Background();

TEST(LBValues, ListConversions) {
  tf::diag::Diagnostics diags;
  auto [none, none_ok] = stringList(kCtx, ListValue::Null(types::StringType()), diags);
  EXPECT_FALSE(none_ok);
  auto [open, open_ok] = stringList(kCtx, ListValue::Unknown(types::StringType()), diags);
  EXPECT_FALSE(open_ok);
  auto [two, two_ok] = stringList(kCtx, Strings({"b", "a"}), diags);
  EXPECT_TRUE(two_ok);
  EXPECT_THAT(two, ElementsAre("b", "a"));
  auto [empty, empty_ok] = stringList(kCtx, Strings({}), diags);
  EXPECT_TRUE(empty_ok && empty.empty());
  EXPECT_FALSE(diags.HasError());
}

TEST(LBValues, KeepOrderedListKeepsTheHeldOrderOfTheSameMembers) {
  const std::vector<std::string> sorted = {"sg-a", "sg-b"};
  const std::vector<std::string> other = {"sg-a", "sg-c"};
  const std::vector<std::string> none;
  struct Case {
    const char* name;
    ListValue held;
    const std::vector<std::string>* answered;
    bool want_null;
    std::vector<std::string> want;
  } cases[] = {
      {"reordered answer keeps the held order", Strings({"sg-b", "sg-a"}), &sorted, false, {"sg-b", "sg-a"}},
      {"other members take the answer", Strings({"sg-b", "sg-a"}), &other, false, {"sg-a", "sg-c"}},
      {"a held empty list stays when the answer leaves it out", Strings({}), nullptr, false, {}},
      {"a held empty list stays for an empty answer", Strings({}), &none, false, {}},
      {"unknown takes the answer", ListValue::Unknown(types::StringType()), &sorted, false, {"sg-a", "sg-b"}},
      {"unknown and absent is null", ListValue::Unknown(types::StringType()), nullptr, true, {}},
      {"null and absent stays null", ListValue::Null(types::StringType()), nullptr, true, {}},
      {"held members the answer lost are dropped", Strings({"sg-a"}), nullptr, true, {}},
  };
  for (auto& c : cases) {
    LoadBalancerModel m;
    m.SecurityGroupIds = c.held;
    gen::LoadBalancer lb;
    if (c.answered != nullptr) lb.SecurityGroupIds = gen::List<std::string>(*c.answered);
    tf::diag::Diagnostics diags;
    resource_load_balancer::Sync(m, lb, diags);
    c.held = m.SecurityGroupIds;
    EXPECT_FALSE(diags.HasError()) << c.name;
    EXPECT_EQ(c.held.IsNull(), c.want_null) << c.name;
    if (!c.want_null) {
      EXPECT_EQ(Elements(c.held), c.want) << c.name;
    }
  }
}

LoadBalancerModel Planned() {
  LoadBalancerModel m;
  m.Name = StringValue::Known("web");
  m.VpcId = StringValue::Known("vpc-1");
  m.Scheme = StringValue::Known("internal");
  m.ProjectId = StringValue::Known("p-1");
  m.Type = StringValue::Known("application");
  m.SubnetIds = Strings({"sn-2", "sn-1"});
  m.Description = StringValue::Null();
  m.DisplayName = StringValue::Unknown();
  m.Region = StringValue::Unknown();
  m.SecurityGroupIds = ListValue::Unknown(types::StringType());
  return m;
}

TEST(LoadBalancerCreateBody, SendsKnownInputsOnly) {
  tf::diag::Diagnostics diags;
  gen::CreateLoadBalancerRequest body = resource_load_balancer::CreateBody(Planned(), diags);
  EXPECT_FALSE(diags.HasError());
  EXPECT_EQ(body.Name, "web");
  EXPECT_EQ(body.VpcId, "vpc-1");
  EXPECT_EQ(body.Scheme.Value(), "internal");
  ASSERT_TRUE(body.Type);
  EXPECT_EQ(body.Type->Value(), "application");
  EXPECT_THAT(body.SubnetIds, ElementsAre("sn-2", "sn-1"));
  EXPECT_FALSE(body.Description || body.DisplayName || body.Region || body.SecurityGroupIds);

  LoadBalancerModel m = Planned();
  m.Description = StringValue::Known("");
  m.SecurityGroupIds = Strings({});
  body = resource_load_balancer::CreateBody(m, diags);
  EXPECT_EQ(body.Description, std::optional<std::string>(""));
  ASSERT_TRUE(body.SecurityGroupIds);
  EXPECT_TRUE(body.SecurityGroupIds->empty());
}

TEST(LoadBalancerCreateIdempotency, FixedFingerprints) {
  struct Case {
    const char* name;
    void (*change)(LoadBalancerModel&);
    const char* want;
  } cases[] = {
      {"named inputs, then the sent replacement-forcing ones", [](LoadBalancerModel&) {},
       R"(web|vpc-1|internal|type=application|subnet_ids=["sn-2","sn-1"])"},
      {"security groups change in place and stay out",
       [](LoadBalancerModel& m) { m.SecurityGroupIds = Strings({"sg-1"}); },
       R"(web|vpc-1|internal|type=application|subnet_ids=["sn-2","sn-1"])"},
      {"every optional input",
       [](LoadBalancerModel& m) {
         m.Description = StringValue::Known("d");
         m.DisplayName = StringValue::Known("");
         m.Region = StringValue::Known("region-2");
       },
       R"(web|vpc-1|internal|description=d|display_name=|region=region-2|type=application|subnet_ids=["sn-2","sn-1"])"},
      {"another scheme", [](LoadBalancerModel& m) { m.Scheme = StringValue::Known("internet-facing"); },
       R"(web|vpc-1|internet-facing|type=application|subnet_ids=["sn-2","sn-1"])"},
  };
  for (const auto& c : cases) {
    LoadBalancerModel m = Planned();
    c.change(m);
    const auto key = resource_load_balancer::CreateKey(m);
    EXPECT_EQ(key.scope, "velmora_load_balancer/p-1/web") << c.name;
    EXPECT_EQ(key.fingerprint, c.want) << c.name;
  }
}

gen::LoadBalancer Answered() {
  gen::LoadBalancer lb;
  lb.Id = "lb-1";
  lb.ProjectId = "p-1";
  lb.Name = "web";
  lb.Type = gen::LoadBalancerType("application");
  lb.Scheme = gen::LoadBalancerScheme("internal");
  lb.VpcId = "vpc-1";
  lb.DnsName = "web.lb.test";
  lb.State = "provisioning";
  return lb;
}

// The description's copy, with what it reports.
tf::diag::Diagnostics Synced(LoadBalancerModel& m, const gen::LoadBalancer& lb) {
  tf::diag::Diagnostics diags;
  resource_load_balancer::Sync(m, lb, diags);
  return diags;
}

TEST(SyncLBState, AbsentFieldsAreNullAndPresentOnesKnown) {
  LoadBalancerModel m = Planned();
  m.SubnetIds = ListValue::Unknown(types::StringType());
  ASSERT_FALSE(Synced(m, Answered()).HasError());
  EXPECT_EQ(m.Id, StringValue::Known("lb-1"));
  EXPECT_EQ(m.State, StringValue::Known("provisioning"));
  EXPECT_EQ(m.Type, StringValue::Known("application"));
  for (const StringValue* v : {&m.Description, &m.DisplayName, &m.Region, &m.FloatingIpId, &m.InternalIp,
                               &m.StateReason, &m.DataplaneIsolation}) {
    EXPECT_TRUE(v->IsNull());
  }
  EXPECT_TRUE(m.DnsPublished.IsNull());
  EXPECT_TRUE(m.OwnedBy.IsNull());
  EXPECT_TRUE(m.SubnetIds.IsNull());
  EXPECT_TRUE(m.SecurityGroupIds.IsNull());

  gen::LoadBalancer full = Answered();
  full.OwnedBy = gen::ResourceOwner{.Id = "asg-1", .Kind = gen::ResourceOwnerKind("auto-scaling-group")};
  full.DnsPublished = false;
  full.DataplaneIsolation = gen::LoadBalancerDataplaneIsolation("dedicated");
  full.SubnetIds = gen::List<std::string>({"sn-1", "sn-2"});
  full.StateReason = "waiting";
  m = Planned();
  ASSERT_FALSE(Synced(m, full).HasError());
  ASSERT_FALSE(m.OwnedBy.IsNull());
  EXPECT_EQ(m.OwnedBy.Id, StringValue::Known("asg-1"));
  EXPECT_EQ(m.OwnedBy.Kind, StringValue::Known("auto-scaling-group"));
  EXPECT_EQ(m.DnsPublished, BoolValue::Known(false));
  EXPECT_EQ(m.DataplaneIsolation, StringValue::Known("dedicated"));
  EXPECT_EQ(m.StateReason, StringValue::Known("waiting"));
  // The planned order stays while the members are the same.
  EXPECT_THAT(Elements(m.SubnetIds), ElementsAre("sn-2", "sn-1"));
}

TEST(SyncLBState, AConfiguredEmptyTextTheAnswerLeavesOutStays) {
  LoadBalancerModel m = Planned();
  m.Description = StringValue::Known("");
  m.DisplayName = StringValue::Known("");
  ASSERT_FALSE(Synced(m, Answered()).HasError());
  EXPECT_EQ(m.Description, StringValue::Known(""));
  EXPECT_EQ(m.DisplayName, StringValue::Known(""));
  // A text the platform reports wins over the model's.
  gen::LoadBalancer named = Answered();
  named.DisplayName = "Web";
  ASSERT_FALSE(Synced(m, named).HasError());
  EXPECT_EQ(m.DisplayName, StringValue::Known("Web"));
}

}  // namespace
}  // namespace lb
