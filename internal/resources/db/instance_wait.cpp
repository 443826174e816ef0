// The waits of velmora_db_instance.
#include <string>

#include "api/gen/database.api.gen.h"
#include "base/text.h"
#include "internal/resources/db/instance.h"
#include "internal/resources/db/util.h"
#include "internal/resources/db/wait.h"
#include "internal/velmoraclient/replay.h"

namespace db {

namespace {

// Judges only the status and pending changes in the record it is given; kinds of failure are left
// to waitInstance. With status "available" and a change still pending, kAvailable is met while
// kSettled goes on waiting.
bool holds(const gen::DBInstance& r, instanceWaitFor wanted) {
  const std::string& status = r.Status.value;
  switch (wanted) {
    case instanceWaitFor::kAvailable:
      return status == "available";
    case instanceWaitFor::kSettled:
      return (status == "available" || status == "storage-full") && !hasPending(r);
    case instanceWaitFor::kGone:
      // A record that can still be read never meets this wait, whatever its status, so "deleting"
      // just leads to another poll.
      return false;
  }
  return false;
}

}  // namespace

instanceWaitResult waitInstance(const base::Context& ctx, const common::clientAPI& client,
                                const velmoraclient::WaitClock& clock, const std::string& project,
                                const std::string& id, std::chrono::seconds timeout, instanceWaitFor wanted) {
  return waitFor(
      ctx, client, clock, timeout, "the instance is gone",
      [&] { return client.database->GetDBInstanceWithResponse(ctx, project, id); },
      [wanted](const gen::DBInstance& r, instanceWaitResult& out) {
        // Tested before the failure checks, so a record that meets the wait ends it with no error
        // set.
        if (holds(r, wanted)) return true;
        const std::string reason = r.StatusReason.value_or("");
        // On its way out, it never becomes what the wait is for: say so now
        // rather than at the deadline.
        if (wanted != instanceWaitFor::kGone && velmoraclient::IsGoneState(r.Status.value)) {
          // Set next to the error so that a caller can tell an instance that is going away from
          // one that failed. A kGone wait skips this branch, since there such a status is
          // progress.
          out.gone = true;
          out.error = base::Error("the instance is " + r.Status.value);
          return true;
        }
        if (r.Status.value == "failed") {
          out.error = base::Error("the instance failed" + (reason.empty() ? std::string() : ": " + reason));
          return true;
        }
        return false;
      },
      [timeout](const gen::DBInstance& r) {
        // An absent reason and an empty one read the same here, and neither leaves empty
        // parentheses in the message.
        const std::string reason = r.StatusReason.value_or("");
        return "the instance is still " + r.Status.value + " after " + base::FormatDuration(timeout) +
               (reason.empty() ? "" : " (" + reason + ")") +
               "; it goes on without Terraform — apply again to pick it up";
      });
}

}  // namespace db
