// The models of the tenancy data sources and their copies of the
// platform's answers.
#ifndef VELMORA_INTERNAL_DATASOURCES_PLATFORM_TENANCY_MODELS_H_
#define VELMORA_INTERNAL_DATASOURCES_PLATFORM_TENANCY_MODELS_H_

#include <optional>
#include <tuple>
#include <vector>

#include "api/gen/tenancy.gen.h"
#include "framework/diag/diagnostics.h"
#include "framework/types/collection.h"
#include "framework/types/primitive.h"
#include "framework/types/reflect.h"

namespace platform {

// What an organization and a project both are.
struct tenancyModel {
  tf::types::StringValue ID;
  tf::types::StringValue Name;
  tf::types::StringValue DisplayName;
  tf::types::StringValue Description;
  tf::types::StringValue OwnerUserID;
  tf::types::StringValue State;
  tf::types::ListValue Regions = tf::types::ListValue::Null(tf::types::StringType());
  tf::types::StringValue CreatedAt;
  tf::types::StringValue UpdatedAt;
  tf::types::StringValue CreatedBy;

  static constexpr auto kTenancyFields = std::tuple{
      tf::types::Field{"id", &tenancyModel::ID},
      tf::types::Field{"name", &tenancyModel::Name},
      tf::types::Field{"display_name", &tenancyModel::DisplayName},
      tf::types::Field{"description", &tenancyModel::Description},
      tf::types::Field{"owner_user_id", &tenancyModel::OwnerUserID},
      tf::types::Field{"state", &tenancyModel::State},
      tf::types::Field{"regions", &tenancyModel::Regions},
      tf::types::Field{"created_at", &tenancyModel::CreatedAt},
      tf::types::Field{"updated_at", &tenancyModel::UpdatedAt},
      tf::types::Field{"created_by", &tenancyModel::CreatedBy}};
};

struct orgModel : tenancyModel {
  static constexpr auto kFields = kTenancyFields;
};

struct projectModel : tenancyModel {
  tf::types::StringValue OrganizationID;
  tf::types::MapValue Tags = tf::types::MapValue::Null(tf::types::StringType());

  static constexpr auto kFields =
      std::tuple_cat(kTenancyFields, std::tuple{tf::types::Field{"organization_id", &projectModel::OrganizationID},
                                                tf::types::Field{"tags", &projectModel::Tags}});
};

struct projectQuotaModel {
  tf::types::StringValue Dimension;
  tf::types::StringValue Service;
  tf::types::StringValue Unit;
  tf::types::Int64Value Limit;
  tf::types::StringValue Source;
  tf::types::Int64Value Usage;

  static constexpr auto kFields = std::tuple{
      tf::types::Field{"dimension", &projectQuotaModel::Dimension},
      tf::types::Field{"service", &projectQuotaModel::Service},
      tf::types::Field{"unit", &projectQuotaModel::Unit},
      tf::types::Field{"limit", &projectQuotaModel::Limit},
      tf::types::Field{"source", &projectQuotaModel::Source},
      tf::types::Field{"usage", &projectQuotaModel::Usage}};
};

struct projectQuotasModel {
  tf::types::StringValue ProjectID;
  std::optional<std::vector<projectQuotaModel>> Quotas;

  static constexpr auto kFields = std::tuple{
      tf::types::Field{"project_id", &projectQuotasModel::ProjectID},
      tf::types::Field{"quotas", &projectQuotasModel::Quotas}};
};

// The models of the answers: an absent description is null, an empty one
// ""; regions the answer never set are null; a project without tags has an
// empty map; times are RFC 3339 with whole seconds.
orgModel orgFromAPI(const gen::Organization& org, tf::diag::Diagnostics& diags);
projectModel projectFromAPI(const gen::Project& project, tf::diag::Diagnostics& diags);
// One element per item in the answer's order; none: null.
std::optional<std::vector<projectQuotaModel>> quotasFromAPI(const gen::ProjectQuotaList& list);

}  // namespace platform

#endif  // VELMORA_INTERNAL_DATASOURCES_PLATFORM_TENANCY_MODELS_H_
