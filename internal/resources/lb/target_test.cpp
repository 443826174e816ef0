// The target's steps without a platform: the registration body and the
// copy of a listed or registered target.
#include "internal/resources/lb/target.h"

#include <gtest/gtest.h>

#include <string>

#include "codegen/generated/resource_lb_target_api.h"

namespace lb {
namespace {

namespace types = tf::types;
using types::Int64Value;
using types::StringValue;

// Mirrors a plan that configures only group, target and port. The id, type, address, weight and
// health state are unknown, as they are before the platform has answered.
targetModel PlannedTarget() {
  targetModel m;
  m.Id = StringValue::Unknown();
  m.ProjectId = StringValue::Known("p-1");
  m.TargetGroupId = StringValue::Known("tg-1");
  m.TargetId = StringValue::Known("i-1");
  m.TargetType = StringValue::Unknown();
  m.IpAddress = StringValue::Unknown();
  m.Port = Int64Value::Known(8080);
  m.Weight = Int64Value::Unknown();
  m.HealthState = StringValue::Unknown();
  return m;
}

// The registration body as the create sends it.
gen::RegisterTargetRequest buildRegisterTargetBody(const targetModel& m) {
  tf::diag::Diagnostics diags;
  gen::RegisterTargetRequest body = resource_lb_target::CreateBody(m, diags);
  EXPECT_FALSE(diags.HasError());
  return body;
}

// Unknown values are left out of the body. Among the configured ones a "" address is left out as
// well, while a weight of 0 is sent: 0 is a real weight, and without it the platform would choose
// one itself.
TEST(RegisterTargetBody, SendsOnlyWhatIsSet) {
  gen::RegisterTargetRequest body = buildRegisterTargetBody(PlannedTarget());
  EXPECT_EQ(body.TargetId, "i-1");
  EXPECT_EQ(body.Port, 8080);
  EXPECT_FALSE(body.IpAddress || body.TargetType || body.Weight);

  targetModel m = PlannedTarget();
  m.IpAddress = StringValue::Known("");
  m.TargetType = StringValue::Known("ip");
  m.Weight = Int64Value::Known(0);
  body = buildRegisterTargetBody(m);
  EXPECT_FALSE(body.IpAddress);
  ASSERT_TRUE(body.TargetType && body.Weight);
  EXPECT_EQ(body.TargetType->Value(), "ip");
  EXPECT_EQ(*body.Weight, 0);
  m.IpAddress = StringValue::Known("10.0.0.5");
  EXPECT_EQ(buildRegisterTargetBody(m).IpAddress, std::optional<std::string>("10.0.0.5"));
}

// Each case changes the plan, then the answer, and names the type, address and weight the copy
// must leave in the model. The pairs matter, because the outcome depends on both: a planned
// "instance" stays beside a silent answer but gives way to an answered "network-interface".
TEST(SyncTargetState, CopiesTheTarget) {
  struct Case {
    const char* name;
    void (*plan)(targetModel&);
    void (*answer)(gen::Target&);
    StringValue want_type;
    StringValue want_address;
    // A plain number and not a model value, since the copy leaves a known weight in each case: 1
    // for a bare answer, 5 when answered, 0 when held.
    std::int64_t want_weight;
  } cases[] = {
      {"bare answer: weight 1, no address, an unknown type made null", [](targetModel&) {}, [](gen::Target&) {},
       StringValue::Null(), StringValue::Known(""), 1},
      {"a planned type the answer leaves out stays",
       [](targetModel& m) { m.TargetType = StringValue::Known("instance"); }, [](gen::Target&) {},
       StringValue::Known("instance"), StringValue::Known(""), 1},
      {"answered values win",
       [](targetModel& m) { m.TargetType = StringValue::Known("instance"); },
       [](gen::Target& t) {
         t.TargetType = gen::TargetTargetType("network-interface");
         t.IpAddress = "10.0.1.7";
         t.Weight = 5;
       },
       StringValue::Known("network-interface"), StringValue::Known("10.0.1.7"), 5},
      {"a configured empty address stays beside a resolved one",
       [](targetModel& m) { m.IpAddress = StringValue::Known(""); },
       [](gen::Target& t) { t.IpAddress = "10.0.1.7"; }, StringValue::Null(), StringValue::Known(""), 1},
      {"a weight of 0 the platform leaves out stays", [](targetModel& m) { m.Weight = Int64Value::Known(0); },
       [](gen::Target&) {}, StringValue::Null(), StringValue::Known(""), 0},
  };
  for (const auto& c : cases) {
    // Starts from a fresh plan each time, because the copy reads what the model held before it
    // writes.
    targetModel m = PlannedTarget();
    c.plan(m);
    gen::Target t;
    t.TargetGroupId = "tg-1";
    t.TargetId = "i-1";
    t.Port = 8080;
    t.HealthState = gen::TargetHealthState("initial");
    c.answer(t);
    syncTargetState(m, t);
    // The id joins the answer's group and target with a slash, "tg-1" and "i-1" giving "tg-1/i-1".
    EXPECT_EQ(m.Id, StringValue::Known("tg-1/i-1")) << c.name;
    EXPECT_EQ(m.TargetType, c.want_type) << c.name;
    EXPECT_EQ(m.IpAddress, c.want_address) << c.name;
    EXPECT_EQ(m.Weight, Int64Value::Known(c.want_weight)) << c.name;
    EXPECT_EQ(m.HealthState, StringValue::Known("initial")) << c.name;
    // The answer here sets no project, so p-1 can only be the planned value left untouched.
    EXPECT_EQ(m.ProjectId, StringValue::Known("p-1")) << c.name;
  }
}

TEST(SyncTargetState, TheIdOfAnIPTargetIsTheGroupAndTheAddress) {
  targetModel m = PlannedTarget();
  gen::Target t;
  t.TargetGroupId = "tg-1";
  t.TargetId = "10.0.0.9";
  t.IpAddress = "10.0.0.9";
  t.HealthState = gen::TargetHealthState("healthy");
  syncTargetState(m, t);
  EXPECT_EQ(m.Id, StringValue::Known("tg-1/10.0.0.9"));
}

}  // namespace
}  // namespace lb
