// The imports of an identifier: one that is the value of several attributes,
// one whose parts between its slashes set an attribute each, and the one
// fixed id of a singleton.
#include "internal/resources/common/project_scoped_id.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/context.h"
#include "framework/schema/schema.h"
#include "framework/tftypes/path.h"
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

TEST(SlashedPartsImport, SetsEachPartAsGivenOrRefusesAnotherNumberOfParts) {
  tf::schema::Schema schema;
  schema.attributes["id"] = tf::schema::StringAttribute({.computed = true});
  schema.attributes["project_id"] = tf::schema::StringAttribute({.optional = true, .computed = true});
  schema.attributes["endpoint_id"] = tf::schema::StringAttribute({.required = true});
  struct Case {
    std::string given;
    std::vector<std::string> want;  // project_id, endpoint_id, id; none for the refusal
  };
  for (const Case& tc : {Case{"p-one/cvpn-1/cvpnas-1", {"p-one", "cvpn-1", "cvpnas-1"}},
                         Case{" p-one/cvpn-1/cvpnas-1 ", {" p-one", "cvpn-1", "cvpnas-1 "}},
                         Case{"p-one//cvpnas-1", {"p-one", "", "cvpnas-1"}}, Case{"cvpn-1/cvpnas-1", {}},
                         Case{"p-one/cvpn-1/cvpnas-1/x", {}}}) {
    SCOPED_TRACE(tc.given);
    tf::resource::ImportStateResponse resp{.state = tf::tfsdk::State(&schema, Value::Null(schema.GetType()))};
    ImportSlashedParts({.id = tc.given}, resp, {"project_id", "endpoint_id", "id"}, "Import thing",
                       "import id must be <projectId>/<endpointId>/<id>");
    if (tc.want.empty()) {
      ASSERT_EQ(resp.diagnostics.size(), 1u);
      EXPECT_EQ(resp.diagnostics[0].summary, "Import thing");
      EXPECT_EQ(resp.diagnostics[0].detail, "import id must be <projectId>/<endpointId>/<id>");
      EXPECT_TRUE(resp.state.Raw().IsNull());
      continue;
    }
    ASSERT_FALSE(resp.diagnostics.HasError()) << resp.diagnostics[0].detail;
    EXPECT_EQ(resp.state.Raw().Attribute("project_id"), Value::String(tc.want[0]));
    EXPECT_EQ(resp.state.Raw().Attribute("endpoint_id"), Value::String(tc.want[1]));
    EXPECT_EQ(resp.state.Raw().Attribute("id"), Value::String(tc.want[2]));
  }
}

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
