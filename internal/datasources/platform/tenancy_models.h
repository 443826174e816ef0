// The models of the tenancy data sources and their copies of the
// platform's answers (the rest of the data sources is generated from
// codegen/data_sources).
#ifndef VELMORA_INTERNAL_DATASOURCES_PLATFORM_TENANCY_MODELS_H_
#define VELMORA_INTERNAL_DATASOURCES_PLATFORM_TENANCY_MODELS_H_

#include <optional>
#include <tuple>
#include <vector>

#include "api/gen/tenancy.gen.h"
#include "codegen/generated/data_source_organization.h"
#include "codegen/generated/data_source_project.h"
#include "framework/diag/diagnostics.h"
#include "framework/types/collection.h"
#include "framework/types/primitive.h"
#include "framework/types/reflect.h"

namespace platform {

using orgModel = data_source_organization::OrganizationModel;
using projectModel = data_source_project::ProjectModel;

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
  tf::types::StringValue ProjectId;
  std::optional<std::vector<projectQuotaModel>> Quotas;

  static constexpr auto kFields = std::tuple{
      tf::types::Field{"project_id", &projectQuotasModel::ProjectId},
      tf::types::Field{"quotas", &projectQuotasModel::Quotas}};
};

// The models of the answers: an absent description is null, an empty one
// ""; regions the answer never set are null; a project without tags has an
// empty map; times are RFC 3339 with whole seconds.
orgModel orgFromAPI(const gen::Organization& org, tf::diag::Diagnostics& diags);
projectModel projectFromAPI(const gen::Project& project, tf::diag::Diagnostics& diags);
// One element per item in the answer's order; none: null.
std::optional<std::vector<projectQuotaModel>> quotasFromAPI(const gen::ProjectQuotaList& list);
// velmora_project_quotas' state: the configuration with the answer's quotas.
projectQuotasModel projectQuotasFromAPI(const gen::ProjectQuotaList& list, const projectQuotasModel& config,
                                        tf::diag::Diagnostics& diags);

}  // namespace platform

#endif  // VELMORA_INTERNAL_DATASOURCES_PLATFORM_TENANCY_MODELS_H_
