#include "internal/resources/db/snapshot.h"

#include "api/gen/database.api.gen.h"
#include "base/text.h"
#include "internal/resources/common/waited_delete.h"
#include "internal/resources/db/util.h"

namespace db {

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
