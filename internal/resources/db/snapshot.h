// velmora_db_snapshot: a manual snapshot of a database instance, taken
// asynchronously and waited out; tags are set at creation only. The
// constructor is in db.h; these are the steps tests look at one by one.
#ifndef VELMORA_INTERNAL_RESOURCES_DB_SNAPSHOT_H_
#define VELMORA_INTERNAL_RESOURCES_DB_SNAPSHOT_H_

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "api/gen/database.gen.h"
#include "base/context.h"
#include "base/error.h"
#include "codegen/generated/resource_db_snapshot.h"
#include "framework/diag/diagnostics.h"
#include "framework/resource/resource.h"
#include "internal/resources/common/client_api.h"
#include "internal/resources/db/wait.h"
#include "internal/velmoraclient/wait_clock.h"

namespace db {

using snapshotWaitResult = waitResult<gen::DBSnapshot>;

// Reads the snapshot at once, then every kPollInterval of `clock`, until it
// is "available" (no error), "failed", gone, or `timeout` passed.
snapshotWaitResult waitSnapshot(const base::Context& ctx, const common::clientAPI& client,
                                const velmoraclient::WaitClock& clock, const std::string& project,
                                const std::string& id, std::chrono::seconds timeout);

// After an accepted delete: pauses, then reads, until the snapshot answers
// 404 or the delete wait passed (an error). A cancellation during a pause
// ends it without a diagnostic: the platform accepted the delete.
void waitSnapshotDeleted(const base::Context& ctx, const common::clientAPI& client,
                         const velmoraclient::WaitClock& clock,
                         const std::string& project, const std::string& id, tf::diag::Diagnostics& diags);

std::unique_ptr<tf::resource::Resource> newSnapshotResource(std::shared_ptr<const common::clientAPI> client,
                                                            const velmoraclient::WaitClock& clock);

}  // namespace db

#endif  // VELMORA_INTERNAL_RESOURCES_DB_SNAPSHOT_H_
