#include "internal/datasources/platform/tenancy_models.h"

#include <string>
#include <utility>

#include "internal/resources/common/model_values.h"
#include "internal/resources/common/time_values.h"

namespace platform {

namespace types = tf::types;

namespace {

types::ListValue Strings(const gen::List<std::string>& strings, tf::diag::Diagnostics& diags) {
  if (strings.IsNull()) return types::ListValue::Null(types::StringType());
  std::vector<types::AnyValue> elements;
  for (const auto& s : strings) elements.emplace_back(types::StringValue::Known(s));
  return types::ListValue::New(types::StringType(), std::move(elements), diags);
}

// Copies what an organization and a project both have.
template <typename Model, typename Record>
void setTenancy(Model& m, const Record& r, tf::diag::Diagnostics& diags) {
  m.Id = types::StringValue::Known(r.Id);
  m.Name = types::StringValue::Known(r.Name);
  m.DisplayName = types::StringValue::Known(r.DisplayName);
  m.Description = common::NullableString(r.Description);
  m.OwnerUserId = types::StringValue::Known(r.OwnerUserId);
  m.State = types::StringValue::Known(std::string(r.State.Value()));
  m.Regions = Strings(r.Regions, diags);
  m.CreatedAt = types::StringValue::Known(common::stateTime(r.CreatedAt));
  m.UpdatedAt = types::StringValue::Known(common::stateTime(r.UpdatedAt));
  m.CreatedBy = types::StringValue::Known(r.CreatedBy);
}

}  // namespace

orgModel orgFromAPI(const gen::Organization& org, tf::diag::Diagnostics& diags) {
  orgModel m;
  setTenancy(m, org, diags);
  return m;
}

projectModel projectFromAPI(const gen::Project& p, tf::diag::Diagnostics& diags) {
  projectModel m;
  setTenancy(m, p, diags);
  m.OrganizationId = types::StringValue::Known(p.OrganizationId);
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

}  // namespace platform
