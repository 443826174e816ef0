/*
 * Turns organization and project answers into data source models. The generated Sync fills a new
 * model first, then the fields with their own null rules are set over it, so that order must stay.
 * Problems are added to the caller's diagnostics.
 */
#include "internal/datasources/platform/tenancy_models.h"

#include <string>
#include <utility>

#include "codegen/generated/data_source_organization_api.h"
#include "codegen/generated/data_source_project_api.h"
#include "internal/resources/common/model_values.h"

namespace platform {

namespace types = tf::types;

namespace {

types::ListValue Strings(const gen::List<std::string>& strings, tf::diag::Diagnostics& diags) {
  // A list never set stays null, while an empty one passes the loop without elements and becomes a
  // known empty list.
  if (strings.IsNull()) return types::ListValue::Null(types::StringType());
  std::vector<types::AnyValue> elements;
  for (const auto& s : strings) elements.emplace_back(types::StringValue::Known(s));
  return types::ListValue::New(types::StringType(), std::move(elements), diags);
}

}  // namespace

orgModel orgFromAPI(const gen::Organization& org, tf::diag::Diagnostics& diags) {
  orgModel m;
  data_source_organization::Sync(m, org, diags);
  // No rule answers a list the answer never set with a null.
  m.Regions = Strings(org.Regions, diags);
  return m;
}

projectModel projectFromAPI(const gen::Project& p, tf::diag::Diagnostics& diags) {
  projectModel m;
  data_source_project::Sync(m, p, diags);
  m.Regions = Strings(p.Regions, diags);
  // Absent tags are swapped for an empty map before the conversion.
  m.Tags = common::TagsToModel(p.Tags ? p.Tags : std::optional<gen::Tags>(gen::Tags::Empty()), diags);
  return m;
}

}  // namespace platform
