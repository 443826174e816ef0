// velmora_asg_attachment: one existing instance attached to a group, and
// detached on destroy.
#include <memory>
#include <string>
#include <tuple>
#include <utility>

#include "api/gen/autoscaling.api.gen.h"
#include "api/gen/autoscaling.gen.h"
#include "framework/planmodifier/standard.h"
#include "internal/projectscope/projectscope.h"
#include "internal/resources/asg/asg.h"
#include "internal/resources/asg/frame.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/common/client_api.h"
#include "internal/validators/validators.h"
#include "internal/velmoraclient/provider_data.h"

namespace asg {

namespace resource = tf::resource;
namespace schema = tf::schema;
namespace types = tf::types;

namespace {

constexpr std::string_view kAttachmentMarkdownDescription =
    "Attaches an existing instance to an auto scaling group (SPEC-028 D-ASG-13). The instance must be running, on "
    "one of the group's subnets and in no group; it gets the platform's auto scaling membership tag "
    "(`velmora.io/asg`) and grows the group's desired size by one. Destroy detaches it: the controller "
    "deregisters it from the group's target groups and removes the tag, the instance keeps running, and the group "
    "launches a replacement unless `decrement_desired_on_detach` is set.";

struct attachmentModel {
  types::StringValue Id;
  types::StringValue ProjectId;
  types::StringValue AutoScalingGroupId;
  types::StringValue InstanceId;
  types::BoolValue DecrementOnDetach;
  types::StringValue LifecycleState;

  static constexpr auto kFields = std::tuple{
      types::Field{"id", &attachmentModel::Id},
      types::Field{"project_id", &attachmentModel::ProjectId},
      types::Field{"auto_scaling_group_id", &attachmentModel::AutoScalingGroupId},
      types::Field{"instance_id", &attachmentModel::InstanceId},
      types::Field{"decrement_desired_on_detach", &attachmentModel::DecrementOnDetach},
      types::Field{"lifecycle_state", &attachmentModel::LifecycleState}};
};

std::string Text(const types::StringValue& v) { return v.IsNull() || v.IsUnknown() ? "" : v.ValueString(); }

schema::Schema AttachmentSchema() {
  namespace pm = tf::planmodifier;
  schema::Schema s;
  s.markdown_description = std::string(kAttachmentMarkdownDescription);
  s.attributes.emplace("id", schema::StringAttribute({.computed = true,
                                                      .markdown_description = "`<autoScalingGroupId>/<instanceId>`",
                                                      .plan_modifiers = {pm::UseStateForUnknown()}}));
  s.attributes.emplace("project_id",
                       schema::StringAttribute({.optional = true,
                                                .computed = true,
                                                .markdown_description =
                                                    "Project id; defaults to the provider's `project`.",
                                                .plan_modifiers = {pm::UseStateForUnknown(), pm::RequiresReplace()},
                                                .validators = {validators::ProjectID()}}));
  s.attributes.emplace("auto_scaling_group_id",
                       schema::StringAttribute({.required = true,
                                                .plan_modifiers = {pm::RequiresReplace()},
                                                .validators = {validators::AlnumID("asg")}}));
  s.attributes.emplace("instance_id", schema::StringAttribute({.required = true,
                                                               .plan_modifiers = {pm::RequiresReplace()},
                                                               .validators = {validators::ID("i")}}));
  s.attributes.emplace(
      "decrement_desired_on_detach",
      schema::BoolAttribute({.optional = true,
                             .computed = true,
                             .markdown_description =
                                 "On destroy, shrink the group's desired size instead of launching a replacement.",
                             .default_value = tf::tftypes::Value::Bool(false)}));
  s.attributes.emplace("lifecycle_state",
                       schema::StringAttribute({.computed = true,
                                                .markdown_description =
                                                    "The member row's state as last read (`Pending`, `InService`, …).",
                                                .plan_modifiers = {pm::UseStateForUnknown()}}));
  return s;
}

class attachmentResource final : public resource::Resource, public resource::ResourceWithImportState {
 public:
  void Metadata(const base::Context&, const resource::MetadataRequest& req,
                resource::MetadataResponse& resp) override {
    resp.type_name = req.provider_type_name + "_asg_attachment";
  }

  void Schema(const base::Context&, const resource::SchemaRequest&, resource::SchemaResponse& resp) override {
    resp.schema = AttachmentSchema();
  }

  void Configure(const base::Context&, const resource::ConfigureRequest& req,
                 resource::ConfigureResponse& resp) override {
    common::ConfigureClient(req, resp, client);
  }

