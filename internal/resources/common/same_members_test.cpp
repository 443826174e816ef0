// The plan modifier of a list of strings the platform keeps in an order of
// its own.
#include "internal/resources/common/same_members.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/tfsdk/data.h"

namespace common {
namespace {

using tf::tftypes::Type;
using tf::tftypes::Value;

Value SameMembersList(std::vector<std::string> items) {
  std::vector<Value> v;
  for (auto& s : items) v.push_back(Value::String(s));
  return Value::List(Type::String(), v);
}

struct KeptCase {
  const char* name;
  Value config;
  Value state;
  bool kept;
};

// `modifier` plans the state where a case is kept, else the configuration.
void ExpectKeptOnly(const tf::planmodifier::ModifierPtr& modifier, const std::vector<KeptCase>& cases) {
  for (const KeptCase& c : cases) {
    tf::planmodifier::Request req{.config_value = c.config, .state_value = c.state, .plan_value = c.config};
    tf::planmodifier::Response resp{.plan_value = c.config};
    modifier->PlanModify(base::Context::Background(), req, resp);
    EXPECT_TRUE(resp.plan_value == (c.kept ? c.state : c.config)) << c.name;
  }
}

// Only the configured members, each as many times as the prior state holds
// it, plan the prior list; anything else is left as planned.
TEST(SameMembersKeepState, OnlyTheSameMembersKeepThePriorList) {
  const Value null_list = Value::Null(Type::List(Type::String()));
  const std::vector<KeptCase> cases = {
      {"reordered", SameMembersList({"sg-b", "sg-a"}), SameMembersList({"sg-a", "sg-b"}), true},
      {"the same", SameMembersList({"sg-a", "sg-b"}), SameMembersList({"sg-a", "sg-b"}), true},
      {"both empty", SameMembersList({}), SameMembersList({}), true},
      {"a duplicate for another member", SameMembersList({"sg-a", "sg-a"}), SameMembersList({"sg-a", "sg-b"}), false},
      {"a member less", SameMembersList({"sg-a"}), SameMembersList({"sg-a", "sg-b"}), false},
      {"no prior list", SameMembersList({"sg-a"}), null_list, false},
      {"empty against none", SameMembersList({}), null_list, false},
      {"not configured", null_list, SameMembersList({"sg-a"}), false},
      {"unknown", Value::Unknown(Type::List(Type::String())), SameMembersList({"sg-a"}), false},
      {"an unknown member", Value::List(Type::String(), {Value::String("sg-a"), Value::Unknown(Type::String())}),
       SameMembersList({"sg-a", "sg-b"}), false},
  };
  ExpectKeptOnly(sameMembersKeepState(), cases);
}

// Each configured element takes the first stored element the rule holds
// for that no earlier one took; only then, and for known lists of as many
// elements, is the stored value planned, under the given texts.
TEST(KeepStoredWhen, PlansTheStoredValueWhereEveryElementMatchesOneOfItsOwn) {
  // "a" matches any stored member, "b" only "b": the first "a" takes the
  // stored "b" when it comes first, leaving none for the configured "b".
  const KeepsStored rule = [](const Value& configured, const Value& stored) {
    return configured.AsString() == "a" || configured.AsString() == stored.AsString();
  };
  const Value null_list = Value::Null(Type::List(Type::String()));
  const std::vector<KeptCase> cases = {
      {"each its own", SameMembersList({"b", "a"}), SameMembersList({"x", "b"}), true},
      {"the first left taken", SameMembersList({"a", "b"}), SameMembersList({"b", "x"}), false},
      {"both empty", SameMembersList({}), SameMembersList({}), true},
      {"one more", SameMembersList({"a", "a"}), SameMembersList({"x"}), false},
      {"no prior list", SameMembersList({"a"}), null_list, false},
      {"not configured", null_list, SameMembersList({"x"}), false},
      {"unknown", Value::Unknown(Type::List(Type::String())), SameMembersList({"x"}), false},
  };
  auto modifier = keepStoredWhen("Kept.", [&](const Value& configured, const Value& stored) {
    return MatchesOneForOne(configured, stored, rule);
  });
  EXPECT_EQ(modifier->Description(), "Kept.");
  EXPECT_EQ(modifier->MarkdownDescription(), "Kept.");
  EXPECT_FALSE(modifier->MayRequireReplace());
  ExpectKeptOnly(modifier, cases);
}

// A change replaces the object, except one between null and an empty list;
// nothing on a create or a destroy.
TEST(RequiresReplaceEmptyIsNull, NullAndEmptyAreOneValue) {
  const Value null_list = Value::Null(Type::List(Type::String()));
  const Value unknown_list = Value::Unknown(Type::List(Type::String()));
  tf::schema::Schema s;
  s.attributes["ids"] = tf::schema::ListAttribute(Type::String(), {.optional = true});
  const Value object = Value::Object(s.GetType(), {});
  const Value none = Value::Null(s.GetType());
  struct Case {
    const char* name;
    Value plan;
    Value state;
    bool replaced;
    bool create = false;
  };
  const std::vector<Case> cases = {
      {"empty over none", SameMembersList({}), null_list, false},
      {"none over empty", null_list, SameMembersList({}), false},
      {"the same", SameMembersList({"sg-a"}), SameMembersList({"sg-a"}), false},
      {"a member over none", SameMembersList({"sg-a"}), null_list, true},
      {"empty over a member", SameMembersList({}), SameMembersList({"sg-a"}), true},
      {"none over a member", null_list, SameMembersList({"sg-a"}), true},
      {"another member", SameMembersList({"sg-b"}), SameMembersList({"sg-a"}), true},
      {"not known yet", unknown_list, null_list, true},
      {"a create", SameMembersList({"sg-a"}), null_list, false, true},
  };
  auto modifier = requiresReplaceEmptyIsNull();
  EXPECT_TRUE(IsRequiresReplaceEmptyIsNull(modifier));
  EXPECT_FALSE(IsRequiresReplaceEmptyIsNull(sameMembersKeepState()));
  EXPECT_TRUE(modifier->MayRequireReplace());
  for (const Case& c : cases) {
    const tf::tfsdk::State state(&s, c.create ? none : object);
    const tf::tfsdk::Plan plan(&s, object);
    tf::planmodifier::Request req{
        .config_value = c.plan, .state_value = c.state, .plan_value = c.plan, .state = &state, .plan = &plan};
    tf::planmodifier::Response resp{.plan_value = c.plan};
    modifier->PlanModify(base::Context::Background(), req, resp);
    EXPECT_EQ(resp.requires_replace, c.replaced) << c.name;
    EXPECT_TRUE(resp.plan_value == c.plan) << c.name;
  }
}

}  // namespace
}  // namespace common
