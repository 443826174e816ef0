// The plan step that opens a value the platform works out from an input:
// open exactly when the input plans another value than the stored one.
#include "internal/resources/common/derived_plan.h"

#include <gtest/gtest.h>

#include <vector>

#include "framework/schema/schema.h"
#include "framework/tfsdk/data.h"

namespace common {
namespace {

using tf::tftypes::Type;
using tf::tftypes::Value;

// Every case plans against one stored object (subnet-a, size 1, az-1) and names only subnets as
// input and zones as derived, so the expected zones are either the stored ones or an unknown.
TEST(OpenDerivedWhenInputsChange, OpensTheDerivedValueOnlyWhenAnInputChanges) {
  tf::schema::Schema s;
  s.attributes["subnets"] = tf::schema::ListAttribute(Type::String(), {.required = true});
  s.attributes["size"] = tf::schema::Int64Attribute({.required = true});
  s.attributes["zones"] = tf::schema::ListAttribute(Type::String(), {.computed = true});
  auto strings = [](std::vector<const char*> items) {
    std::vector<Value> out;
    for (const char* i : items) out.push_back(Value::String(i));
    return Value::List(Type::String(), out);
  };
  // Builds a whole object of the schema's type, since the plan step reads the raw object and not
  // single attributes.
  auto object = [&](Value subnets, int size, Value zones) {
    return Value::Object(s.GetType(), {{"subnets", subnets},
                                       {"size", Value::Number(tf::tftypes::Number::FromInt64(size))},
                                       {"zones", zones}});
  };
  const Value zones = strings({"az-1"});
  const Value open = Value::Unknown(Type::List(Type::String()));
  // The cases with the same zones as here show whether the step itself opened them.
  const Value prior = object(strings({"subnet-a"}), 1, zones);
  struct Case {
    const char* what;
    Value plan;  // the zones kept from the state, as use-state-for-unknown plans them
    bool opened;
  };
  // The fourth case holds a list that is itself known but has an unknown element, which only the
  // IsWhollyKnown check catches. The last case changes size, which is not passed as an input, so
  // zones must stay az-1.
  const std::vector<Case> cases = {
      {"another subnet", object(strings({"subnet-b"}), 1, zones), true},
      {"one subnet more", object(strings({"subnet-a", "subnet-b"}), 1, zones), true},
      {"subnets not known yet", object(Value::Unknown(Type::List(Type::String())), 1, zones), true},
      {"a subnet not known yet", object(Value::List(Type::String(), {Value::Unknown(Type::String())}), 1, zones),
       true},
      {"the same subnets, another size", object(strings({"subnet-a"}), 2, zones), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tf::resource::ModifyPlanRequest req{tf::tfsdk::Config(&s, c.plan), tf::tfsdk::Plan(&s, c.plan),
                                        tf::tfsdk::State(&s, prior), nullptr};
    // The response starts from the same plan as the request, because the step takes the plan from
    // the response and only the state and schema from the request.
    tf::resource::ModifyPlanResponse resp{tf::tfsdk::Plan(&s, c.plan), {}, nullptr, {}};
    openDerivedWhenInputsChange(req, resp, {"subnets"}, {"zones"});
    EXPECT_EQ(resp.plan.Raw().Attribute("zones"), c.opened ? open : zones);
    // The step replaces the whole planned object when it opens zones, so the other two attributes
    // are checked to have come through unchanged.
    EXPECT_EQ(resp.plan.Raw().Attribute("subnets"), c.plan.Attribute("subnets"));
    EXPECT_EQ(resp.plan.Raw().Attribute("size"), c.plan.Attribute("size"));
  }

  // A create has nothing stored to compare with.
  const Value created = object(strings({"subnet-b"}), 1, open);
  // The null state takes the early return, though subnets are given here as they are in the first
  // case, which does open zones.
  tf::resource::ModifyPlanRequest req{tf::tfsdk::Config(&s, created), tf::tfsdk::Plan(&s, created),
                                      tf::tfsdk::State(&s, Value::Null(s.GetType())), nullptr};
  tf::resource::ModifyPlanResponse resp{tf::tfsdk::Plan(&s, created), {}, nullptr, {}};
  openDerivedWhenInputsChange(req, resp, {"subnets"}, {"zones"});
  // The whole object is compared, not only zones: a create's plan must come back as it was.
  EXPECT_EQ(resp.plan.Raw(), created);
}

}  // namespace
}  // namespace common
