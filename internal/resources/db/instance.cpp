#include "internal/resources/db/instance.h"

#include <string>
#include <utility>

#include "base/error.h"
#include "base/text.h"
#include "internal/resources/common/waited_delete.h"
#include "internal/resources/db/util.h"
#include "internal/velmoraclient/replay.h"

namespace db {

namespace {

enum class instanceUntil { kAvailable, kSettled, kGone };

// The instance's reason between `open` and `close`; "" when it has none.
std::string reasonOf(const gen::DBInstance& r, const char* open, const char* close) {
  return r.StatusReason && !r.StatusReason->empty() ? open + *r.StatusReason + close : std::string();
}

instanceWaitResult waitInstance(const base::Context& ctx, const common::clientAPI& client,
                                const velmoraclient::WaitClock& clock, const std::string& projectId,
                                const std::string& id, std::chrono::seconds timeout, instanceUntil until) {
  return waitFor(
      ctx, client, clock, timeout, "the instance is gone",
      [&] { return client.database->GetDBInstanceWithResponse(ctx, projectId, id); },
      [&](const gen::DBInstance& r, instanceWaitResult& out) {
        const std::string& status = r.Status.value;
        if (until != instanceUntil::kGone) {
          const bool done = status == "available" || (until == instanceUntil::kSettled && status == "storage-full");
          if (done && (until == instanceUntil::kAvailable || !hasPending(r))) return true;
          if (velmoraclient::IsGoneState(status)) {
            out.gone = true;
            out.error = base::Error("the instance is " + status);
            return true;
          }
        }
        if (status == "failed") {
          out.error = base::Error("the instance failed" + reasonOf(r, ": ", ""));
          return true;
        }
        return false;
      },
      [&](const gen::DBInstance& r) {
        return "the instance is still " + r.Status.value + " after " + base::FormatDuration(timeout) +
               reasonOf(r, " (", ")") + "; it goes on without Terraform — apply again to pick it up";
      });
}

}  // namespace

instanceWaitResult waitInstanceAvailable(const base::Context& ctx, const common::clientAPI& client,
                                         const velmoraclient::WaitClock& clock, const std::string& projectId,
                                         const std::string& id, std::chrono::seconds timeout) {
  return waitInstance(ctx, client, clock, projectId, id, timeout, instanceUntil::kAvailable);
}

instanceWaitResult waitInstanceSettled(const base::Context& ctx, const common::clientAPI& client,
                                       const velmoraclient::WaitClock& clock, const std::string& projectId,
                                       const std::string& id, std::chrono::seconds timeout) {
  return waitInstance(ctx, client, clock, projectId, id, timeout, instanceUntil::kSettled);
}

instanceWaitResult waitInstanceGone(const base::Context& ctx, const common::clientAPI& client,
                                    const velmoraclient::WaitClock& clock, const std::string& projectId,
                                    const std::string& id, std::chrono::seconds timeout) {
  return waitInstance(ctx, client, clock, projectId, id, timeout, instanceUntil::kGone);
}

base::Result<gen::DeleteDBInstanceResponse> deleteInstance(const common::frameTools& t, const base::Context& ctx,
                                                           const instanceModel& model) {
  gen::DeleteDBInstanceParams params;
  if (isTrue(model.SkipFinalSnapshot)) {
    params.SkipFinalSnapshot = true;
  } else if (tf::types::Known(model.FinalSnapshotIdentifier)) {
    params.FinalSnapshotName = model.FinalSnapshotIdentifier.ValueString();
  }
  const std::string project = model.ProjectId.ValueString(), id = model.Id.ValueString();
  return common::WaitedDelete(t.client.database->DeleteDBInstanceWithResponse(ctx, project, id, &params),
                              common::Accepted, [&] {
                                const auto waited = waitInstanceGone(ctx, t.client, t.clock, project, id, kDeleteTimeout);
                                // The 404 this wait ends with is what the delete waits for.
                                if (waited.gone || !waited.error) return base::Status();
                                return base::Status(std::unexpected(*waited.error));
                              });
}

std::optional<common::deleteRefusal> refusedInstanceDelete(const instanceModel& model, int status) {
  if (status != 409 || !tf::types::Known(model.DeletionProtection) || !model.DeletionProtection.ValueBool()) {
    return std::nullopt;
  }
  return common::deleteRefusal{
      "Delete db instance", "", true, " — the instance has deletion_protection on; set it to false and apply first"};
}

}  // namespace db
