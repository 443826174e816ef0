#include "internal/resources/db/instance.h"

#include "internal/resources/db/util.h"

namespace db {

gen::DeleteDBInstanceParams instanceDeleteParams(const instanceModel& model) {
  gen::DeleteDBInstanceParams params;
  if (isTrue(model.SkipFinalSnapshot)) {
    params.SkipFinalSnapshot = true;
  } else if (tf::types::Known(model.FinalSnapshotIdentifier)) {
    params.FinalSnapshotName = model.FinalSnapshotIdentifier.ValueString();
  }
  return params;
}

}  // namespace db