  void Create(const base::Context& ctx, const resource::CreateRequest& req, resource::CreateResponse& resp) override {
    attachmentModel m;
    resp.diagnostics.Append(req.plan.Get(m));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    projectscope::Fill(&m.ProjectId, client->DefaultProject(), resp.diagnostics);
    if (resp.diagnostics.HasError()) return;
    gen::AttachInstancesRequest body;
    body.InstanceIds = gen::List<std::string>{m.InstanceId.ValueString()};
    auto answer = client->autoscaling->AttachInstancesWithResponse(ctx, m.ProjectId.ValueString(),
                                                                   m.AutoScalingGroupId.ValueString(),
                                                                   body);
    const auto* got = common::Record(*client, answer, "Attach instance", resp.diagnostics);
    if (!got) return;
    m.Id = types::StringValue::Known(m.AutoScalingGroupId.ValueString() + "/" + m.InstanceId.ValueString());
    m.LifecycleState = types::StringValue::Known("Pending");
    for (const auto& member : got->Items) {
      if (member.InstanceId == m.InstanceId.ValueString()) {
        m.LifecycleState = types::StringValue::Known(member.LifecycleState.Value());
      }
    }
    resp.diagnostics.Append(resp.state.Set(m));
  }

  void Read(const base::Context& ctx, const resource::ReadRequest& req, resource::ReadResponse& resp) override {
    attachmentModel m;
    resp.diagnostics.Append(req.state.Get(m));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    if (auto parts = splitImportID(Text(m.Id), 3)) {
      m.ProjectId = types::StringValue::Known((*parts)[0]);
      m.AutoScalingGroupId = types::StringValue::Known((*parts)[1]);
      m.InstanceId = types::StringValue::Known((*parts)[2]);
      m.Id = types::StringValue::Known((*parts)[1] + "/" + (*parts)[2]);
      if (m.DecrementOnDetach.IsNull() || m.DecrementOnDetach.IsUnknown()) {
        m.DecrementOnDetach = types::BoolValue::Known(false);
      }
    }
    auto answer =
        client->autoscaling->ListAutoScalingGroupInstancesWithResponse(ctx, Text(m.ProjectId),
                                                                       Text(m.AutoScalingGroupId));
    const auto* got = common::ReadOrRemove(*client, answer, "Read attachment", resp);
    if (!got) return;
    for (const auto& member : got->Items) {
      if (member.InstanceId != Text(m.InstanceId)) continue;
      if (!memberLive(member.LifecycleState.Value())) break;
      m.LifecycleState = types::StringValue::Known(member.LifecycleState.Value());
      resp.diagnostics.Append(resp.state.Set(m));
      return;
    }
    resp.state.RemoveResource();
  }

  // Only decrement_desired_on_detach changes in place, and it matters at
  // the next destroy: the plan is the new state.
  void Update(const base::Context&, const resource::UpdateRequest& req, resource::UpdateResponse& resp) override {
    attachmentModel m;
    resp.diagnostics.Append(req.plan.Get(m));
    if (resp.diagnostics.HasError()) return;
    resp.diagnostics.Append(resp.state.Set(m));
  }

  void Delete(const base::Context& ctx, const resource::DeleteRequest& req, resource::DeleteResponse& resp) override {
    attachmentModel m;
    resp.diagnostics.Append(req.state.Get(m));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    gen::DetachInstancesRequest body;
    body.DecrementDesiredCapacity = types::Known(m.DecrementOnDetach) && m.DecrementOnDetach.ValueBool();
    body.InstanceIds = gen::List<std::string>{Text(m.InstanceId)};
    auto answer = client->autoscaling->DetachInstancesWithResponse(ctx, Text(m.ProjectId), Text(m.AutoScalingGroupId),
                                                                   body);
    if (!answer) {
      resp.diagnostics.AddError("Detach instance", answer.error().Text());
      return;
    }
    const int status = answer->StatusCode();
    if (status == 202 || status == 404) return;
    if (status == 400 || status == 409) {
      resp.diagnostics.AddWarning("Instance no longer attached", client->HTTPError(status, answer->Body).Text());
      return;
    }
    resp.diagnostics.AddError("Detach instance", client->HTTPError(status, answer->Body).Text());
  }

  void ImportState(const base::Context& ctx, const resource::ImportStateRequest& req,
                   resource::ImportStateResponse& resp) override {
    resource::ImportStatePassthroughID(ctx, tf::tftypes::AttributePath().WithAttributeName("id"), req, resp);
  }

 private:
  std::shared_ptr<const common::clientAPI> client;
};

}  // namespace

std::unique_ptr<resource::Resource> NewAttachmentResource() { return std::make_unique<attachmentResource>(); }

}  // namespace asg
