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
  m.Tags = common::TagsToModel(p.Tags ? p.Tags : std::optional<gen::Tags>(gen::Tags::Empty()), diags);
  return m;
}

std::optional<std::vector<projectQuotaModel>> quotasFromAPI(const gen::ProjectQuotaList& list) {
  if (list.Items.empty()) return std::nullopt;
  std::vector<projectQuotaModel> out;
  for (const auto& q : list.Items) {
    out.push_back({
        .Dimension = types::StringValue::Known(q.Dimension),
        .Service = types::StringValue::Known(q.Service),
        .Unit = types::StringValue::Known(q.Unit),
        .Limit = types::Int64Value::Known(q.Limit),
        .Source = types::StringValue::Known(std::string(q.Source.Value())),
        .Usage = common::NullableInt64(q.Usage),
    });
  }
  return out;
}

projectQuotasModel projectQuotasFromAPI(const gen::ProjectQuotaList& list, const projectQuotasModel& config,
                                        tf::diag::Diagnostics&) {
  projectQuotasModel model = config;
  model.Quotas = quotasFromAPI(list);
  return model;
}

}  // namespace platform
