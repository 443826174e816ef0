// The one unit of the auto scaling resources that sees the whole generated
// client: it forwards each operation of the area's view to it.
#include "internal/resources/asg/client_api.h"

#include <utility>

#include "api/gen/autoscaling.gen.h"
#include "internal/resources/common/client_adapter.h"

namespace asg {
namespace {

// Implements the area's narrow view, clientAPI, on top of the whole client. The forwards add no
// checks and no retries: a failed result or a refusing status reaches the caller as the generated
// client gave it. Since override is on each one, a signature that drifts from the view's stops the
// build here. The project, group and name arguments are neighbouring string_views, so swapping two
// of them still compiles; keep their order the same in the signature and in the call.
class clientAdapter final : public common::clientAdapterBase<clientAPI> {
 public:
  using clientAdapterBase::clientAdapterBase;

  // No group id goes in, because the platform assigns it and returns it in the created record. The
  // methods are const, as callers hold the view through a pointer to const.
  base::Result<gen::CreateAutoScalingGroupResponse> CreateAutoScalingGroupWithResponse(const base::Context& ctx, std::string_view project_id, const gen::AutoScalingGroupCreateRequest& body, const Editors& editors) const override {
    return inner_->API.CreateAutoScalingGroupWithResponse(ctx, project_id, body, editors);
  }
  base::Result<gen::GetAutoScalingGroupResponse> GetAutoScalingGroupWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view auto_scaling_group_id, const Editors& editors) const override {
    return inner_->API.GetAutoScalingGroupWithResponse(ctx, project_id, auto_scaling_group_id, editors);
  }
  // An update has a body type of its own, so a field added to the create's request does not become
  // updatable by itself.
  base::Result<gen::UpdateAutoScalingGroupResponse> UpdateAutoScalingGroupWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view auto_scaling_group_id, const gen::AutoScalingGroupUpdateRequest& body, const Editors& editors) const override {
    return inner_->API.UpdateAutoScalingGroupWithResponse(ctx, project_id, auto_scaling_group_id, body, editors);
  }
  base::Result<gen::DeleteAutoScalingGroupResponse> DeleteAutoScalingGroupWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view auto_scaling_group_id, const Editors& editors) const override {
    return inner_->API.DeleteAutoScalingGroupWithResponse(ctx, project_id, auto_scaling_group_id, editors);
  }
  // The instances are named in the body and not in the path. The call takes a list, which
  // attachBody fills with a single id.
  base::Result<gen::AttachInstancesResponse> AttachInstancesWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view auto_scaling_group_id, const gen::AttachInstancesRequest& body, const Editors& editors) const override {
    return inner_->API.AttachInstancesWithResponse(ctx, project_id, auto_scaling_group_id, body, editors);
  }
  // The counterpart of the attach, with the ids in the body again. The flag that shrinks the
  // group's desired size travels there too, as detachInstance prepares it.
  base::Result<gen::DetachInstancesResponse> DetachInstancesWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view auto_scaling_group_id, const gen::DetachInstancesRequest& body, const Editors& editors) const override {
    return inner_->API.DetachInstancesWithResponse(ctx, project_id, auto_scaling_group_id, body, editors);
  }
  // The adapter has no call for a single member, so finding one instance means fetching the
  // group's list and searching it, as attachmentFound does.
  base::Result<gen::ListAutoScalingGroupInstancesResponse> ListAutoScalingGroupInstancesWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view auto_scaling_group_id, const Editors& editors) const override {
    return inner_->API.ListAutoScalingGroupInstancesWithResponse(ctx, project_id, auto_scaling_group_id, editors);
  }
  // The caller chooses the hook's name and it is part of the path, so the same PUT serves create
  // and update and no separate create is forwarded. hookBody makes the request.
  base::Result<gen::PutLifecycleHookResponse> PutLifecycleHookWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view auto_scaling_group_id, std::string_view hook_name, const gen::LifecycleHookPutRequest& body, const Editors& editors) const override {
    return inner_->API.PutLifecycleHookWithResponse(ctx, project_id, auto_scaling_group_id, hook_name, body, editors);
  }
  // Looks a hook up by the name it was written under, not by the platform's id for it.
  base::Result<gen::GetLifecycleHookResponse> GetLifecycleHookWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view auto_scaling_group_id, std::string_view hook_name, const Editors& editors) const override {
    return inner_->API.GetLifecycleHookWithResponse(ctx, project_id, auto_scaling_group_id, hook_name, editors);
  }
  base::Result<gen::DeleteLifecycleHookResponse> DeleteLifecycleHookWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view auto_scaling_group_id, std::string_view hook_name, const Editors& editors) const override {
    return inner_->API.DeleteLifecycleHookWithResponse(ctx, project_id, auto_scaling_group_id, hook_name, editors);
  }
  // Works as the hook's PUT does: the policy's name is in the path, the body is policyBody's, and
  // a second write to the same name goes through this call as well.
  base::Result<gen::PutScalingPolicyResponse> PutScalingPolicyWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view auto_scaling_group_id, std::string_view policy_name, const gen::ScalingPolicyPutRequest& body, const Editors& editors) const override {
    return inner_->API.PutScalingPolicyWithResponse(ctx, project_id, auto_scaling_group_id, policy_name, body, editors);
  }
  // The record this answers with is of the kind policyAfterRead copies into the model.
  base::Result<gen::GetScalingPolicyResponse> GetScalingPolicyWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view auto_scaling_group_id, std::string_view policy_name, const Editors& editors) const override {
    return inner_->API.GetScalingPolicyWithResponse(ctx, project_id, auto_scaling_group_id, policy_name, editors);
  }
  base::Result<gen::DeleteScalingPolicyResponse> DeleteScalingPolicyWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view auto_scaling_group_id, std::string_view policy_name, const Editors& editors) const override {
    return inner_->API.DeleteScalingPolicyWithResponse(ctx, project_id, auto_scaling_group_id, policy_name, editors);
  }
  // Like a group, a template is created without an id in the arguments. Groups refer to it by the
  // id the platform returns.
  base::Result<gen::CreateLaunchTemplateResponse> CreateLaunchTemplateWithResponse(const base::Context& ctx, std::string_view project_id, const gen::LaunchTemplateCreateRequest& body, const Editors& editors) const override {
    return inner_->API.CreateLaunchTemplateWithResponse(ctx, project_id, body, editors);
  }
  base::Result<gen::GetLaunchTemplateResponse> GetLaunchTemplateWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view launch_template_id, const Editors& editors) const override {
    return inner_->API.GetLaunchTemplateWithResponse(ctx, project_id, launch_template_id, editors);
  }
  // Changes the template itself; the contents of a version go through the version calls below.
  base::Result<gen::UpdateLaunchTemplateResponse> UpdateLaunchTemplateWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view launch_template_id, const gen::LaunchTemplateUpdateRequest& body, const Editors& editors) const override {
    return inner_->API.UpdateLaunchTemplateWithResponse(ctx, project_id, launch_template_id, body, editors);
  }
  base::Result<gen::DeleteLaunchTemplateResponse> DeleteLaunchTemplateWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view launch_template_id, const Editors& editors) const override {
    return inner_->API.DeleteLaunchTemplateWithResponse(ctx, project_id, launch_template_id, editors);
  }
  // The body is the version's spec itself. Versions have a create, a get and a delete here but no
  // update, so changed contents need a new version.
  base::Result<gen::CreateLaunchTemplateVersionResponse> CreateLaunchTemplateVersionWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view launch_template_id, const gen::LaunchTemplateVersionSpec& body, const Editors& editors) const override {
    return inner_->API.CreateLaunchTemplateVersionWithResponse(ctx, project_id, launch_template_id, body, editors);
  }
  // Takes the template's id before the version's own, since a version is addressed below its
  // template.
  base::Result<gen::GetLaunchTemplateVersionResponse> GetLaunchTemplateVersionWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view launch_template_id, std::string_view version_id, const Editors& editors) const override {
    return inner_->API.GetLaunchTemplateVersionWithResponse(ctx, project_id, launch_template_id, version_id, editors);
  }
  // Removes one version by both ids; the template is deleted through its own call above.
  base::Result<gen::DeleteLaunchTemplateVersionResponse> DeleteLaunchTemplateVersionWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view launch_template_id, std::string_view version_id, const Editors& editors) const override {
    return inner_->API.DeleteLaunchTemplateVersionWithResponse(ctx, project_id, launch_template_id, version_id, editors);
  }
};

}  // namespace

// The adapter shares ownership of the client, so the client lives at least as long as the view
// handed out. Callers see only clientAPI, which keeps the adapter's type private to this unit.
std::shared_ptr<const clientAPI> NewClientAdapter(std::shared_ptr<const velmoraclient::Client> inner) {
  return std::make_shared<clientAdapter>(std::move(inner));
}

// Passes NewClientAdapter as the factory that turns the provider's client into this area's view;
// client is a reference, so the resource's own pointer is what gets set. A change to the factory's
// signature has to fit what the shared helper calls.
void ConfigureClient(const tf::resource::ConfigureRequest& req, tf::resource::ConfigureResponse& resp,
                     std::shared_ptr<const clientAPI>& client) {
  common::ConfigureClient(req, resp, client, NewClientAdapter);
}

}  // namespace asg
