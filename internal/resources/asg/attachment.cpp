// velmora_asg_attachment: one existing instance attached to a group, and
// detached on destroy.
#include <memory>
#include <string>
#include <utility>

#include "api/gen/autoscaling.api.gen.h"
#include "api/gen/autoscaling.gen.h"
#include "codegen/generated/resource_asg_attachment.h"
#include "internal/resources/asg/asg.h"
#include "internal/resources/asg/frame.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/common/create.h"
#include "internal/resources/common/read_delete.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/velmoraclient/idempotency.h"
#include "internal/velmoraclient/provider_data.h"

namespace asg {

namespace resource = tf::resource;
namespace types = tf::types;
using velmoraclient::StringOrEmpty;

namespace {

using attachmentModel = resource_asg_attachment::AsgAttachmentModel;

// `m` with the parts of an imported `id` ("<project>/<group>/<instance>")
// set, and the detach flag at its default; `m` as it is for any other id.
void resolveImported(attachmentModel& m) {
  if (auto parts = splitImportID(StringOrEmpty(m.Id), 3)) {
    m.ProjectId = types::StringValue::Known((*parts)[0]);
    m.AutoScalingGroupId = types::StringValue::Known((*parts)[1]);
    m.InstanceId = types::StringValue::Known((*parts)[2]);
    m.Id = types::StringValue::Known((*parts)[1] + "/" + (*parts)[2]);
    if (m.DecrementDesiredOnDetach.IsNull() || m.DecrementDesiredOnDetach.IsUnknown()) {
      m.DecrementDesiredOnDetach = types::BoolValue::Known(false);
    }
  }
}

using attachedMembers = common::RecordOf<gen::AttachInstancesResponse>;

struct attachmentShape {
  using Model = attachmentModel;
  static constexpr const char* kTypeSuffix = "_asg_attachment";
  static constexpr auto Schema = resource_asg_attachment::AsgAttachmentResourceSchema;
  static constexpr const char* kImportAttribute = "id";

  // The attach carries the client's random key; the member it answers
  // names the lifecycle state ("Pending" until it does).
  static constexpr const char* kCreate = "Attach instance";
  static constexpr auto kProject = &Model::ProjectId;
  static auto Create(const common::frameTools& t, const base::Context& ctx, Model& m, tf::diag::Diagnostics&) {
    gen::AttachInstancesRequest body;
    body.InstanceIds = gen::List<std::string>{m.InstanceId.ValueString()};
    return common::CreateUnderKey(
        t.client, t.logger,
        {.what = "velmora_asg_attachment create", .noun = "attachment", .keyed = common::KeyChoice::kClientRandom},
        [&](const gen::RequestEditorFn& editor) {
          return t.client.autoscaling->AttachInstancesWithResponse(ctx, m.ProjectId.ValueString(),
                                                                   m.AutoScalingGroupId.ValueString(), body, {editor});
        },
        &gen::AttachInstancesResponse::JSON200, common::kAsAnswered);
  }
  static void SyncCreated(Model& m, const attachedMembers& got) {
    m.Id = types::StringValue::Known(m.AutoScalingGroupId.ValueString() + "/" + m.InstanceId.ValueString());
    m.LifecycleState = types::StringValue::Known("Pending");
    for (const auto& member : got.Items) {
      if (member.InstanceId == m.InstanceId.ValueString()) {
        m.LifecycleState = types::StringValue::Known(member.LifecycleState.Value());
      }
    }
  }
};

// Read finds the instance among the group's members; the update touches no
// call; a detach the platform refuses as no longer attached is a warning.
class attachmentResource final : public common::resourceFrame<attachmentShape> {
 public:
  void Read(const base::Context& ctx, const resource::ReadRequest& req, resource::ReadResponse& resp) override {
    common::ReadListed<attachmentModel>(
        req, resp, client, "Read attachment",
        [](attachmentModel& m, const auto& members) {
          resolveImported(m);
          for (const auto& member : members.Items) {
            if (member.InstanceId != StringOrEmpty(m.InstanceId)) continue;
            if (!memberLive(member.LifecycleState.Value())) return false;
            m.LifecycleState = types::StringValue::Known(member.LifecycleState.Value());
            return true;
          }
          return false;
        },
        [&](const attachmentModel& m) {
          attachmentModel at = m;
          resolveImported(at);
          return client->autoscaling->ListAutoScalingGroupInstancesWithResponse(ctx, StringOrEmpty(at.ProjectId),
                                                                                StringOrEmpty(at.AutoScalingGroupId));
        });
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
    body.DecrementDesiredCapacity = types::Known(m.DecrementDesiredOnDetach) && m.DecrementDesiredOnDetach.ValueBool();
    body.InstanceIds = gen::List<std::string>{StringOrEmpty(m.InstanceId)};
    auto answer = client->autoscaling->DetachInstancesWithResponse(ctx, StringOrEmpty(m.ProjectId),
                                                                   StringOrEmpty(m.AutoScalingGroupId), body);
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
};

}  // namespace

std::unique_ptr<resource::Resource> NewAttachmentResource() { return std::make_unique<attachmentResource>(); }

}  // namespace asg
