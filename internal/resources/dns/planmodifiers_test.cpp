// The trailing-dot modifier against the CLI's rule for a planned value that
// is not computed: it must equal the configuration, or the prior value when
// both are set.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "framework/schema/schema.h"
#include "framework/tfsdk/data.h"
#include "internal/resources/common/dns_names_plan.h"
#include "internal/resources/common/keep_prior_plan.h"

namespace dns {
namespace {

using tf::tftypes::Type;
using tf::tftypes::Value;

// An absent text becomes a typed null, which is how the cases express a create: no prior name.
Value Text(const std::optional<std::string>& s) { return s ? Value::String(*s) : Value::Null(Type::String()); }

// What the CLI accepts as the plan of a required, non-computed attribute.
bool AcceptedByTheCLI(const Value& config, const Value& prior, const Value& planned) {
  // The second clause admits a plan of "example.com" for a configured "example.com." when the
  // state holds "example.com". On a create the prior is null, so only the configured text passes.
  return planned == config || (planned == prior && !prior.IsNull() && !config.IsNull());
}

// Runs the modifier alone on each pair of prior and configured name, then checks the result twice:
// against the expected text and against the CLI's rule.
TEST(TrailingDotPlanModifier, PlansTheConfiguredNameOrKeepsTheSameName) {
  struct Case {
    const char* what;
    std::optional<std::string> prior;  // none: a create
    std::string config;
    std::string want;
    bool ignore_case = false;
  };
  // Simple folding maps one code point to one code point, so "ß" never equals "SS" and the STRASSE
  // case plans the configured text, while the Greek and Romanian pairs match and keep the prior. A
  // name that already ends in a dot gains no other, so "example.com.." stays apart from
  // "example.com.".
  const std::vector<Case> cases = {
      {"create without the dot", std::nullopt, "example.com", "example.com"},
      {"create with the dot", std::nullopt, "example.com.", "example.com."},
      {"empty name", std::nullopt, "", ""},
      {"empty name on update", "example.com.", "", ""},
      {"update that adds the dot", "example.com", "example.com.", "example.com"},
      {"update that drops the dot", "example.com.", "example.com", "example.com."},
      {"unchanged", "example.com.", "example.com.", "example.com."},
      {"rename", "example.com.", "example.org", "example.org"},
      {"a dot more is another name", "example.com.", "example.com..", "example.com.."},
      {"case is a change for a zone", "example.com.", "Example.com", "Example.com"},
      {"case is kept for a domain", "corp.example.", "CORP.Example", "corp.example.", true},
      {"non-ASCII letters fold", "straße.example", "STRASSE.example", "STRASSE.example", true},
      {"Greek letters fold", "αθήνα.example.", "ΑΘΉΝΑ.example", "αθήνα.example.", true},
      {"Latin Extended-B letters fold", "școală.example.", "ȘCOALĂ.example", "școală.example.", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tf::planmodifier::Request req;
    req.config_value = Text(c.config);
    req.plan_value = req.config_value;
    req.state_value = Text(c.prior);
    // The response starts out holding the planned value, so a modifier that does nothing leaves
    // the configured name in place.
    tf::planmodifier::Response resp{req.plan_value, false, {}};
    common::keepNameWithFinalDot(c.ignore_case)->PlanModify(base::Context::Background(), req, resp);
    EXPECT_FALSE(resp.diagnostics.HasError());
    EXPECT_EQ(resp.plan_value, Value::String(c.want));
    EXPECT_TRUE(AcceptedByTheCLI(req.config_value, req.state_value, resp.plan_value));
  }
}

// The state holds a real name here, so the test would notice a modifier that fell back to the
// prior value for a null or unknown plan.
TEST(TrailingDotPlanModifier, LeavesNullAndUnknownPlans) {
  for (const Value& v : {Value::Null(Type::String()), Value::Unknown(Type::String())}) {
    tf::planmodifier::Request req;
    req.config_value = v;
    req.plan_value = v;
    req.state_value = Value::String("example.com.");
    tf::planmodifier::Response resp{v, false, {}};
    common::keepNameWithFinalDot()->PlanModify(base::Context::Background(), req, resp);
    EXPECT_EQ(resp.plan_value, v);
  }
}

// A plan the framework opened because the configuration differs from the
// state: the computed `out` unknown.
TEST(KeepPriorWhenInputsUnchanged, KeepsTheStateWhenEveryInputPlansItsStoredValue) {
  // Three inputs and one purely computed value: `name` is required, `alpha` and `note` may be
  // configured or computed, and `out` can never be configured.
  tf::schema::Schema s;
  s.attributes["name"] = tf::schema::StringAttribute({.required = true});
  s.attributes["alpha"] = tf::schema::Float64Attribute({.optional = true, .computed = true});
  s.attributes["note"] = tf::schema::StringAttribute({.optional = true, .computed = true});
  s.attributes["out"] = tf::schema::StringAttribute({.computed = true});
  auto object = [&](Value name, Value alpha, Value note, Value out) {
    return Value::Object(s.GetType(), {{"name", name}, {"alpha", alpha}, {"note", note}, {"out", out}});
  };
  // The parse result is dereferenced unchecked, so pass only literals that are valid numbers.
  auto number = [](const char* text) { return Value::Number(*tf::tftypes::Number::Parse(text)); };
  const Value none = Value::Null(Type::String());
  // Stands for a computed value the framework has opened; `none` is an input the configuration
  // leaves out.
  const Value open = Value::Unknown(Type::String());
  // The state as the CLI sends it: the float as its decimal text.
  const Value prior = object(Value::String("a."), number("0.3"), Value::String("n"), Value::String("x"));
  struct Case {
    const char* what;
    Value config;
    Value plan;
    // True when the whole plan must become the prior state; false when it must stay exactly as
    // given.
    bool kept;
  };
  // In the first case the name is already planned as the stored "a.", `alpha` is the double 0.3
  // against the state's decimal "0.3", and `note` is unknown but not configured: none of these
  // counts as a change. Each other case alters one input, 0.3 to 0.4, "n" to "m" or "a." to "b",
  // and that alone must leave `out` open.
  const std::vector<Case> cases = {
      {"the stored name and the float default as a double",
       object(Value::String("a"), Value::Null(Type::Number()), none, none),
       object(Value::String("a."), Value::Number(tf::tftypes::Number::FromDouble(0.3)), open, open), true},
      {"another float", object(Value::String("a"), number("0.4"), none, none),
       object(Value::String("a."), number("0.4"), open, open), false},
      {"a configured change", object(Value::String("a"), Value::Null(Type::Number()), Value::String("m"), none),
       object(Value::String("a."), number("0.3"), Value::String("m"), open), false},
      {"another name", object(Value::String("b"), Value::Null(Type::Number()), none, none),
       object(Value::String("b"), number("0.3"), open, open), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tf::resource::ModifyPlanRequest req{tf::tfsdk::Config(&s, c.config), tf::tfsdk::Plan(&s, c.plan),
                                        tf::tfsdk::State(&s, prior), nullptr};
    // Request and response begin with the same plan; the step edits the response's copy.
    tf::resource::ModifyPlanResponse resp{tf::tfsdk::Plan(&s, c.plan), {}, nullptr, {}};
    // The list names the inputs to compare. `out` is not among them: it is unknown in each case
    // here and would otherwise look like a change.
    common::keepPriorWhenInputsUnchanged(req, resp, {"alpha", "name", "note"});
    // Compares whole objects, so a kept plan must also have `note` and `out` back at "n" and "x".
    EXPECT_EQ(resp.plan.Raw() == prior, c.kept);
    if (!c.kept) {
      EXPECT_EQ(resp.plan.Raw(), c.plan);
    }
  }
}

// Covers the dot on either side, case with and without folding, a non-ASCII letter, and two empty
// names, which count as the same.
TEST(SameName, ComparesWithTheFinalDot) {
  EXPECT_TRUE(common::sameDottedName("a.example", "a.example.", false));
  EXPECT_TRUE(common::sameDottedName("a.example.", "a.example", false));
  EXPECT_FALSE(common::sameDottedName("a.example", "A.example.", false));
  EXPECT_TRUE(common::sameDottedName("Ä.example", "ä.example.", true));
  EXPECT_FALSE(common::sameDottedName("a.example", "b.example.", true));
  EXPECT_TRUE(common::sameDottedName("", "", false));
}

}  // namespace
}  // namespace dns
