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
  static constexpr auto ReadsGone = readsDeleting<gen::DBInstance>;

  static constexpr auto SyncCreated = syncAccepted<syncInstance>;
};

class instanceResource final : public common::resourceFrame<instanceShape> {
 public:
  using resourceFrame::resourceFrame;

  void Update(const base::Context& ctx, const resource::UpdateRequest& req, resource::UpdateResponse& resp) override {
    updateInstance(ctx, client, *clock_, req, resp);
  }

  void Delete(const base::Context& ctx, const resource::DeleteRequest& req, resource::DeleteResponse& resp) override {
    instanceModel model;
    resp.diagnostics.Append(req.state.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    gen::DeleteDBInstanceParams params;
    if (isTrue(model.SkipFinalSnapshot)) {
      params.SkipFinalSnapshot = true;
    } else if (known(model.FinalSnapshotIdentifier)) {
      params.FinalSnapshotName = model.FinalSnapshotIdentifier.ValueString();
    }
    const std::string project = velmoraclient::StringOrEmpty(model.ProjectId);
    const std::string id = velmoraclient::StringOrEmpty(model.Id);
    auto answer = client->database->DeleteDBInstanceWithResponse(ctx, project, id, &params);
    if (!answer) {
      resp.diagnostics.AddError("Delete db instance", answer.error().Text());
      return;
    }
    const int status = answer->StatusCode();
    if (status == 404) return;
    if (status == 202) {
      instanceWaitResult waited =
          waitInstance(ctx, *client, *clock_, project, id, kDeleteTimeout, instanceWaitFor::kGone);
      if (waited.error && waited.error->Text() != "the instance is gone") {
        resp.diagnostics.AddError("Delete db instance", waited.error->Text());
      }
      return;
    }
    std::string text = client->HTTPError(status, answer->Body).Text();
    if (status == 409 && isTrue(model.DeletionProtection)) {
      text += " — the instance has deletion_protection on; set it to false and apply first";
    }
    resp.diagnostics.AddError("Delete db instance", text);
  }
};

}  // namespace

std::unique_ptr<resource::Resource> newInstanceResource(std::shared_ptr<const common::clientAPI> client,
                                                        const velmoraclient::WaitClock& clock) {
  return std::make_unique<instanceResource>(std::move(client), clock);
}

std::unique_ptr<resource::Resource> NewInstanceResource() {
  return newInstanceResource(nullptr, velmoraclient::SystemWaitClock());
}

}  // namespace db
