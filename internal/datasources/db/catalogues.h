// velmora_db_engine_versions and velmora_db_instance_classes: the
// install-wide catalogues of the database service. Their units, models and
// copies of the answers are generated from codegen/data_sources; this is the
// hook of the engine versions' read.
#ifndef VELMORA_INTERNAL_DATASOURCES_DB_CATALOGUES_H_
#define VELMORA_INTERNAL_DATASOURCES_DB_CATALOGUES_H_

#include "api/gen/database.api.gen.h"
#include "api/gen/database.gen.h"
#include "base/context.h"
#include "base/error.h"
#include "codegen/generated/data_source_db_engine_versions.h"
#include "internal/resources/common/client_api.h"

namespace db {

// velmora_db_engine_versions' list call, of the configured engine alone when
// there is one.
base::Result<gen::ListDBEngineVersionsResponse> listEngineVersions(
    const common::clientAPI& c, const base::Context& ctx,
    const data_source_db_engine_versions::DbEngineVersionsModel& config);

}  // namespace db

#endif  // VELMORA_INTERNAL_DATASOURCES_DB_CATALOGUES_H_
