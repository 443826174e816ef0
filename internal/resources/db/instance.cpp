#include "internal/resources/db/instance.h"

#include <memory>
#include <string>
#include <utility>

#include "framework/defaults/static.h"
#include "framework/planmodifier/standard.h"
#include "internal/projectscope/projectscope.h"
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

constexpr std::string_view kMarkdownDescription =
    "Manages a managed PostgreSQL instance (SPEC-068 D-DB-1): an endpoint in your VPC (`endpoint.address`), the "
    "master credential in a secret of your project (`master_user_secret.secret_arn`), daily backups and a WAL "
    "archive, and optional Multi-AZ.\n\n"
    "- Create waits until the instance is `available` (a Multi-AZ pair also clones its standby first).\n"
    "- `engine_version` may name a major (`16`) or an exact minor (`16.15`). A major is met by any minor of it: "
    "`engine_version_actual` holds the exact version that runs, and minor upgrades in the maintenance window are "
    "no drift. A minor within the running major is applied by a modify. A new major is never sent: it is the job "
    "of a `velmora_db_blue_green_deployment`; this resource warns and keeps the requested major in state, and the "
    "switchover later makes `engine_version_actual` agree.\n"
    "- Disruptive changes (`instance_class`, `multi_az`, `allocated_storage`, a parameter group with static "
    "parameters) wait for `preferred_maintenance_window` unless `apply_immediately` is set; while the platform "
    "holds them as pending modifications the state carries the requested values.\n"
    "- `master_user_password` and `publicly_accessible` are set at create only.\n"
    "- Destroy takes a final snapshot unless `skip_final_snapshot` is set, and the platform refuses it while "
    "`deletion_protection` is on.\n"
    "- Import with `<projectId>/<dbInstanceId>`.";

void addAttribute(tf::schema::Schema& s, const char* name, tf::schema::Attribute attribute) {
  s.attributes.emplace(name, std::move(attribute));
}

}  // namespace

tf::schema::Schema instanceSchema(const base::Context& ctx) {
  tf::schema::Schema s = resource_db_instance::DbInstanceResourceSchema(ctx);
  s.markdown_description = std::string(kMarkdownDescription);
  addAttribute(s, "apply_immediately",
               tf::schema::BoolAttribute({
                   .optional = true,
                   .computed = true,
                   .markdown_description = "Apply disruptive changes now (a restart, a replacement) instead of in "
                                           "the maintenance window. Not stored on the instance.",
                   .default_value = tf::defaults::StaticBool(false),
               }));
  addAttribute(s, "skip_final_snapshot",
               tf::schema::BoolAttribute({
                   .optional = true,
                   .computed = true,
                   .markdown_description = "Destroy without a final snapshot. Off, a final snapshot named "
                                           "`final_snapshot_identifier` (or the control plane's default name) is "
                                           "taken first and kept.",
                   .default_value = tf::defaults::StaticBool(false),
               }));
  addAttribute(s, "final_snapshot_identifier",
               tf::schema::StringAttribute({
                   .optional = true,
                   .markdown_description =
                       "The name of the final snapshot a destroy takes (ignored with `skip_final_snapshot`).",
               }));
  addAttribute(s, "engine_version_actual",
               tf::schema::StringAttribute({
                   .computed = true,
                   .markdown_description = "The exact engine version the instance runs (`16.15`).",
                   .plan_modifiers = {tf::planmodifier::UseStateForUnknown()},
               }));
  return s;
}

namespace {

class instanceResource final : public resource::Resource,
                               public resource::ResourceWithImportState,
                               public resource::ResourceWithModifyPlan {
 public:
  instanceResource(std::shared_ptr<const clientAPI> client, const velmoraclient::WaitClock& clock)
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
    configure(req, resp, client_);
  }

