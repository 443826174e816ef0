#include "internal/resources/db/snapshot.h"

#include <string>
#include <utility>

#include "api/gen/database.api.gen.h"
#include "base/text.h"
#include "internal/resources/common/waited_delete.h"
#include "internal/resources/db/util.h"
#include "internal/resources/db/wait.h"
#include "internal/velmoraclient/idempotency.h"

namespace db {

snapshotWaitResult waitSnapshot(const base::Context& ctx, const common::clientAPI& client,
                                const velmoraclient::WaitClock& clock, const std::string& project,
                                const std::string& id, std::chrono::seconds timeout) {
  return waitFor(
      ctx, client, clock, timeout, "the snapshot is gone",
      [&] { return client.database->DescribeDBSnapshotWithResponse(ctx, project, id); },
      [](const gen::DBSnapshot& s, snapshotWaitResult& out) {
        const std::string& status = s.Status.value;
        if (status == "failed") {
          out.error = base::Error("the snapshot failed" + (s.StatusReason ? ": " + *s.StatusReason : std::string()));
          return true;
        }
        if (status == "available") return true;
        if (velmoraclient::IsGoneState(status)) {
          out.gone = true;
          out.error = base::Error("the snapshot is " + status);
          return true;
        }
        return false;
      },
      [timeout](const gen::DBSnapshot& s) {
        return "the snapshot is still " + s.Status.value + " after " + base::FormatDuration(timeout) +
               "; apply again to pick it up";
      });
}

void waitSnapshotDeleted(const base::Context& ctx, const common::clientAPI& client,
                         const velmoraclient::WaitClock& clock, const std::string& project, const std::string& id,
                         tf::diag::Diagnostics& diags) {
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
