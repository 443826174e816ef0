// velmora_db_snapshot: a manual snapshot of a database instance, taken
// asynchronously and waited out; tags are set at creation only. The
// resource is its description's (resource_db_snapshot::NewResource), its
// create's wait and its delete's too (resource_db_snapshot::WaitSnapshot and
// WaitSnapshotDeleted, for a caller that sent the delete itself).
#ifndef VELMORA_INTERNAL_RESOURCES_DB_SNAPSHOT_H_
#define VELMORA_INTERNAL_RESOURCES_DB_SNAPSHOT_H_

#include "api/gen/database.gen.h"
#include "internal/resources/db/wait.h"

namespace db {

// What the snapshot's create waits for (its description's WaitSnapshot:
// "available", or "failed", gone, or its time passed).
using snapshotWaitResult = waitResult<gen::DBSnapshot>;

}  // namespace db

#endif  // VELMORA_INTERNAL_RESOURCES_DB_SNAPSHOT_H_
