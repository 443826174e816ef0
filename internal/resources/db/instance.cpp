#include "internal/resources/db/instance.h"

#include <string>

#include "internal/resources/db/util.h"

namespace db {

gen::DeleteDBInstanceParams instanceDeleteParams(const instanceModel& model) {
  gen::DeleteDBInstanceParams params;
  if (isTrue(model.SkipFinalSnapshot)) {
    params.SkipFinalSnapshot = true;
  } else if (known(model.FinalSnapshotIdentifier)) {
    params.FinalSnapshotName = model.FinalSnapshotIdentifier.ValueString();
  }
  return params;
}

base::Status waitInstanceGone(const base::Context& ctx, const common::clientAPI& client,
                              const velmoraclient::WaitClock& clock, const std::string& project,
                              const std::string& id) {
  instanceWaitResult waited = waitInstance(ctx, client, clock, project, id, kDeleteTimeout, instanceWaitFor::kGone);
  // The 404 this wait ends with is what the delete waits for.
  if (waited.error && waited.error->Text() != "the instance is gone") return std::unexpected(*waited.error);
  return {};
}

}  // namespace db
