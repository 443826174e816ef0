/*
 * Fetches the database engine versions in one call, setting the engine parameter when the
 * configuration knows an engine and otherwise leaving it unset.
 */
#include "internal/datasources/db/engine_versions.h"

#include "api/gen/database.api.gen.h"

namespace db {

base::Result<gen::ListDBEngineVersionsResponse> listEngineVersions(
    const common::clientAPI& c, const base::Context& ctx,
    const data_source_db_engine_versions::DbEngineVersionsModel& config) {
  gen::ListDBEngineVersionsParams params;
  if (tf::types::Known(config.Engine)) params.Engine.emplace(config.Engine.ValueString());
  return c.database->ListDBEngineVersionsWithResponse(ctx, &params);
}

}  // namespace db
