// velmora_db_engine_versions' read (the rest of it is generated from
// codegen/data_sources).
#ifndef VELMORA_INTERNAL_DATASOURCES_DB_ENGINE_VERSIONS_H_
#define VELMORA_INTERNAL_DATASOURCES_DB_ENGINE_VERSIONS_H_

#include "api/gen/database.gen.h"
#include "base/context.h"
#include "base/error.h"
#include "codegen/generated/data_source_db_engine_versions.h"
#include "internal/resources/common/client_api.h"

namespace db {

// The frame's Get: the published versions, of the configured engine alone
// while the configuration knows one, else of every engine.
base::Result<gen::ListDBEngineVersionsResponse> listEngineVersions(
    const common::clientAPI& c, const base::Context& ctx,
    const data_source_db_engine_versions::DbEngineVersionsModel& config);

}  // namespace db

#endif  // VELMORA_INTERNAL_DATASOURCES_DB_ENGINE_VERSIONS_H_
