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

}  // namespace

orgModel orgFromAPI(const gen::Organization& org, tf::diag::Diagnostics& diags) {
  orgModel m;
  m.ID = types::StringValue::Known(org.Id);
  m.Name = types::StringValue::Known(org.Name);
  m.DisplayName = types::StringValue::Known(org.DisplayName);
  m.Description = common::NullableString(org.Description);
  m.OwnerUserID = types::StringValue::Known(org.OwnerUserId);
  m.State = types::StringValue::Known(std::string(org.State.Value()));
  m.Regions = Strings(org.Regions, diags);
  m.CreatedAt = types::StringValue::Known(common::stateTime(org.CreatedAt));
  m.UpdatedAt = types::StringValue::Known(common::stateTime(org.UpdatedAt));
  m.CreatedBy = types::StringValue::Known(org.CreatedBy);
  return m;
}

projectModel projectFromAPI(const gen::Project& p, tf::diag::Diagnostics& diags) {
  projectModel m;
  m.ID = types::StringValue::Known(p.Id);
  m.OrganizationID = types::StringValue::Known(p.OrganizationId);
  m.Name = types::StringValue::Known(p.Name);
  m.DisplayName = types::StringValue::Known(p.DisplayName);
  m.Description = common::NullableString(p.Description);
  m.OwnerUserID = types::StringValue::Known(p.OwnerUserId);
  m.State = types::StringValue::Known(std::string(p.State.Value()));
  m.Regions = Strings(p.Regions, diags);
  m.Tags = common::TagsToModel(p.Tags ? p.Tags : std::optional<gen::Tags>(gen::Tags::Empty()), diags);
  m.CreatedAt = types::StringValue::Known(common::stateTime(p.CreatedAt));
  m.UpdatedAt = types::StringValue::Known(common::stateTime(p.UpdatedAt));
  m.CreatedBy = types::StringValue::Known(p.CreatedBy);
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
