// The plan step of an identifier alias: only the object's own identifier,
// or nothing, may be configured.
#include "internal/resources/common/identifier_alias.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "internal/resources/common/attribute_path.h"

namespace common {
namespace {

using tf::tftypes::Type;
using tf::tftypes::Value;

// Runs the check once per row on a config, a plan and a prior state built from one two-attribute
// schema. Which of the three is null tells the check whether it sees a create, an update or a
// destroy.
TEST(IdentifierAlias, RefusesAConfiguredValueOtherThanTheStoredIdentifier) {
  tf::schema::Schema s;
  s.attributes["id"] = tf::schema::StringAttribute({.computed = true});
  s.attributes["thing_id"] = tf::schema::StringAttribute({.optional = true, .computed = true});
  auto object = [&](Value id, Value alias) { return Value::Object(s.GetType(), {{"id", id}, {"thing_id", alias}}); };
  const Value none = Value::Null(Type::String());
  const Value stored = object(Value::String("t-1"), Value::String("t-1"));
  struct Case {
    const char* what;
    bool create;
    bool destroy;
    Value configured;
    const char* summary;  // "" for none
  };
  const std::vector<Case> cases = {
      {"create, unset", true, false, none, ""},
      {"create, chosen", true, false, Value::String("t-mine"), "Identifier set by the platform"},
      {"create, not known yet", true, false, Value::Unknown(Type::String()), ""},
      {"update, the identifier", false, false, Value::String("t-1"), ""},
      {"update, another identifier", false, false, Value::String("t-2"), "Identifier alias names another object"},
      {"destroy", false, true, Value::String("t-2"), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A destroy nulls the config and the plan, so that row's "t-2" never reaches the check. It is
    // there to show that the same value which fails an update is ignored here.
    const Value config = c.destroy ? Value::Null(s.GetType()) : object(none, c.configured);
    // The planned `id` is unknown even on an update. The check therefore has to take the
    // identifier from the prior state: read from the plan, "t-2" would have nothing to differ from
    // and the row would fail.
    const Value planned = c.destroy ? Value::Null(s.GetType()) : object(Value::Unknown(Type::String()), c.configured);
    const Value prior = c.create ? Value::Null(s.GetType()) : stored;
    tf::resource::ModifyPlanRequest req{tf::tfsdk::Config(&s, config), tf::tfsdk::Plan(&s, planned),
                                        tf::tfsdk::State(&s, prior), nullptr};
    tf::resource::ModifyPlanResponse resp{tf::tfsdk::Plan(&s, planned), {}, nullptr, {}};
    refuseForeignAlias(req, resp, "thing_id", "thing");
    if (std::string(c.summary).empty()) {
      EXPECT_FALSE(resp.diagnostics.HasError());
      continue;
    }
    // An assertion, not an expectation, because the next lines index the first diagnostic and then
    // dereference its path.
    ASSERT_TRUE(resp.diagnostics.HasError());
    EXPECT_EQ(resp.diagnostics[0].summary, c.summary);
    ASSERT_TRUE(resp.diagnostics[0].path.has_value());
    EXPECT_EQ(*resp.diagnostics[0].path, Attr("thing_id"));
  }
}

}  // namespace
}  // namespace common
