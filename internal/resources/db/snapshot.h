// velmora_db_snapshot: a manual snapshot of a database instance, taken
// asynchronously and waited out; tags are set at creation only. The
// resource is its description's (resource_db_snapshot::NewResource), its
// create's wait (waitSnapshot); waitSnapshotDeleted is the delete's wait,
// for a caller that sent the delete itself.
#ifndef VELMORA_INTERNAL_RESOURCES_DB_SNAPSHOT_H_
#define VELMORA_INTERNAL_RESOURCES_DB_SNAPSHOT_H_

#include <chrono>
#include <string>

#include "api/gen/database.gen.h"
#include "base/context.h"
#include "framework/diag/diagnostics.h"
#include "internal/resources/common/client_api.h"
#include "internal/resources/db/wait.h"
#include "internal/velmoraclient/wait_clock.h"

namespace db {

// What the snapshot's create waits for: one read at once, then one every
// kPollInterval, until it is "available", "failed" (with its reason), on
// its way out, 404 ("the snapshot is gone"), or `timeout` passed.
using snapshotWaitResult = waitResult<gen::DBSnapshot>;

snapshotWaitResult waitSnapshot(const base::Context& ctx, const common::clientAPI& client,
                                const velmoraclient::WaitClock& clock, const std::string& projectId,
                                const std::string& id, std::chrono::seconds timeout);

// The delete's wait, as the description's delete waits: a pause of
// kPollInterval before each read of the snapshot, until it reads 404, for
// at most kDeleteTimeout; its error is added under "Delete db snapshot".
void waitSnapshotDeleted(const base::Context& ctx, const common::clientAPI& client,
                         const velmoraclient::WaitClock& clock, const std::string& project, const std::string& id,
                         tf::diag::Diagnostics& diags);

}  // namespace db

#endif  // VELMORA_INTERNAL_RESOURCES_DB_SNAPSHOT_H_
