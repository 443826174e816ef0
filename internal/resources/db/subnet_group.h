// The step of velmora_db_subnet_group that its description names as a hook
// (codegen/db_subnet_group.yaml); the resource itself is generated.
#ifndef VELMORA_INTERNAL_RESOURCES_DB_SUBNET_GROUP_H_
#define VELMORA_INTERNAL_RESOURCES_DB_SUBNET_GROUP_H_

#include "api/gen/database.gen.h"
#include "base/context.h"
#include "base/error.h"
#include "codegen/generated/resource_db_subnet_group.h"
#include "internal/resources/common/resource_frame.h"

namespace db {

// The group's read: by the project and name the state holds, or by the
// "<project>/<name>" an import leaves in the name.
base::Result<gen::GetDBSubnetGroupResponse> getSubnetGroup(const common::frameTools& t, const base::Context& ctx,
                                                           const resource_db_subnet_group::DbSubnetGroupModel& m);

}  // namespace db

#endif  // VELMORA_INTERNAL_RESOURCES_DB_SUBNET_GROUP_H_
