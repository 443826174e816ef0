#include "internal/resources/db/instance.h"

#include <memory>
#include <string>
#include <utility>

#include "api/gen/database.api.gen.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/resources/db/db.h"
#include "internal/resources/db/read_unless_deleting.h"
#include "internal/resources/db/util.h"
#include "internal/velmoraclient/idempotency.h"
#include "internal/velmoraclient/provider_data.h"

namespace db {

namespace resource = tf::resource;

namespace {

struct instanceShape {
  using Model = instanceModel;
  static constexpr const char* kTypeSuffix = "_db_instance";
  static constexpr auto Schema = instanceSchema;
  static constexpr std::string_view kImportAttribute = "id";
  static constexpr auto PlanRules = modifyInstancePlan;
  static constexpr bool kKeepPriorWhenInputsUnchanged = true;
};

class instanceResource final : public common::resourceFrame<instanceShape> {
 public:
  using resourceFrame::resourceFrame;

  void Create(const base::Context& ctx, const resource::CreateRequest& req, resource::CreateResponse& resp) override {
    createInstance(ctx, client, *clock_, logger_, req, resp);
  }

  void Read(const base::Context& ctx, const resource::ReadRequest& req, resource::ReadResponse& resp) override {
    readUnlessDeleting<instanceModel>(ctx, req, resp, client, "Read db instance", syncInstance,
                                      [&](const std::string& project, const std::string& id) {
                                        return client->database->GetDBInstanceWithResponse(ctx, project, id);
                                      });
  }

  void Update(const base::Context& ctx, const resource::UpdateRequest& req, resource::UpdateResponse& resp) override {
    updateInstance(ctx, client, *clock_, req, resp);
  }

  void Delete(const base::Context& ctx, const resource::DeleteRequest& req, resource::DeleteResponse& resp) override {
    instanceModel model;
    resp.diagnostics.Append(req.state.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    gen::DeleteDBInstanceParams params;
    if (!model.SkipFinalSnapshot.IsNull() && !model.SkipFinalSnapshot.IsUnknown() &&
        model.SkipFinalSnapshot.ValueBool()) {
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
    const bool protected_ = !model.DeletionProtection.IsNull() && !model.DeletionProtection.IsUnknown() &&
                            model.DeletionProtection.ValueBool();
    if (status == 409 && protected_) {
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
