#include "internal/resources/common/project_scoped_id.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "framework/schema/schema.h"
#include "framework/tfsdk/data.h"
#include "framework/tftypes/path.h"
#include "framework/types/primitive.h"

namespace common {
namespace {

tf::schema::Schema SplitQuotaSchema() {
  tf::schema::Schema s;
  s.attributes["id"] = tf::schema::StringAttribute({.computed = true});
  s.attributes["organization_id"] = tf::schema::StringAttribute({.required = true});
  s.attributes["project_id"] = tf::schema::StringAttribute({.optional = true, .computed = true});
  s.attributes["dimension"] = tf::schema::StringAttribute({.required = true});
  return s;
}

std::string SplitAttributeOf(const tf::tfsdk::State& state, const char* name) {
  tf::types::StringValue v;
  EXPECT_FALSE(state.GetAttribute(tf::tftypes::AttributePath().WithAttributeName(name), v).HasError());
  return v.IsNull() ? "<null>" : v.ValueString();
}

TEST(ImportSplit, SetsEachNamedPartAndTheIdOrRefusesAnotherCount) {
  const struct {
    std::string id;
    bool with_project;
    // Empty when refused.
    std::vector<std::pair<const char*, std::string>> want;
    std::string refusal;
  } cases[] = {
      {"o-1/compute.vcpus",
       false,
       {{"organization_id", "o-1"},
        {"dimension", "compute.vcpus"},
        {"project_id", "<null>"},
        {"id", "o-1/compute.vcpus"}},
       ""},
      {"o-1/", false, {{"organization_id", "o-1"}, {"dimension", ""}, {"id", "o-1/"}}, ""},
      {"o-1/p-1/compute.vcpus", false, {}, "import ID must be <organization_id>/<dimension>"},
      {"o-1", false, {}, "import ID must be <organization_id>/<dimension>"},
      {"o-1/p-1/compute.vcpus", true, {{"organization_id", "o-1"}, {"project_id", "p-1"},
                                       {"dimension", "compute.vcpus"}, {"id", "o-1/p-1/compute.vcpus"}}, ""},
      {"o-1/compute.vcpus", true, {}, "import ID must be <organization_id>/<project_id>/<dimension>"},
  };
  const tf::schema::Schema schema = SplitQuotaSchema();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    tf::resource::ImportStateResponse resp{
        .state = tf::tfsdk::State(&schema, tf::tftypes::Value::Null(schema.GetType()))};
    const bool split = c.with_project
                           ? ImportSplit({.id = c.id}, resp, {"organization_id", "project_id", "dimension"}, "Import q")
                           : ImportSplit({.id = c.id}, resp, {"organization_id", "dimension"}, "Import q");
    EXPECT_EQ(split, c.want.size() > 0);
    if (c.want.empty()) {
      ASSERT_EQ(resp.diagnostics.size(), 1u);
      EXPECT_EQ(resp.diagnostics[0].summary, "Import q");
      EXPECT_EQ(resp.diagnostics[0].detail, c.refusal);
      EXPECT_TRUE(resp.state.Raw().IsNull());
      continue;
    }
    ASSERT_FALSE(resp.diagnostics.HasError());
    for (const auto& [name, value] : c.want) EXPECT_EQ(SplitAttributeOf(resp.state, name), value) << name;
  }
}

}  // namespace
}  // namespace common
