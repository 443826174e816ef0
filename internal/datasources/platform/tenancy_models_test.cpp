/*
 * Checks how the generated Sync functions copy organization, project and quota answers into
 * models, with no server involved. Small helpers run Sync on an empty model, and the tests compare
 * single fields. The main concern is the difference between a value that was never sent and one
 * that was sent empty.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "codegen/generated/data_source_organization_api.h"
#include "codegen/generated/data_source_project_api.h"
#include "codegen/generated/data_source_project_quotas_api.h"

namespace platform {
namespace {

namespace types = tf::types;
using orgModel = data_source_organization::OrganizationModel;
using projectModel = data_source_project::ProjectModel;

// The data sources' copies of the answers, each into an empty model as the
// generated read makes them.
orgModel orgFromAPI(const gen::Organization& org, tf::diag::Diagnostics& diags) {
  orgModel m;
  data_source_organization::Sync(m, org, diags);
  return m;
}

projectModel projectFromAPI(const gen::Project& p, tf::diag::Diagnostics& diags) {
  projectModel m;
  data_source_project::Sync(m, p, diags);
  return m;
}

// The quotas the generated copy gives a configuration without any: one
// element per item; none when the copy is null.
std::optional<std::vector<data_source_project_quotas::QuotasValue>> quotasFromAPI(const gen::ProjectQuotaList& list) {
  data_source_project_quotas::ProjectQuotasModel m;
  tf::diag::Diagnostics diags;
  data_source_project_quotas::Sync(m, list, diags);
  EXPECT_FALSE(diags.HasError());
  // Keeps a null list apart from a known empty one, which would come back as a vector without
  // elements.
  if (m.Quotas.IsNull()) return std::nullopt;
  std::vector<data_source_project_quotas::QuotasValue> out;
  // The elements are copied out because the model they belong to ends with this function.
  for (const auto& e : m.Quotas.Elements()) out.push_back(*e.As<data_source_project_quotas::QuotasValue>());
  return out;
}

// Text that does not parse fails the test and shows the text, but the helper still returns a
// default time, so the empty result is never dereferenced.
gen::Time At(std::string_view text) {
  auto t = gen::ParseTime(text);
  EXPECT_TRUE(t) << text;
  return t.value_or(gen::Time{});
}

TEST(TenancyLookupModels, OrganizationAndProjectAsAnswered) {
  gen::Organization org;
  org.Id = "o-1";
  org.Name = "acme";
  org.DisplayName = "Acme";
  org.OwnerUserId = "u-1";
  org.State = gen::OrganizationState("suspended");
  // The fraction .123456 is there to be dropped: the model is expected to hold 10:20:30Z.
  org.CreatedAt = At("2026-03-01T10:20:30.123456Z");
  org.UpdatedAt = At("2026-03-02T10:20:30+02:00");
  org.CreatedBy = "u-0";
  tf::diag::Diagnostics diags;
  orgModel m = orgFromAPI(org, diags);
  EXPECT_FALSE(diags.HasError());
  EXPECT_EQ(m.State.ValueString(), "suspended");
  EXPECT_TRUE(m.Description.IsNull()) << "no description: null";
  EXPECT_TRUE(m.Regions.IsNull()) << "regions never set: null";
  EXPECT_EQ(m.CreatedAt.ValueString(), "2026-03-01T10:20:30Z") << "whole seconds, Z for UTC";
  EXPECT_EQ(m.UpdatedAt.ValueString(), "2026-03-02T10:20:30+02:00") << "the offset as sent";
  // The second pass sends both fields empty instead of leaving them out, so they must now be known
  // values and no longer null.
  org.Description = "";
  org.Regions = gen::List<std::string>::Empty();
  m = orgFromAPI(org, diags);
  EXPECT_TRUE(m.Description.Equal(types::StringValue::Known("")));
  EXPECT_TRUE(types::Known(m.Regions));
  EXPECT_TRUE(m.Regions.Elements().empty());

  gen::Project p;
  p.Id = "p-1";
  p.OrganizationId = "o-1";
  p.State = gen::ProjectState("active");
  projectModel pm = projectFromAPI(p, diags);
  ASSERT_TRUE(types::Known(pm.Tags)) << "a project without tags has an empty map, never null";
  EXPECT_TRUE(pm.Tags.Elements().empty());
  p.Tags = gen::Tags({{"env", "prod"}});
  pm = projectFromAPI(p, diags);
  EXPECT_EQ(pm.Tags.Elements().size(), 1u);
  EXPECT_EQ(pm.OrganizationId.ValueString(), "o-1");
  // The same diagnostics are passed to each conversion in this test, so this last check also
  // covers the second organization and both projects.
  EXPECT_FALSE(diags.HasError());
}

TEST(TenancyLookupModels, QuotasInTheAnswersOrderWithUsageWhereReported) {
  gen::ProjectQuotaList list;
  EXPECT_FALSE(quotasFromAPI(list)) << "no items: null, not an empty list";
  gen::EffectiveQuota a;
  a.Dimension = "network.vpcs.count";
  a.Service = "network";
  a.Unit = "count";
  a.Limit = 5;
  a.Source = gen::EffectiveQuotaSource("unenforced");
  // The copy takes over service, unit, limit 5 and source from the first quota. Only the second
  // gets a usage, so the first must show null there.
  gen::EffectiveQuota b = a;
  b.Dimension = "compute.vcpus";
  b.Usage = 7;
  list.Items = gen::List<gen::EffectiveQuota>({a, b});
  auto quotas = quotasFromAPI(list);
  // Stops the test before an empty optional is dereferenced; the size check below does the same
  // for the indexing.
  ASSERT_TRUE(quotas);
  ASSERT_EQ(quotas->size(), 2u);
  // Sorting by dimension would put compute.vcpus first, so finding network.vpcs.count here shows
  // that the answer's order is kept.
  EXPECT_EQ((*quotas)[0].Dimension.ValueString(), "network.vpcs.count");
  EXPECT_EQ((*quotas)[0].Source.ValueString(), "unenforced") << "whatever the platform reports";
  EXPECT_TRUE((*quotas)[0].Usage.IsNull());
  EXPECT_EQ((*quotas)[1].Usage.ValueInt64(), 7);
}

}  // namespace
}  // namespace platform
