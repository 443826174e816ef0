/*
 * Reads a subnet group for the generated resource: the model's project and name become the
 * request, and the client's answer or error goes back unchanged, its status left to the caller.
 */
#include "internal/resources/db/subnet_group.h"

#include "api/gen/database.api.gen.h"
#include "internal/resources/common/client_api.h"
#include "internal/resources/db/util.h"

namespace db {

base::Result<gen::GetDBSubnetGroupResponse> getSubnetGroup(const common::frameTools& t, const base::Context& ctx,
                                                           const resource_db_subnet_group::DbSubnetGroupModel& m) {
  const auto [project, name] = projectAndID(m.ProjectId, m.Name);
  return t.client.database->GetDBSubnetGroupWithResponse(ctx, project, name);
}

}  // namespace db
