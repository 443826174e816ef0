#include "internal/resources/db/instance.h"

#include <memory>
#include <string>
#include <utility>

#include "api/gen/database.api.gen.h"
#include "codegen/generated/resource_db_instance_api.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/resources/db/accepted_create.h"
#include "internal/resources/db/db.h"
#include "internal/resources/db/util.h"
#include "internal/velmoraclient/idempotency.h"
#include "internal/velmoraclient/provider_data.h"

namespace db {

namespace resource = tf::resource;

namespace {

struct instanceShape : resource_db_instance::Frame {
  static constexpr auto PlanRules = modifyInstancePlan;
  static constexpr bool kKeepPriorWhenInputsUnchanged = true;

  static constexpr auto Sync = syncInstance;
  static constexpr auto ReadsGone = readsDeleting;

  static constexpr auto SyncCreated = syncAccepted<syncInstance>;
};

class instanceResource final : public common::resourceFrame<instanceShape> {
 public:
  using resourceFrame::resourceFrame;

  void Update(const base::Context& ctx, const resource::UpdateRequest& req, resource::UpdateResponse& resp) override {
    updateInstance(ctx, client, *clock_, req, resp);
  }
};

}  // namespace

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

std::unique_ptr<resource::Resource> newInstanceResource(std::shared_ptr<const common::clientAPI> client,
                                                        const velmoraclient::WaitClock& clock) {
  return std::make_unique<instanceResource>(std::move(client), clock);
}

std::unique_ptr<resource::Resource> NewInstanceResource() {
  return newInstanceResource(nullptr, velmoraclient::SystemWaitClock());
}

}  // namespace db
