/*
 * Polls a database snapshot until it is ready or until it is gone. Both waits look it up with the
 * same describe call but read a missing snapshot in opposite ways: waitSnapshot reports it as an
 * error, while for waitSnapshotDeleted it is the goal. The first hands its outcome back as a
 * result, the second adds to the caller's diagnostics.
 */
#include "internal/resources/db/snapshot.h"

#include "api/gen/database.api.gen.h"
#include "base/text.h"
#include "internal/resources/common/waited_delete.h"
#include "internal/resources/db/util.h"
#include "internal/velmoraclient/replay.h"

namespace db {

snapshotWaitResult waitSnapshot(const base::Context& ctx, const common::clientAPI& client,
                                const velmoraclient::WaitClock& clock, const std::string& projectId,
                                const std::string& id, std::chrono::seconds timeout) {
  return waitFor(
      ctx, client, clock, timeout, "the snapshot is gone",
      [&] { return client.database->DescribeDBSnapshotWithResponse(ctx, projectId, id); },
      [&](const gen::DBSnapshot& r, snapshotWaitResult& out) {
        const std::string& status = r.Status.value;
        // Ends the wait with no error set, which is what marks success.
        if (status == "available") return true;
        if (velmoraclient::IsGoneState(status)) {
          // Lets a caller tell a snapshot on its way out from one that failed; both carry an
          // error.
          out.gone = true;
          out.error = base::Error("the snapshot is " + status);
          return true;
        }
        if (status == "failed") {
          out.error = base::Error("the snapshot failed" + (r.StatusReason ? ": " + *r.StatusReason : std::string()));
          return true;
        }
        // Any other status means the snapshot is still in progress, so the polling goes on until
        // the timeout.
        return false;
      },
      [&](const gen::DBSnapshot& r) {
        return "the snapshot is still " + r.Status.value + " after " + base::FormatDuration(timeout) +
               "; apply again to pick it up";
      });
}

void waitSnapshotDeleted(const base::Context& ctx, const common::clientAPI& client,
                         const velmoraclient::WaitClock& clock, const std::string& project, const std::string& id,
                         tf::diag::Diagnostics& diags) {
  // The statuses that end waitSnapshot are not looked at here, since a snapshot that still answers
  // is not yet deleted.
  const base::Status gone = common::WaitNotFound(
      ctx, clock,
      {.interval = kPollInterval, .timeout = kDeleteTimeout, .pause_first = true,
       .late = "the snapshot is still being deleted after " + base::FormatDuration(kDeleteTimeout) +
               "; it will finish on its own"},
      [&](const base::Context& c) { return client.database->DescribeDBSnapshotWithResponse(c, project, id); },
      common::kNoTerminalState);
  if (!gone) diags.AddError("Delete db snapshot", gone.error().Text());
}

}  // namespace db