  void ModifyPlan(const base::Context& ctx, const resource::ModifyPlanRequest& req,
                  resource::ModifyPlanResponse& resp) override {
    if (req.state.Raw().IsNull() || req.plan.Raw().IsNull()) return;
    instanceModel plan, prior;
    resp.diagnostics.Append(req.plan.Get(plan));
    resp.diagnostics.Append(req.state.Get(prior));
    if (resp.diagnostics.HasError()) return;

    if (known(plan.EngineVersion) && known(prior.EngineVersion) &&
        plan.EngineVersion.ValueString() != prior.EngineVersion.ValueString()) {
      const std::string& p = plan.EngineVersion.ValueString();
      if (p.find('.') == std::string::npos && known(prior.EngineVersionActual) &&
          p == majorOf(prior.EngineVersionActual.ValueString())) {
        plan.EngineVersion = prior.EngineVersion;
      } else {
        plan.EngineVersionActual = types::StringValue::Unknown();
      }
    }

    // The update body has no field for these two: a change would be planned
    // in place and never sent.
    if (known(plan.MasterUserPassword) && known(prior.MasterUserPassword) &&
        plan.MasterUserPassword.ValueString() != prior.MasterUserPassword.ValueString()) {
      resp.diagnostics.AddAttributeError(
          AttributePath().WithAttributeName("master_user_password"), "Master password is set at create only",
          "an existing instance's master password cannot be changed by this resource; rotate it with the "
          "instance's rotate-master-credential action, or replace the instance");
    } else if (known(plan.MasterUserPassword) && prior.MasterUserPassword.IsNull()) {
      resp.diagnostics.AddAttributeWarning(
          AttributePath().WithAttributeName("master_user_password"), "Master password not sent",
          "the instance's master password was not set by this configuration (an import, or a generated "
          "password); the configured one is kept in state but not sent to the instance");
    }
    if (!plan.PubliclyAccessible.IsUnknown() && !plan.PubliclyAccessible.IsNull() &&
        !prior.PubliclyAccessible.IsNull() && plan.PubliclyAccessible.ValueBool() != prior.PubliclyAccessible.ValueBool()) {
      resp.diagnostics.AddAttributeError(
          AttributePath().WithAttributeName("publicly_accessible"), "publicly_accessible is set at create only",
          std::string("the instance was created with publicly_accessible = ") +
              (prior.PubliclyAccessible.ValueBool() ? "true" : "false") +
              "; it cannot be changed on an existing instance");
    }
    if (resp.diagnostics.HasError()) return;

    // A modify changes the status (and may move the standby): they are not
    // known before it ran.
    // Without one, Update sends nothing and keeps what the state holds, so
    // the values the framework left open are the prior ones.
    tf::diag::Diagnostics scratch;
    if (buildInstanceUpdate(ctx, plan, prior, scratch).changed) {
      plan.Status = types::StringValue::Unknown();
      plan.SecondaryAvailabilityZone = types::StringValue::Unknown();
    } else {
      instanceModel config;
      resp.diagnostics.Append(req.config.Get(config));
      if (resp.diagnostics.HasError()) return;
      const types::StringValue actual = plan.EngineVersionActual;
      common::UnknownsFromPriorUnlessConfigured(plan, prior, config);
      if (actual.IsUnknown()) plan.EngineVersionActual = prior.EngineVersionActual;
    }
    resp.diagnostics.Append(resp.plan.Set(plan));
  }

