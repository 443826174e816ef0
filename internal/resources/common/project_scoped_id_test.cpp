#include "internal/resources/common/project_scoped_id.h"

#include <gtest/gtest.h>

#include <string>

#include "framework/schema/schema.h"
#include "framework/tftypes/path.h"

namespace common {
namespace {

using tf::tftypes::Value;

TEST(ImportSingleton, TakesTheOneFixedIdAndRefusesAnyOther) {
  tf::schema::Schema schema;
  schema.attributes["id"] = tf::schema::StringAttribute({.computed = true});
  struct Case {
    std::string given;
    std::string id;     // the state's id, "" for none
    std::string error;  // the refusal's detail, "" for none
  };
  for (const Case& tc : {Case{"acm-settings", "acm-settings", ""}, Case{" acm-settings\t", "acm-settings", ""},
                         Case{"settings", "", "the settings are a singleton with the id \"acm-settings\", got "
                                              "\"settings\""}}) {
    SCOPED_TRACE(tc.given);
    tf::resource::ImportStateResponse resp{.state = tf::tfsdk::State(&schema, Value::Null(schema.GetType()))};
    ImportSingleton(base::Context::Background(), {.id = tc.given}, resp, "acm-settings", "Import settings",
                    "the settings are a singleton");
    const auto id = resp.state.GetAttribute(tf::tftypes::AttributePath().WithAttributeName("id"));
    if (tc.error.empty()) {
      EXPECT_TRUE(resp.diagnostics.empty());
      ASSERT_TRUE(id && !id->IsNull());
      EXPECT_EQ(id->AsString(), tc.id);
    } else {
      ASSERT_EQ(resp.diagnostics.size(), 1u);
      EXPECT_EQ(resp.diagnostics[0].summary, "Import settings");
      EXPECT_EQ(resp.diagnostics[0].detail, tc.error);
      EXPECT_TRUE(!id || id->IsNull());
    }
  }
}

}  // namespace
}  // namespace common
