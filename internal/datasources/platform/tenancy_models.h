// The copies of the platform's answers that the organization and project
// data sources make beyond their generated ones (the rest of the data
// sources is generated from codegen/data_sources).
#ifndef VELMORA_INTERNAL_DATASOURCES_PLATFORM_TENANCY_MODELS_H_
#define VELMORA_INTERNAL_DATASOURCES_PLATFORM_TENANCY_MODELS_H_

#include "api/gen/tenancy.gen.h"
#include "codegen/generated/data_source_organization.h"
#include "codegen/generated/data_source_project.h"
#include "framework/diag/diagnostics.h"

namespace platform {

using orgModel = data_source_organization::OrganizationModel;
using projectModel = data_source_project::ProjectModel;

// The models of the answers: an absent description is null, an empty one
// ""; regions the answer never set are null; a project without tags has an
// empty map; times are RFC 3339 with whole seconds.
orgModel orgFromAPI(const gen::Organization& org, tf::diag::Diagnostics& diags);
projectModel projectFromAPI(const gen::Project& project, tf::diag::Diagnostics& diags);

}  // namespace platform

#endif  // VELMORA_INTERNAL_DATASOURCES_PLATFORM_TENANCY_MODELS_H_