  void Create(const base::Context& ctx, const resource::CreateRequest& req, resource::CreateResponse& resp) override {
    instanceModel model;
    resp.diagnostics.Append(req.plan.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client_, resp.diagnostics)) return;
    projectscope::Fill(&model.ProjectId, client_->DefaultProject(), resp.diagnostics);
    if (resp.diagnostics.HasError()) return;
    gen::DBInstanceCreateRequest body = buildInstanceCreateBody(ctx, model, resp.diagnostics);
    if (resp.diagnostics.HasError()) return;
    const common::IdempotencyInputs key = instanceIdempotency(model);
    auto editor = velmoraclient::IdempotencyEditorFor(key.scope, key.fingerprint);
    const std::string project = model.ProjectId.ValueString();
    auto answer = client_->CreateDBInstanceWithResponse(ctx, project, body, {editor});
    if (!answer) {
      resp.diagnostics.AddError("Create db instance", answer.error().Text());
      return;
    }
    if (!answer->JSON202) {
      resp.diagnostics.AddError("Create db instance", client_->HTTPError(answer->StatusCode(), answer->Body).Text());
      return;
    }
    // Tracked from here on, whatever the wait brings.
    syncInstance(ctx, model, *answer->JSON202, resp.diagnostics);
    common::NullUnknowns(model);
    resp.diagnostics.Append(resp.state.Set(model));
    if (resp.diagnostics.HasError()) return;
    instanceWaitResult waited = waitInstance(ctx, *client_, *clock_, project, answer->JSON202->Id, kInstanceTimeout,
                                             instanceWaitFor::kAvailable);
    if (waited.last) {
      syncInstance(ctx, model, *waited.last, resp.diagnostics);
      common::NullUnknowns(model);
      resp.diagnostics.Append(resp.state.Set(model));
    }
    if (waited.error) resp.diagnostics.AddError("Create db instance", waited.error->Text());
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
    auto answer = client_->GetDBInstanceWithResponse(ctx, project, id);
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
    instanceModel plan, prior;
    resp.diagnostics.Append(req.plan.Get(plan));
    resp.diagnostics.Append(req.state.Get(prior));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client_, resp.diagnostics)) return;
    plan.ProjectId = prior.ProjectId;
    plan.Id = prior.Id;
    instanceUpdate update = buildInstanceUpdate(ctx, plan, prior, resp.diagnostics);
    if (resp.diagnostics.HasError()) return;
    if (!update.changed) {
      instanceModel model = plan;
      model.EngineVersionActual = prior.EngineVersionActual;
      common::UnknownsFromPrior(model, prior);
      resp.diagnostics.Append(resp.state.Set(model));
      return;
    }
    const bool immediately = !plan.ApplyImmediately.IsNull() && !plan.ApplyImmediately.IsUnknown() &&
                             plan.ApplyImmediately.ValueBool();
    if (immediately) update.body.ApplyImmediately = true;
    const std::string project = velmoraclient::StringOrEmpty(plan.ProjectId);
    const std::string id = velmoraclient::StringOrEmpty(plan.Id);
    auto answer = client_->ModifyDBInstanceWithResponse(ctx, project, id, update.body);
    if (!answer) {
      resp.diagnostics.AddError("Modify db instance", answer.error().Text());
      return;
    }
    if (!answer->JSON202) {
      resp.diagnostics.AddError("Modify db instance", client_->HTTPError(answer->StatusCode(), answer->Body).Text());
      return;
    }
    gen::DBInstance record = *answer->JSON202;
    instanceModel model = plan;
    if (immediately && hasPending(record)) {
      instanceWaitResult waited =
          waitInstance(ctx, *client_, *clock_, project, id, kInstanceTimeout, instanceWaitFor::kSettled);
      if (waited.last) record = *waited.last;
      if (waited.error) {
        syncInstance(ctx, model, record, resp.diagnostics);
        common::UnknownsFromPrior(model, prior);
        common::NullUnknowns(model);
        resp.diagnostics.Append(resp.state.Set(model));
        resp.diagnostics.AddError("Modify db instance", waited.error->Text());
        return;
      }
    }
    syncInstance(ctx, model, record, resp.diagnostics);
    if (hasPending(record)) {
      keepPlanned(model, plan, update.body);
    } else if (update.major_change) {
      model.EngineVersion = plan.EngineVersion;
    }
    if (resp.diagnostics.HasError()) return;
    resp.diagnostics.Append(resp.state.Set(model));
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
    auto answer = client_->DeleteDBInstanceWithResponse(ctx, project, id, &params);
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
  std::shared_ptr<const clientAPI> client_;
  const velmoraclient::WaitClock* clock_;
};

}  // namespace

std::unique_ptr<resource::Resource> newInstanceResource(std::shared_ptr<const clientAPI> client,
                                                        const velmoraclient::WaitClock& clock) {
  return std::make_unique<instanceResource>(std::move(client), clock);
}

std::unique_ptr<resource::Resource> NewInstanceResource() {
  return newInstanceResource(nullptr, velmoraclient::SystemWaitClock());
}

}  // namespace db
