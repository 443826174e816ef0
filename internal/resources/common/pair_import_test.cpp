// The import identifiers of two parts, "<a>:<b>".
#include "internal/resources/common/pair_import.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/schema/schema.h"
#include "framework/tfsdk/data.h"
#include "framework/tftypes/path.h"
#include "framework/tftypes/value.h"
#include "framework/types/primitive.h"

namespace common {
namespace {

TEST(ImportID, SplitOnceCutsAtTheFirstColon) {
  EXPECT_EQ(splitOnce("g-abc:u-xyz"), (std::vector<std::string>{"g-abc", "u-xyz"}));
  EXPECT_EQ(splitOnce("a:b:c"), (std::vector<std::string>{"a", "b:c"}));
  EXPECT_EQ(splitOnce("g-abc"), (std::vector<std::string>{"g-abc"}));
  EXPECT_EQ(splitOnce(":"), (std::vector<std::string>{"", ""}));
}

TEST(RoleBindingImport, TwoNonEmptyPartsAroundTheFirstColon) {
  constexpr std::string_view kForm = "Expected `<user_id>:<rb_id>` (e.g. `u-abc123:rb-xyz789`), got ";
  for (const std::string bad : {"rb-1", ":rb-1", "u-1:", ""}) {
    tf::diag::Diagnostics diags;
    std::string principal, binding;
    EXPECT_FALSE(PairFromImportID(bad, kForm, principal, binding, diags)) << bad;
    ASSERT_TRUE(diags.HasError());
    EXPECT_EQ(diags[0].summary, "Invalid import ID");
    EXPECT_EQ(diags[0].detail, std::string(kForm) + bad);
  }
  tf::diag::Diagnostics diags;
  std::string principal, binding;
  ASSERT_TRUE(PairFromImportID("sa-1:rb:2", kForm, principal, binding, diags));
  EXPECT_EQ(principal, "sa-1");
  EXPECT_EQ(binding, "rb:2");
}

tf::schema::Schema OverrideSchema() {
  tf::schema::Schema s;
  s.attributes["id"] = tf::schema::StringAttribute({.computed = true});
  s.attributes["project_id"] = tf::schema::StringAttribute({.optional = true, .computed = true});
  s.attributes["dimension"] = tf::schema::StringAttribute({.required = true});
  return s;
}

std::string AttributeOf(const tf::tfsdk::State& state, const char* name) {
  tf::types::StringValue v;
  EXPECT_FALSE(state.GetAttribute(tf::tftypes::AttributePath().WithAttributeName(name), v).HasError());
  return v.IsNull() ? "<null>" : v.ValueString();
}

TEST(ImportPairAs, SetsBothPartsAtTheFirstSeparatorAndTheIdOrRefusesInItsTexts) {
  constexpr std::string_view kForm = "import ID must be <project-id>/<dimension>, got ";
  const struct {
    std::string id;
    bool quoted, sets_id;
    // Empty when refused.
    std::vector<std::pair<const char*, std::string>> want;
    std::string refusal;
  } cases[] = {
      {"p-1/compute.vcpus", true, true,
       {{"project_id", "p-1"}, {"dimension", "compute.vcpus"}, {"id", "p-1/compute.vcpus"}}, ""},
      {"p-1/a/b", true, true, {{"project_id", "p-1"}, {"dimension", "a/b"}, {"id", "p-1/a/b"}}, ""},
      {"p-1/compute.vcpus", false, false,
       {{"project_id", "p-1"}, {"dimension", "compute.vcpus"}, {"id", "<null>"}}, ""},
      {"p-1/", true, true, {}, std::string(kForm) + "\"p-1/\""},
      {"/compute.vcpus", false, true, {}, std::string(kForm) + "/compute.vcpus"},
      {"p-1", true, true, {}, std::string(kForm) + "\"p-1\""},
  };
  const tf::schema::Schema schema = OverrideSchema();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    tf::resource::ImportStateResponse resp{
        .state = tf::tfsdk::State(&schema, tf::tftypes::Value::Null(schema.GetType()))};
    ImportPairAs({.id = c.id}, resp,
                 {.first = "project_id", .second = "dimension", .expected = kForm, .separator = '/',
                  .summary = "Import q", .quoted = c.quoted, .sets_id = c.sets_id});
    if (c.want.empty()) {
      ASSERT_EQ(resp.diagnostics.size(), 1u);
      EXPECT_EQ(resp.diagnostics[0].summary, "Import q");
      EXPECT_EQ(resp.diagnostics[0].detail, c.refusal);
      EXPECT_TRUE(resp.state.Raw().IsNull());
      continue;
    }
    ASSERT_FALSE(resp.diagnostics.HasError());
    for (const auto& [name, value] : c.want) EXPECT_EQ(AttributeOf(resp.state, name), value) << name;
  }
}

}  // namespace
}  // namespace common
