// The resource-level plan step that keeps the prior state whole.
#include "internal/resources/common/keep_prior_plan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "internal/resources/common/same_members.h"

namespace common {
namespace {

using tf::tftypes::Type;
using tf::tftypes::Value;

// Plans the framework opened because the configuration differs from the
// state: every computed value the configuration leaves out unknown, also
// the computed members of a nested input set in part. The reordered list
// plans the state's list, as sameMembersKeepState makes it.
TEST(KeepPriorPlan, KeepsTheStateWhileEveryInputPlansItsStoredValue) {
  tf::schema::Schema s;
  // Optional and computed together: the configuration may set this list or leave it out, and in
  // the latter case a plan may hold it unknown.
  s.attributes["groups"] = tf::schema::ListAttribute(Type::String(), {.optional = true, .computed = true});
  s.attributes["options"] = tf::schema::SingleNestedAttribute(
      {{"tokens", tf::schema::StringAttribute({.optional = true, .computed = true})},
       {"endpoint", tf::schema::StringAttribute({.optional = true, .computed = true})}},
      {.optional = true, .computed = true});
  s.attributes["state"] = tf::schema::StringAttribute({.computed = true});
  // Taken from the schema rather than spelled out again, so the object values built below have the
  // very type the attribute declares.
  const Type options_type = s.attributes.at("options").GetType();
  const Value none = Value::Null(Type::String());
  // Stands for a computed value that the plan has not settled yet.
  const Value open = Value::Unknown(Type::String());
  auto groups = [](std::vector<std::string> items) {
    std::vector<Value> v;
    for (auto& g : items) v.push_back(Value::String(g));
    return Value::List(Type::String(), v);
  };
  auto options = [&](Value tokens, Value endpoint) {
    return Value::Object(options_type, {{"tokens", tokens}, {"endpoint", endpoint}});
  };
  auto object = [&](Value g, Value o, Value st) {
    return Value::Object(s.GetType(), {{"groups", g}, {"options", o}, {"state", st}});
  };
  // The state that all cases start from. Its endpoint "on" and state "up" appear in no
  // configuration or plan below, so a result can only hold them if they were taken from here.
  const Value prior =
      object(groups({"sg-a", "sg-b"}), options(Value::String("optional"), Value::String("on")), Value::String("up"));
  struct Case {
    const char* what;
    Value config;
    Value plan;
    // True when the resulting plan must equal the prior state as a whole, false when it must stay
    // exactly as it was planned.
    bool kept;
  };
  // In the first case the planned groups and tokens equal the stored ones, and the unknown
  // endpoint is null in the configuration, so it is no change: endpoint returns to "on" and state
  // to "up". In the next two, sg-c in place of sg-b, or "required" in place of "optional", is a
  // real change, and the unknown values must stay unknown. In the last, tokens is unknown in the
  // configuration itself, so it may turn out to differ from "optional" and nothing can be kept.
  const std::vector<Case> cases = {
      {"the same groups in another order, options set in part",
       object(groups({"sg-b", "sg-a"}), options(Value::String("optional"), none), none),
       object(groups({"sg-a", "sg-b"}), options(Value::String("optional"), open), open), true},
      {"another group", object(groups({"sg-c", "sg-a"}), options(Value::String("optional"), none), none),
       object(groups({"sg-c", "sg-a"}), options(Value::String("optional"), open), open), false},
      {"a configured member changed",
       object(groups({"sg-b", "sg-a"}), options(Value::String("required"), none), none),
       object(groups({"sg-a", "sg-b"}), options(Value::String("required"), open), open), false},
      {"a configured member planned open", object(groups({"sg-b", "sg-a"}), options(open, none), none),
       object(groups({"sg-a", "sg-b"}), options(open, open), open), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tf::resource::ModifyPlanRequest req{tf::tfsdk::Config(&s, c.config), tf::tfsdk::Plan(&s, c.plan),
                                        tf::tfsdk::State(&s, prior), nullptr};
    // The response starts from the same plan as the request, and the call changes the response's
    // copy in place. c.plan stays as it was for the comparison below.
    tf::resource::ModifyPlanResponse resp{tf::tfsdk::Plan(&s, c.plan), {}, nullptr, {}};
    keepPriorWhenInputsUnchanged(req, resp);
    // Comparing the equality with the flag catches both mistakes: a state that was not restored
    // and one restored against a real change.
    EXPECT_EQ(resp.plan.Raw() == prior, c.kept);
    if (!c.kept) {
      // Being unequal to the prior state is not enough, since a plan restored only in part would
      // be unequal too.
      EXPECT_EQ(resp.plan.Raw(), c.plan);
    }
  }
}

// A list whose null and empty values are one (requiresReplaceEmptyIsNull)
// may plan the one over the other: the plan is the state with that list as
// configured, the values the framework opened as stored. Another list, or
// another change beside it, plans as it was.
TEST(KeepPriorPlan, AnEmptyListOverNoneKeepsTheRestOfTheState) {
  tf::schema::Schema s;
  // This list and cidrs are both optional lists of strings; the plan modifier is what sets them
  // apart, and the third case below relies on that.
  s.attributes["groups"] =
      tf::schema::ListAttribute(Type::String(), {.optional = true, .plan_modifiers = {requiresReplaceEmptyIsNull()}});
  s.attributes["cidrs"] = tf::schema::ListAttribute(Type::String(), {.optional = true});
  s.attributes["name"] = tf::schema::StringAttribute({.optional = true});
  s.attributes["state"] = tf::schema::StringAttribute({.computed = true});
  // The null carries the list type, not the element type, because it stands where a whole list is
  // expected.
  const Value none = Value::Null(Type::List(Type::String()));
  const Value empty = Value::List(Type::String(), {});
  const Value open = Value::Unknown(Type::String());
  auto object = [&](Value groups, Value cidrs, Value name, Value st) {
    return Value::Object(s.GetType(), {{"groups", groups}, {"cidrs", cidrs}, {"name", name}, {"state", st}});
  };
  const Value a = Value::String("a");
  struct Case {
    const char* what;
    Value prior;
    Value config;
    Value want;  // the plan as configured, opened, where nothing is kept
  };
  // In the first case groups goes from null to [], which counts as no change: state returns to
  // "up", yet groups stays [] as configured instead of going back to null. The second case is the
  // same in reverse. In the third the same step from null to [] happens in cidrs, which has no
  // such modifier, so state stays unknown. In the fourth the name goes from "a" to "b", and that
  // change alone keeps state unknown.
  const std::vector<Case> cases = {
      {"empty over none", object(none, none, a, Value::String("up")), object(empty, none, a, Value::Null(Type::String())),
       object(empty, none, a, Value::String("up"))},
      {"none over empty", object(empty, none, a, Value::String("up")), object(none, none, a, Value::Null(Type::String())),
       object(none, none, a, Value::String("up"))},
      {"empty over none, another list", object(none, none, a, Value::String("up")),
       object(none, empty, a, Value::Null(Type::String())), object(none, empty, a, open)},
      {"empty over none and a new name", object(none, none, a, Value::String("up")),
       object(empty, none, Value::String("b"), Value::Null(Type::String())),
       object(empty, none, Value::String("b"), open)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The plan is the configuration's three inputs with state unknown, because the configuration
    // can only hold null for a computed-only attribute.
    const Value plan = Value::Object(s.GetType(), {{"groups", c.config.Attribute("groups")},
                                                   {"cidrs", c.config.Attribute("cidrs")},
                                                   {"name", c.config.Attribute("name")},
                                                   {"state", open}});
    tf::resource::ModifyPlanRequest req{tf::tfsdk::Config(&s, c.config), tf::tfsdk::Plan(&s, plan),
                                        tf::tfsdk::State(&s, c.prior), nullptr};
    tf::resource::ModifyPlanResponse resp{tf::tfsdk::Plan(&s, plan), {}, nullptr, {}};
    keepPriorWhenInputsUnchanged(req, resp);
    // The whole object is compared, so a result that restores state but also puts the stored form
    // of groups back fails.
    EXPECT_EQ(resp.plan.Raw(), c.want);
  }
}

// The inputs are what a configuration sets: required and optional
// attributes, computed ones among them, never a computed-only one.
TEST(KeepPriorPlan, SettableAttributesAreTheRequiredAndOptionalOnes) {
  tf::schema::Schema s;
  s.attributes["id"] = tf::schema::StringAttribute({.computed = true});
  s.attributes["name"] = tf::schema::StringAttribute({.required = true});
  s.attributes["note"] = tf::schema::StringAttribute({.optional = true});
  s.attributes["project_id"] = tf::schema::StringAttribute({.optional = true, .computed = true});
  s.attributes["token"] = tf::schema::StringAttribute({.optional = true, .sensitive = true});
  struct Case {
    // Views are enough here, as they point at string literals, which live as long as the program.
    std::vector<std::string_view> except;
    std::vector<std::string_view> inputs;
  };
  // The last case excludes a computed-only attribute and a name the schema lacks. Neither was
  // among the inputs, so the result is the same as when only token is excluded.
  const std::vector<Case> cases = {
      {{}, {"name", "note", "project_id", "token"}},
      {{"token"}, {"name", "note", "project_id"}},
      {{"token", "id", "elsewhere"}, {"name", "note", "project_id"}},
  };
  for (const Case& c : cases) {
    // Comparing vectors checks the order as well as the names. The printed size (0, 1 or 3) is
    // different in each case and so tells which one failed.
    EXPECT_EQ(SettableAttributes(s, c.except), c.inputs) << c.except.size();
  }
}

// A list planned in its stored order while the configuration holds the same
// members in another: kept while nothing else changes, configured once
// something does; other members, or a list the configuration leaves open,
// plan as they were.
TEST(KeepPriorPlan, AnUpdatePlansTheConfiguredOrderOfTheSameMembers) {
  tf::schema::Schema s;
  s.attributes["actions"] = tf::schema::ListAttribute(Type::String(), {.optional = true, .computed = true});
  s.attributes["name"] = tf::schema::StringAttribute({.optional = true});
  auto list = [](std::vector<std::string> items) {
    std::vector<Value> v;
    for (auto& g : items) v.push_back(Value::String(g));
    return Value::List(Type::String(), v);
  };
  auto object = [&](Value actions, std::string name) {
    return Value::Object(s.GetType(), {{"actions", actions}, {"name", Value::String(name)}});
  };
  // Shared by all cases: a planned name of "one" changes nothing, while "two" makes the plan an
  // update.
  const Value prior = object(list({"a", "b"}), "one");
  struct Case {
    const char* what;
    Value config, plan, want;
  };
  // With the name still "one", the stored order a, b stays although b, a is configured. With the
  // name "two" the plan is an update anyway, so it takes b, a. Where c replaces b, the plan
  // already equals the configuration. An unknown configured list offers no order to take, so a, b
  // stays.
  const std::vector<Case> cases = {
      {"nothing else changes", object(list({"b", "a"}), "one"), object(list({"a", "b"}), "one"),
       object(list({"a", "b"}), "one")},
      {"another input changes", object(list({"b", "a"}), "two"), object(list({"a", "b"}), "two"),
       object(list({"b", "a"}), "two")},
      {"other members", object(list({"c", "a"}), "two"), object(list({"c", "a"}), "two"),
       object(list({"c", "a"}), "two")},
      {"an open list", object(Value::Unknown(Type::List(Type::String())), "two"), object(list({"a", "b"}), "two"),
       object(list({"a", "b"}), "two")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tf::resource::ModifyPlanRequest req{tf::tfsdk::Config(&s, c.config), tf::tfsdk::Plan(&s, c.plan),
                                        tf::tfsdk::State(&s, prior), nullptr};
    tf::resource::ModifyPlanResponse resp{tf::tfsdk::Plan(&s, c.plan), {}, nullptr, {}};
    // The braces name the lists whose order may be taken from the configuration; the other
    // attributes must come through as planned.
    configuredOrderWhenUpdated(req, resp, {"actions"});
    EXPECT_EQ(resp.plan.Raw(), c.want);
  }
}

}  // namespace
}  // namespace common
