// The auto scaling resources' view of the provider's configured client: the
// operations they call, the default project and the error text of an
// unexpected response, and nothing else. Every resource of the area holds a
// clientAPI, filled by Configure.
//
// Only the operations' names are seen here (api/gen/declarations.gen.h); a
// unit that calls one includes api/gen/autoscaling.gen.h, which defines
// their records. The adapter over the generated ClientWithResponses is the
// one unit that sees the whole client.
#ifndef VELMORA_INTERNAL_RESOURCES_ASG_CLIENT_API_H_
#define VELMORA_INTERNAL_RESOURCES_ASG_CLIENT_API_H_

#include <memory>
#include <string_view>

#include "api/gen/declarations.gen.h"
#include "api/gen/runtime.h"
#include "base/context.h"
#include "base/error.h"
#include "framework/resource/resource.h"
#include "internal/resources/common/client_base.h"

namespace asg {

class clientAPI : public common::clientBase {
 public:
  using Editors = gen::RequestEditorFns;

  // Groups.
  virtual base::Result<gen::CreateAutoScalingGroupResponse> CreateAutoScalingGroupWithResponse(
      const base::Context& ctx, std::string_view project_id, const gen::AutoScalingGroupCreateRequest& body,
      const Editors& editors = {}) const = 0;
  virtual base::Result<gen::GetAutoScalingGroupResponse> GetAutoScalingGroupWithResponse(
      const base::Context& ctx, std::string_view project_id, std::string_view auto_scaling_group_id,
      const Editors& editors = {}) const = 0;
  virtual base::Result<gen::UpdateAutoScalingGroupResponse> UpdateAutoScalingGroupWithResponse(
      const base::Context& ctx, std::string_view project_id, std::string_view auto_scaling_group_id,
      const gen::AutoScalingGroupUpdateRequest& body, const Editors& editors = {}) const = 0;
  virtual base::Result<gen::DeleteAutoScalingGroupResponse> DeleteAutoScalingGroupWithResponse(
      const base::Context& ctx, std::string_view project_id, std::string_view auto_scaling_group_id,
      const Editors& editors = {}) const = 0;

  // Members.
  virtual base::Result<gen::AttachInstancesResponse> AttachInstancesWithResponse(
      const base::Context& ctx, std::string_view project_id, std::string_view auto_scaling_group_id,
      const gen::AttachInstancesRequest& body, const Editors& editors = {}) const = 0;
  virtual base::Result<gen::DetachInstancesResponse> DetachInstancesWithResponse(
      const base::Context& ctx, std::string_view project_id, std::string_view auto_scaling_group_id,
      const gen::DetachInstancesRequest& body, const Editors& editors = {}) const = 0;
  virtual base::Result<gen::ListAutoScalingGroupInstancesResponse> ListAutoScalingGroupInstancesWithResponse(
      const base::Context& ctx, std::string_view project_id, std::string_view auto_scaling_group_id,
      const Editors& editors = {}) const = 0;

  // Lifecycle hooks and scaling policies.
  virtual base::Result<gen::PutLifecycleHookResponse> PutLifecycleHookWithResponse(
      const base::Context& ctx, std::string_view project_id, std::string_view auto_scaling_group_id,
      std::string_view hook_name, const gen::LifecycleHookPutRequest& body, const Editors& editors = {}) const = 0;
  virtual base::Result<gen::GetLifecycleHookResponse> GetLifecycleHookWithResponse(
      const base::Context& ctx, std::string_view project_id, std::string_view auto_scaling_group_id,
      std::string_view hook_name, const Editors& editors = {}) const = 0;
  virtual base::Result<gen::DeleteLifecycleHookResponse> DeleteLifecycleHookWithResponse(
      const base::Context& ctx, std::string_view project_id, std::string_view auto_scaling_group_id,
      std::string_view hook_name, const Editors& editors = {}) const = 0;
  virtual base::Result<gen::PutScalingPolicyResponse> PutScalingPolicyWithResponse(
      const base::Context& ctx, std::string_view project_id, std::string_view auto_scaling_group_id,
      std::string_view policy_name, const gen::ScalingPolicyPutRequest& body, const Editors& editors = {}) const = 0;
  virtual base::Result<gen::GetScalingPolicyResponse> GetScalingPolicyWithResponse(
      const base::Context& ctx, std::string_view project_id, std::string_view auto_scaling_group_id,
      std::string_view policy_name, const Editors& editors = {}) const = 0;
  virtual base::Result<gen::DeleteScalingPolicyResponse> DeleteScalingPolicyWithResponse(
      const base::Context& ctx, std::string_view project_id, std::string_view auto_scaling_group_id,
      std::string_view policy_name, const Editors& editors = {}) const = 0;

  // Launch templates and their versions.
  virtual base::Result<gen::CreateLaunchTemplateResponse> CreateLaunchTemplateWithResponse(
      const base::Context& ctx, std::string_view project_id, const gen::LaunchTemplateCreateRequest& body,
      const Editors& editors = {}) const = 0;
  virtual base::Result<gen::GetLaunchTemplateResponse> GetLaunchTemplateWithResponse(
      const base::Context& ctx, std::string_view project_id, std::string_view launch_template_id,
      const Editors& editors = {}) const = 0;
  virtual base::Result<gen::UpdateLaunchTemplateResponse> UpdateLaunchTemplateWithResponse(
      const base::Context& ctx, std::string_view project_id, std::string_view launch_template_id,
      const gen::LaunchTemplateUpdateRequest& body, const Editors& editors = {}) const = 0;
  virtual base::Result<gen::DeleteLaunchTemplateResponse> DeleteLaunchTemplateWithResponse(
      const base::Context& ctx, std::string_view project_id, std::string_view launch_template_id,
      const Editors& editors = {}) const = 0;
  virtual base::Result<gen::CreateLaunchTemplateVersionResponse> CreateLaunchTemplateVersionWithResponse(
      const base::Context& ctx, std::string_view project_id, std::string_view launch_template_id,
      const gen::LaunchTemplateVersionSpec& body, const Editors& editors = {}) const = 0;
  virtual base::Result<gen::GetLaunchTemplateVersionResponse> GetLaunchTemplateVersionWithResponse(
      const base::Context& ctx, std::string_view project_id, std::string_view launch_template_id,
      std::string_view version_id, const Editors& editors = {}) const = 0;
  virtual base::Result<gen::DeleteLaunchTemplateVersionResponse> DeleteLaunchTemplateVersionWithResponse(
      const base::Context& ctx, std::string_view project_id, std::string_view launch_template_id,
      std::string_view version_id, const Editors& editors = {}) const = 0;
};

// The clientAPI over the provider's Client (client_api.cpp).
std::shared_ptr<const clientAPI> NewClientAdapter(std::shared_ptr<const velmoraclient::Client> inner);

// Configure of every auto scaling resource: without provider data nothing
// happens; with the provider's Client, `client` becomes an adapter over it;
// other data adds "Internal" / "unexpected provider data type <T>" and
// leaves `client` as it was.
void ConfigureClient(const tf::resource::ConfigureRequest& req, tf::resource::ConfigureResponse& resp,
                     std::shared_ptr<const clientAPI>& client);

}  // namespace asg

#endif  // VELMORA_INTERNAL_RESOURCES_ASG_CLIENT_API_H_
