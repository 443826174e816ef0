#include "internal/resources/db/instance.h"

#include <string>
#include <utility>

#include "codegen/generated/resource_db_instance_api.h"
#include "internal/resources/common/waited_delete.h"
#include "internal/resources/db/util.h"

namespace db {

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
                                const auto waited =
                                    resource_db_instance::WaitGone(ctx, t.client, t.clock, project, id, kDeleteTimeout);
                                // The 404 this wait ends with is what the delete waits for.
                                if (waited.gone || !waited.error) return base::Status();
                                return base::Status(std::unexpected(*waited.error));
                              });
}

}  // namespace db
