// The waits of velmora_db_instance.
#include <string>

#include "api/gen/database.api.gen.h"
#include "base/text.h"
#include "internal/resources/db/instance.h"
#include "internal/resources/db/util.h"
#include "internal/velmoraclient/replay.h"

namespace db {

namespace {

bool holds(const gen::DBInstance& r, instanceWaitFor wanted) {
  const std::string& status = r.Status.value;
  switch (wanted) {
    case instanceWaitFor::kAvailable:
      return status == "available";
    case instanceWaitFor::kSettled:
      return (status == "available" || status == "storage-full") && !hasPending(r);
    case instanceWaitFor::kGone:
      return false;
  }
  return false;
}

}  // namespace

instanceWaitResult waitInstance(const base::Context& ctx, const common::clientAPI& client,
                                const velmoraclient::WaitClock& clock, const std::string& project,
                                const std::string& id, std::chrono::seconds timeout, instanceWaitFor wanted) {
  instanceWaitResult out;
  const auto deadline = clock.Now() + timeout;
  for (;;) {
    auto answer = client.database->GetDBInstanceWithResponse(ctx, project, id);
    if (!answer) {
      out.error = answer.error();
      return out;
    }
    if (answer->StatusCode() == 404) {
      out.gone = true;
      out.error = base::Error("the instance is gone");
      return out;
    }
    if (!answer->JSON200) {
      out.error = client.HTTPError(answer->StatusCode(), answer->Body);
      return out;
    }
    out.last = *answer->JSON200;
    const gen::DBInstance& r = *out.last;
    if (holds(r, wanted)) return out;
    const std::string reason = r.StatusReason.value_or("");
    // On its way out, it never becomes what the wait is for: say so now
    // rather than at the deadline.
    if (wanted != instanceWaitFor::kGone && velmoraclient::IsGoneState(r.Status.value)) {
      out.gone = true;
      out.error = base::Error("the instance is " + r.Status.value);
      return out;
    }
    if (r.Status.value == "failed") {
      out.error = base::Error("the instance failed" + (reason.empty() ? std::string() : ": " + reason));
      return out;
    }
    if (clock.Now() > deadline) {
      out.error = base::Error("the instance is still " + r.Status.value + " after " +
                              base::FormatDuration(timeout) + (reason.empty() ? "" : " (" + reason + ")") +
                              "; it goes on without Terraform — apply again to pick it up");
      return out;
    }
    if (auto slept = clock.SleepFor(ctx, kPollInterval); !slept) {
      out.error = slept.error();
      return out;
    }
  }
}

}  // namespace db
