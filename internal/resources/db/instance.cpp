#include "internal/resources/db/instance.h"

#include <memory>
#include <string>
#include <utility>

#include "api/gen/database.api.gen.h"
#include "internal/projectscope/projectscope.h"
#include "internal/resources/common/keep_prior_plan.h"
#include "internal/resources/common/model_values.h"
#include "internal/resources/common/prior_values.h"
#include "internal/resources/db/db.h"
#include "internal/resources/db/util.h"
#include "internal/velmoraclient/idempotency.h"
#include "internal/velmoraclient/provider_data.h"

namespace db {

namespace resource = tf::resource;
namespace types = tf::types;
using tf::tftypes::AttributePath;

namespace {

class instanceResource final : public resource::Resource,
                               public resource::ResourceWithImportState,
                               public resource::ResourceWithModifyPlan {
 public:
  instanceResource(std::shared_ptr<const common::clientAPI> client, const velmoraclient::WaitClock& clock)
      : client_(std::move(client)), clock_(&clock) {}

  void Metadata(const base::Context&, const resource::MetadataRequest& req,
                resource::MetadataResponse& resp) override {
    resp.type_name = req.provider_type_name + "_db_instance";
  }

  void Schema(const base::Context& ctx, const resource::SchemaRequest&, resource::SchemaResponse& resp) override {
    resp.schema = instanceSchema(ctx);
  }

  void Configure(const base::Context&, const resource::ConfigureRequest& req,
                 resource::ConfigureResponse& resp) override {
    common::ConfigureClient(req, resp, client_);
    logger_ = req.logger;
  }

  void ModifyPlan(const base::Context& ctx, const resource::ModifyPlanRequest& req,
                  resource::ModifyPlanResponse& resp) override {
    modifyInstancePlan(ctx, req, resp);
    if (!resp.diagnostics.HasError()) common::keepPriorWhenInputsUnchanged(req, resp);
  }

  void Create(const base::Context& ctx, const resource::CreateRequest& req, resource::CreateResponse& resp) override {
    createInstance(ctx, client_, *clock_, logger_, req, resp);
  }

  void Read(const base::Context& ctx, const resource::ReadRequest& req, resource::ReadResponse& resp) override {
    instanceModel model;
    resp.diagnostics.Append(req.state.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client_, resp.diagnostics)) return;
    std::string project = velmoraclient::StringOrEmpty(model.ProjectId);
    std::string id = velmoraclient::StringOrEmpty(model.Id);
    if (auto parts = splitImportID(id, 2)) {
      project = (*parts)[0];
      id = (*parts)[1];
      model.ProjectId = types::StringValue::Known(project);
    }
    auto answer = client_->database->GetDBInstanceWithResponse(ctx, project, id);
    if (!answer) {
      resp.diagnostics.AddError("Read db instance", answer.error().Text());
      return;
    }
    if (answer->StatusCode() == 404 || (answer->JSON200 && answer->JSON200->Status.value == "deleting")) {
      resp.state.RemoveResource();
      return;
    }
    if (!answer->JSON200) {
      resp.diagnostics.AddError("Read db instance", client_->HTTPError(answer->StatusCode(), answer->Body).Text());
      return;
    }
    syncInstance(ctx, model, *answer->JSON200, resp.diagnostics);
    if (resp.diagnostics.HasError()) return;
    resp.diagnostics.Append(resp.state.Set(model));
  }

  void Update(const base::Context& ctx, const resource::UpdateRequest& req, resource::UpdateResponse& resp) override {
    updateInstance(ctx, client_, *clock_, req, resp);
  }

  void Delete(const base::Context& ctx, const resource::DeleteRequest& req, resource::DeleteResponse& resp) override {
    instanceModel model;
    resp.diagnostics.Append(req.state.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client_, resp.diagnostics)) return;
    gen::DeleteDBInstanceParams params;
    if (!model.SkipFinalSnapshot.IsNull() && !model.SkipFinalSnapshot.IsUnknown() &&
        model.SkipFinalSnapshot.ValueBool()) {
      params.SkipFinalSnapshot = true;
    } else if (known(model.FinalSnapshotIdentifier)) {
      params.FinalSnapshotName = model.FinalSnapshotIdentifier.ValueString();
    }
    const std::string project = velmoraclient::StringOrEmpty(model.ProjectId);
    const std::string id = velmoraclient::StringOrEmpty(model.Id);
    auto answer = client_->database->DeleteDBInstanceWithResponse(ctx, project, id, &params);
    if (!answer) {
      resp.diagnostics.AddError("Delete db instance", answer.error().Text());
      return;
    }
    const int status = answer->StatusCode();
    if (status == 404) return;
    if (status == 202) {
      instanceWaitResult waited =
          waitInstance(ctx, *client_, *clock_, project, id, kDeleteTimeout, instanceWaitFor::kGone);
      if (waited.error && waited.error->Text() != "the instance is gone") {
        resp.diagnostics.AddError("Delete db instance", waited.error->Text());
      }
      return;
    }
    std::string text = client_->HTTPError(status, answer->Body).Text();
    const bool protected_ = !model.DeletionProtection.IsNull() && !model.DeletionProtection.IsUnknown() &&
                            model.DeletionProtection.ValueBool();
    if (status == 409 && protected_) {
      text += " — the instance has deletion_protection on; set it to false and apply first";
    }
    resp.diagnostics.AddError("Delete db instance", text);
  }

  void ImportState(const base::Context&, const resource::ImportStateRequest& req,
                   resource::ImportStateResponse& resp) override {
    resp.diagnostics.Append(
        resp.state.SetAttribute(AttributePath().WithAttributeName("id"), types::StringValue::Known(req.id)));
  }

 private:
  std::shared_ptr<const common::clientAPI> client_;
  const velmoraclient::WaitClock* clock_;
  const tf::log::Logger* logger_ = nullptr;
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
