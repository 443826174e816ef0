// The plan steps that keep stored DNS names as the platform spells them, and
// the replacement of an input no read gives back.
#include "internal/resources/common/dns_names_plan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/schema/schema.h"
#include "framework/tfsdk/data.h"
#include "internal/resources/common/same_members.h"

namespace common {
namespace {

using tf::tftypes::Type;
using tf::tftypes::Value;

// Passes the names on as given, so a case can repeat a name in other letter case or add white
// space.
Value Names(std::vector<std::string> items) {
  std::vector<Value> v;
  for (auto& s : items) v.push_back(Value::String(s));
  return Value::Set(Type::String(), v);
}

// Runs `modifier` on one attribute, `state` also the stored object's.
tf::planmodifier::Response Plan(const tf::planmodifier::ModifierPtr& modifier, const Value& config,
                                const Value& state, const tf::tfsdk::State* stored = nullptr) {
  // The planned value starts as the configuration, so a result equal to the state shows that the
  // modifier stepped in, and one equal to the configuration that it did not.
  tf::planmodifier::Request req{.path = {}, .config_value = config, .state_value = state, .plan_value = config,
                                .config = nullptr, .state = stored, .plan = nullptr};
  tf::planmodifier::Response resp{.plan_value = config, .requires_replace = false, .diagnostics = {}};
  modifier->PlanModify(base::Context::Background(), req, resp);
  return resp;
}

// Covers both guards of the modifier, a null state and an unknown configuration, as well as the
// comparison itself.
TEST(KeepSameDomainName, TheStoredSpellingStaysForTheSameName) {
  const struct {
    const char* what;
    Value config;
    Value state;
    // True expects the state's value in the plan, false the configuration's.
    bool kept;
  } cases[] = {
      {"other letter case", Value::String("WWW.Example.com"), Value::String("www.example.com"), true},
      {"the same", Value::String("www.example.com"), Value::String("www.example.com"), true},
      {"another name", Value::String("api.example.com"), Value::String("www.example.com"), false},
      {"nothing stored", Value::String("www.example.com"), Value::Null(Type::String()), false},
      {"not known yet", Value::Unknown(Type::String()), Value::String("www.example.com"), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Plan(keepSameDomainName(), c.config, c.state).plan_value, c.kept ? c.state : c.config);
  }
}

// Runs each configuration twice against the same stored set, once comparing the sets as they are
// and once with the stored domain_name left out of both.
TEST(KeepSameNameSet, TheStoredSetStaysForTheSameNames) {
  tf::schema::Schema s;
  s.attributes["domain_name"] = tf::schema::StringAttribute({.optional = true});
  s.attributes["names"] = tf::schema::SetAttribute(Type::String(), {.optional = true});
  const Value stored_names = Names({"a.example.com", "b.example.com"});
  // The stored object carries domain_name beside the names, because the modifier looks the domain
  // up in the state and not in the set it is given.
  const tf::tfsdk::State stored(
      &s, Value::Object(s.GetType(), {{"domain_name", Value::String("example.com")}, {"names", stored_names}}));
  const struct {
    const char* what;
    Value config;
    bool kept;
    // Differs from kept in one case only, where the primary name is configured as well. Three
    // names against two is a change, but with example.com left out both sides are a.example.com
    // and b.example.com.
    bool kept_without_domain;
  } cases[] = {
      {"other case and white space", Names({" A.example.com", "b.EXAMPLE.com"}), true, true},
      {"a duplicate", Names({"a.example.com", "A.example.com", "b.example.com"}), true, true},
      {"the primary name as well", Names({"example.com", "a.example.com", "b.example.com"}), false, true},
      {"a name less", Names({"a.example.com"}), false, false},
      {"not known yet", Value::Unknown(Type::Set(Type::String())), false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The stored object is passed here too, since the modifier compares nothing without it, even
    // when no domain attribute is named.
    EXPECT_EQ(Plan(keepSameNameSet(), c.config, stored_names, &stored).plan_value, c.kept ? stored_names : c.config);
    EXPECT_EQ(Plan(keepSameNameSet("domain_name"), c.config, stored_names, &stored).plan_value,
              c.kept_without_domain ? stored_names : c.config);
  }
  // Without the stored object nothing is compared.
  EXPECT_EQ(Plan(keepSameNameSet(), Names({"A.example.com", "b.example.com"}), stored_names).plan_value,
            Names({"A.example.com", "b.example.com"}));
}

// The planned value is "new" throughout and only the stored one varies: "old" asks for a
// replacement, while null and "new" do not.
TEST(RequiresReplaceUnlessNew, OnlyAStoredValueReplaces) {
  const auto modifier = requiresReplaceUnlessNew("certificate");
  // Asked of the modifier alone, before it has seen any request.
  EXPECT_TRUE(modifier->MayRequireReplace());
  // The word given to the factory appears in the description as the thing replaced; it is not the
  // name of the attribute, which is token in this test.
  EXPECT_EQ(modifier->MarkdownDescription(),
            "Replaces the certificate when the value changes, unless the state has no value yet (after an import).");
  tf::schema::Schema s;
  s.attributes["token"] = tf::schema::StringAttribute({.optional = true});
  // Wraps the token in an object of the schema's type, for use as a whole state or plan.
  const auto object = [&](Value token) { return Value::Object(s.GetType(), {{"token", token}}); };
  const struct {
    const char* what;
    Value state;
    bool replaced;
  } cases[] = {
      {"another stored value", Value::String("old"), true},
      {"nothing stored (after an import)", Value::Null(Type::String()), false},
      {"the same value", Value::String("new"), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The whole state and plan hold the same token values as the request's single values below, so
    // the outcome does not depend on which of them the modifier reads.
    const tf::tfsdk::State state(&s, object(c.state));
    const tf::tfsdk::Plan plan(&s, object(Value::String("new")));
    tf::planmodifier::Request req{.path = tf::tftypes::AttributePath().WithAttributeName("token"),
                                  .config_value = Value::String("new"), .state_value = c.state,
                                  .plan_value = Value::String("new"), .config = nullptr, .state = &state,
                                  .plan = &plan};
    // Starts as false, so a true at the end can only have been set by the modifier.
    tf::planmodifier::Response resp{.plan_value = req.plan_value, .requires_replace = false, .diagnostics = {}};
    modifier->PlanModify(base::Context::Background(), req, resp);
    EXPECT_EQ(resp.requires_replace, c.replaced);
  }
}

}  // namespace
}  // namespace common
