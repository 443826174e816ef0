// The import of a project and an integer id, and of the parts between them.
#include "internal/resources/common/integer_import.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "framework/schema/schema.h"
#include "framework/tfsdk/data.h"
#include "framework/tftypes/number.h"
#include "framework/tftypes/value.h"

namespace common {
namespace {

using tf::tftypes::Value;

// `vpc_id` is in the schema for all rows, but only those with `with_vpc` import it. The schema is
// returned by value, and the caller must keep it alive while a state points to it.
tf::schema::Schema IntegerSchema() {
  tf::schema::Schema schema;
  schema.attributes["id"] = tf::schema::Int64Attribute({.computed = true});
  schema.attributes["project_id"] = tf::schema::StringAttribute({.optional = true, .computed = true});
  schema.attributes["vpc_id"] = tf::schema::StringAttribute({.required = true});
  return schema;
}

// Imports each identifier into an empty state, then checks either the single error and the
// untouched state, or the attributes that were written.
TEST(ImportProjectAndInteger, SetsTheProjectThePartsBetweenAndTheIntegerIdOrRefuses) {
  const tf::schema::Schema schema = IntegerSchema();
  struct Case {
    std::string given;
    std::string default_project;
    bool with_vpc;
    std::string detail;  // "" when imported
    std::string project;
    std::string vpc;
    std::int64_t id;
  };
  // The rows cover both ways to name the project, the largest int64 and the two kinds of refusal.
  // "7" without a default project and "p-a/12" where a VPC is expected have too few parts, so the
  // shape error comes first. "p-a/x7" and "p-a/7x" have the right shape and fail only as integers,
  // one at its start and one at its end.
  for (const Case& tc : {
           Case{"p-a/7", "", false, "", "p-a", "", 7},
           Case{"7", "p-d", false, "", "p-d", "", 7},
           Case{"p-a/9223372036854775807", "", false, "", "p-a", "", INT64_MAX},
           Case{"7", "", false, "expected `<project_id>/<id>` with an integer id, got \"7\"", "", "", 0},
           Case{"p-a/x7", "", false, "id must be an integer", "", "", 0},
           Case{"p-a/7x", "", false, "id must be an integer", "", "", 0},
           Case{"p-a/vpc-1/12", "", true, "", "p-a", "vpc-1", 12},
           Case{"p-a/12", "", true, "expected `<project_id>/<vpc_id>/<id>`, got \"p-a/12\"", "", "", 0},
       }) {
    SCOPED_TRACE(tc.given);
    // The state starts as a null object, which lets the check for null below show that a refused
    // import wrote nothing at all.
    tf::resource::ImportStateResponse resp{.state = tf::tfsdk::State(&schema, Value::Null(schema.GetType()))};
    if (tc.with_vpc) {
      ImportProjectAndInteger({.id = tc.given}, resp, tc.default_project, "Import rule",
                              "`<project_id>/<vpc_id>/<id>`", {"vpc_id"});
    } else {
      // Leaves out the form and the parts between, so the expected text in these rows also pins
      // the header's default for `form`.
      ImportProjectAndInteger({.id = tc.given}, resp, tc.default_project, "Import check");
    }
    if (!tc.detail.empty()) {
      ASSERT_EQ(resp.diagnostics.size(), 1u);
      EXPECT_EQ(resp.diagnostics[0].summary, tc.with_vpc ? "Import rule" : "Import check");
      EXPECT_EQ(resp.diagnostics[0].detail, tc.detail);
      EXPECT_TRUE(resp.state.Raw().IsNull());
      continue;
    }
    // The streamed detail is evaluated only when the assertion fails, that is when there is a
    // first diagnostic to read.
    ASSERT_FALSE(resp.diagnostics.HasError()) << resp.diagnostics[0].detail;
    EXPECT_EQ(resp.state.Raw().Attribute("project_id"), Value::String(tc.project));
    EXPECT_EQ(resp.state.Raw().Attribute("id"), Value::Number(tf::tftypes::Number::FromInt64(tc.id)));
    if (tc.with_vpc) {
      EXPECT_EQ(resp.state.Raw().Attribute("vpc_id"), Value::String(tc.vpc));
    }
  }
}

}  // namespace
}  // namespace common
