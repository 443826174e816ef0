// The imports of an identifier: one that is the value of several attributes.
#include "internal/resources/common/project_scoped_id.h"

#include <gtest/gtest.h>

#include <string>

#include "base/context.h"
#include "framework/schema/schema.h"
#include "framework/tftypes/value.h"

namespace common {
namespace {

using tf::tftypes::Value;

TEST(WholeIDImport, SetsEachNamedAttributeToTheIdentifierAndLeavesTheOthers) {
  tf::schema::Schema schema;
  schema.attributes["id"] = tf::schema::StringAttribute({.computed = true});
  schema.attributes["project_id"] = tf::schema::StringAttribute({.optional = true, .computed = true});
  schema.attributes["note"] = tf::schema::StringAttribute({.optional = true});
  const struct {
    std::string id;
  } cases[] = {{"p-one"}, {"p-one/with/slashes"}, {""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    tf::resource::ImportStateResponse resp{tf::tfsdk::State(&schema, Value::Null(schema.GetType())), nullptr, {}};
    ImportWholeID({c.id}, resp, {"project_id", "id"});
    ASSERT_FALSE(resp.diagnostics.HasError()) << resp.diagnostics[0].detail;
    EXPECT_EQ(resp.state.Raw().Attribute("project_id"), Value::String(c.id));
    EXPECT_EQ(resp.state.Raw().Attribute("id"), Value::String(c.id));
    EXPECT_TRUE(resp.state.Raw().Attribute("note").IsNull());
  }
}

}  // namespace
}  // namespace common
