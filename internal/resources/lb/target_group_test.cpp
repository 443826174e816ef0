// The target group's steps without a platform: the create body, the copy of
// the platform's record and the create's idempotency inputs.
#include "internal/resources/lb/load_balancer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codegen/generated/resource_target_group_api.h"

namespace lb {
namespace {

namespace types = tf::types;
using types::Int64Value;
using types::StringValue;

// Every input is known except the display name, which is unknown, as it is in a plan that does not
// configure it. The tests change single fields of this model.
TargetGroupModel PlannedTargetGroup() {
  TargetGroupModel m;
  m.Name = StringValue::Known("web");
  m.VpcId = StringValue::Known("vpc-1");
  m.Port = Int64Value::Known(8080);
  m.TargetType = StringValue::Known("instance");
  m.Protocol = StringValue::Known("HTTP");
  m.ProjectId = StringValue::Known("p-1");
  m.DisplayName = StringValue::Unknown();
  return m;
}

// An unknown display name is left out of the body, while a known "" is sent as "". The two must
// stay apart, or a user could not ask for an empty name.
TEST(TargetGroupCreateBody, SendsKnownInputsAndNoHealthCheck) {
  tf::diag::Diagnostics diags;
  gen::CreateTargetGroupRequest body = resource_target_group::CreateBody(PlannedTargetGroup(), diags);
  EXPECT_EQ(body.Name, "web");
  EXPECT_EQ(body.VpcId, "vpc-1");
  EXPECT_EQ(body.Port, 8080);
  EXPECT_EQ(body.TargetType.Value(), "instance");
  EXPECT_EQ(body.Protocol, std::optional<std::string>("HTTP"));
  EXPECT_FALSE(body.DisplayName);
  EXPECT_FALSE(body.HealthCheck);
  TargetGroupModel m = PlannedTargetGroup();
  m.DisplayName = StringValue::Known("");
  EXPECT_EQ(resource_target_group::CreateBody(m, diags).DisplayName, std::optional<std::string>(""));
}

// The fingerprint joins name, VPC, port and type by "|" in a fixed order and appends the protocol
// as a name=value pair. A changed port gives "web|vpc-1|9090|..." and so another key, which keeps
// an earlier create's answer from being replayed for a different group. Changing this text changes
// the key of a create that is sent again.
TEST(TargetGroupCreateIdempotency, FixedFingerprints) {
  struct Case {
    const char* name;
    // A plain function pointer, so the lambdas of the cases must not capture anything.
    void (*change)(TargetGroupModel&);
    const char* want;
  } cases[] = {
      {"named inputs, then the protocol", [](TargetGroupModel&) {}, "web|vpc-1|8080|instance|protocol=HTTP"},
      {"the display name changes in place and stays out",
       [](TargetGroupModel& m) { m.DisplayName = StringValue::Known("Web"); },
       "web|vpc-1|8080|instance|protocol=HTTP"},
      {"another port", [](TargetGroupModel& m) { m.Port = Int64Value::Known(9090); },
       "web|vpc-1|9090|instance|protocol=HTTP"},
      {"another protocol", [](TargetGroupModel& m) { m.Protocol = StringValue::Known("HTTPS"); },
       "web|vpc-1|8080|instance|protocol=HTTPS"},
  };
  for (const auto& c : cases) {
    TargetGroupModel m = PlannedTargetGroup();
    c.change(m);
    const auto key = resource_target_group::CreateKey(m);
    // The scope is the same in each case, because it holds only project and name, and no case
    // changes these.
    EXPECT_EQ(key.scope, "velmora_target_group/p-1/web") << c.name;
    EXPECT_EQ(key.fingerprint, c.want) << c.name;
  }
}

// A record with the optional fields left unset, so that the first case can test their absence
// without changing anything.
gen::TargetGroup AnsweredTargetGroup() {
  gen::TargetGroup tg;
  tg.Id = "tg-1";
  tg.ProjectId = "p-1";
  tg.Name = "web";
  tg.VpcId = "vpc-1";
  tg.Port = 8080;
  tg.Protocol = "HTTP";
  tg.TargetType = gen::TargetGroupTargetType("instance");
  tg.State = "active";
  return tg;
}

// Each case edits the answered record, sets the display name the model held before the copy, and
// checks the model afterwards. The copy under test is the generated Sync, called directly.
TEST(SyncTGState, CopiesTheRecord) {
  struct Case {
    const char* name;
    void (*answer)(gen::TargetGroup&);
    // The result for the display name depends on this and on the answer together: with the name
    // absent from the answer, unknown becomes null and "" stays "".
    StringValue planned_display;
    void (*check)(const TargetGroupModel&);
  } cases[] = {
      {"absent optional fields", [](gen::TargetGroup&) {}, StringValue::Unknown(),
       [](const TargetGroupModel& m) {
         EXPECT_TRUE(m.DisplayName.IsNull());
         EXPECT_TRUE(m.Description.IsNull());
         EXPECT_TRUE(m.BalanceMode.IsNull());
         EXPECT_TRUE(m.DeregistrationDelaySeconds.IsNull());
         EXPECT_TRUE(m.OwnedBy.IsNull());
         // An empty list and a null one are different values to the framework, so absent ids must
         // give a list that is there and has no elements. The assert comes first because the next
         // check reads that list.
         ASSERT_FALSE(m.AutoScalingGroupIds.IsNull());
         EXPECT_TRUE(m.AutoScalingGroupIds.Elements().empty());
       }},
      {"present fields",
       [](gen::TargetGroup& tg) {
         tg.DisplayName = "Web";
         tg.Description = "d";
         tg.BalanceMode = "round_robin";
         tg.DeregistrationDelaySeconds = 30;
         // Deliberately not in sorted order: the check expects asg-2 before asg-1, so a copy that
         // sorts the ids would fail.
         tg.AutoScalingGroupIds = gen::List<std::string>({"asg-2", "asg-1"});
         tg.OwnedBy = gen::ResourceOwner{.Id = "front-door", .Kind = gen::ResourceOwnerKind("platform")};
       },
       StringValue::Unknown(),
       [](const TargetGroupModel& m) {
         EXPECT_EQ(m.DisplayName, StringValue::Known("Web"));
         EXPECT_EQ(m.Description, StringValue::Known("d"));
         EXPECT_EQ(m.BalanceMode, StringValue::Known("round_robin"));
         EXPECT_EQ(m.DeregistrationDelaySeconds, Int64Value::Known(30));
         std::vector<std::string> groups;
         EXPECT_FALSE(m.AutoScalingGroupIds.ElementsAs(groups).HasError());
         EXPECT_THAT(groups, ::testing::ElementsAre("asg-2", "asg-1"));
         EXPECT_EQ(m.OwnedBy.Kind, StringValue::Known("platform"));
       }},
      {"a configured empty display name the answer leaves out", [](gen::TargetGroup&) {}, StringValue::Known(""),
       [](const TargetGroupModel& m) { EXPECT_EQ(m.DisplayName, StringValue::Known("")); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    gen::TargetGroup tg = AnsweredTargetGroup();
    c.answer(tg);
    // A fresh model for each case, so that nothing copied in one case can satisfy the checks of
    // the next.
    TargetGroupModel m = PlannedTargetGroup();
    m.DisplayName = c.planned_display;
    tf::diag::Diagnostics diags;
    resource_target_group::Sync(m, tg, diags);
    EXPECT_FALSE(diags.HasError());
    EXPECT_EQ(m.Id, StringValue::Known("tg-1"));
    EXPECT_EQ(m.Port, Int64Value::Known(8080));
    EXPECT_EQ(m.TargetType, StringValue::Known("instance"));
    c.check(m);
  }
}

}  // namespace
}  // namespace lb
