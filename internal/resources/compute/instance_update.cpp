// Update of velmora_instance: the in-place changes before its description's
// PATCH, one step after another, and the wait for the planned power state
// after it; each step stops the update at its first error and nothing done
// before it is undone, so the next plan shows what is left.
#include <fmt/format.h>

#include "api/gen/compute.api.gen.h"
#include "api/gen/images.api.gen.h"
#include "api/gen/network.api.gen.h"
#include "api/gen/network.gen.h"
#include "codegen/generated/resource_instance_api.h"
#include "framework/types/collection.h"
#include "framework/types/primitive.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/common/model_values.h"
#include "internal/resources/common/volume_size.h"
#include "internal/resources/compute/instance.h"
#include "internal/resources/compute/instance_wait.h"
#include "internal/velmoraclient/idempotency.h"

namespace compute {
namespace {

namespace types = tf::types;
using common::getVolume;
using tf::tftypes::AttributePath;
using velmoraclient::StringOrEmpty;

// True when a member the plan knows differs from the prior one; members the
// plan leaves open are the platform's to report.
bool MetadataOptionsChanged(const MetadataOptionsValue& plan, const MetadataOptionsValue& prior) {
  if (!Known(plan)) return false;
  if (!Known(prior)) return true;
  auto differs = [](const types::AttrValue& p, const types::AttrValue& q) { return Known(p) && !p.Equal(q); };
  return differs(plan.HttpEndpoint, prior.HttpEndpoint) ||
         differs(plan.HttpPutResponseHopLimit, prior.HttpPutResponseHopLimit) ||
         differs(plan.HttpTokens, prior.HttpTokens) || differs(plan.InstanceMetadataTags, prior.InstanceMetadataTags);
}

void ToggleAgent(const common::frameTools& t, const base::Context& ctx, const std::string& project,
                 const std::string& id, bool enable, tf::diag::Diagnostics& diags) {
  if (enable) {
    auto got = t.client.compute->EnableInstanceAgentWithResponse(ctx, project, id, gen::EnableInstanceAgentRequest{});
    const auto* enabled = common::Record(t.client, got, "Enable instance agent", diags);
    if (enabled != nullptr && enabled->Activation.Value() != "automatic") {
      diags.AddWarning("Instance agent enabled, not yet installed",
                       fmt::format("The agent on {0} installs when its install command runs in the guest. Get one "
                                   "with `velmoractl instances enable-agent {0} --project {1}` (it works once, for "
                                   "one hour) and run it in the guest as a user that can sudo.",
                                   id, project));
    }
    return;
  }
  auto got = t.client.compute->DisableInstanceAgentWithResponse(ctx, project, id);
  const auto* disabled = common::Record(t.client, got, "Disable instance agent", diags);
  if (disabled == nullptr) return;
  if (const auto& status = disabled->Uninstall.Status.Value(); status != "requested" && status != "deactivating") {
    diags.AddWarning("Instance agent disabled; the guest was not cleaned up",
                     fmt::format("{}: {}", status, disabled->Uninstall.Message));
  }
}

void ApplySecurityGroups(const common::frameTools& t, const base::Context& ctx, const InstanceModel& plan,
                         const InstanceModel& prior, tf::diag::Diagnostics& diags) {
  if (!Known(plan.SecurityGroupIds) || plan.SecurityGroupIds.Equal(prior.SecurityGroupIds)) return;
  std::vector<std::string> groups;
  diags.Append(plan.SecurityGroupIds.ElementsAs(groups));
  if (diags.HasError()) return;
  const std::string project = plan.ProjectId.ValueString();
  const std::string id = plan.Id.ValueString();
  std::string nic = StringOrEmpty(prior.PrimaryNicId);
  if (nic.empty()) {
    auto got = t.client.compute->GetInstanceWithResponse(ctx, project, id);
    const auto* instance = common::Record(t.client, got, "Update security groups", diags);
    if (instance == nullptr) return;
    nic = instance->PrimaryNicId.value_or("");
  }
  if (nic.empty()) {
    diags.AddAttributeError(AttributePath().WithAttributeName("security_group_ids"), "Update security groups",
                            fmt::format("instance {} has no network interface, so it has no security groups to "
                                        "change",
                                        id));
    return;
  }
  gen::UpdateNetworkInterfaceRequest body;
  body.SecurityGroupIds = gen::List<std::string>(std::move(groups));
  auto got = t.client.network->UpdateNetworkInterfaceWithResponse(ctx, project, nic, body);
  if (!got) {
    diags.AddError("Update security groups", got.error().Text());
  } else if (!got->JSON200) {
    diags.AddError("Update security groups",
                   fmt::format("network interface {}: {}", nic,
                               t.client.HTTPError(got->StatusCode(), got->Body).Text()));
  }
}

void GrowRootVolume(const common::frameTools& t, const base::Context& ctx, const InstanceModel& plan,
                    const InstanceModel& prior, tf::diag::Diagnostics& diags) {
  if (!Known(plan.RootVolumeSizeBytes)) return;
  if (Known(prior.RootVolumeSizeBytes) && prior.RootVolumeSizeBytes.ValueInt64() == plan.RootVolumeSizeBytes.ValueInt64()) {
    return;
  }
  const std::int64_t target = plan.RootVolumeSizeBytes.ValueInt64();
  const std::string volume_id = StringOrEmpty(prior.RootVolumeId);
  if (volume_id.empty()) {
    diags.AddError("Resize root volume", "the instance has no root volume id in state; run terraform refresh");
    return;
  }
  const std::string project = plan.ProjectId.ValueString();
  auto volume = getVolume(ctx, t.client, project, volume_id);
  if (!volume) {
    diags.AddError("Resize root volume", volume.error().Text());
    return;
  }
  if (target == volume->SizeBytes) return;
  if (target < volume->SizeBytes) {
    diags.AddAttributeError(AttributePath().WithAttributeName("root_volume_size_bytes"), "Root volume cannot shrink",
                            fmt::format("root volume {} is {} bytes and the configuration asks for {}. A volume "
                                        "never shrinks; to get a smaller root disk, replace the instance (terraform "
                                        "apply -replace=...).",
                                        volume_id, volume->SizeBytes, target));
    return;
  }
  common::resizeVolume(ctx, t.client, t.clock, project, volume_id, target, "Resize root volume", diags);
}

}  // namespace

namespace {

// An action of the instance on the plan's path with `body`: the answered
// instance, or none with the error added under `summary`.
template <class Body, class Call>
std::optional<gen::Instance> Act(const common::frameTools& t, const base::Context& ctx, const InstanceModel& plan,
                                 const Body& body, Call call, const char* summary, tf::diag::Diagnostics& diags) {
  if (diags.HasError()) return std::nullopt;
  auto got = ((*t.client.compute).*call)(ctx, plan.ProjectId.ValueString(), plan.Id.ValueString(), body, {});
  const auto* record = common::Record(t.client, got, summary, diags);
  if (record == nullptr) return std::nullopt;
  return *record;
}

}  // namespace

std::optional<gen::Instance> modifyMetadataOptions(const common::frameTools& t, const base::Context& ctx,
                                                   const InstanceModel& plan, tf::diag::Diagnostics& diags) {
  return Act(t, ctx, plan, resource_instance::MetadataOptionsBody(plan, diags),
             &gen::ComputeAPI::ModifyInstanceMetadataOptionsWithResponse, "Modify metadata options", diags);
}

std::optional<gen::Instance> replaceProfile(const common::frameTools& t, const base::Context& ctx,
                                            const InstanceModel& plan, tf::diag::Diagnostics& diags) {
  return Act(t, ctx, plan, resource_instance::ProfileBody(plan, diags),
             &gen::ComputeAPI::ReplaceInstanceProfileWithResponse, "Replace instance profile", diags);
}

void beforeInstanceUpdate(const common::frameTools& t, const base::Context& ctx, const InstanceModel& plan,
                          const InstanceModel& prior, tf::diag::Diagnostics& diags) {
  const std::string project = plan.ProjectId.ValueString();
  const std::string id = plan.Id.ValueString();

  // An unconfigured profile plans unknown; that is no wish to detach it.
  if (Known(plan.IamInstanceProfileId) && !plan.IamInstanceProfileId.Equal(prior.IamInstanceProfileId)) {
    if (!replaceProfile(t, ctx, plan, diags)) return;
  }
  if (Known(plan.AgentEnabled) && (!Known(prior.AgentEnabled) || prior.AgentEnabled.ValueBool() != plan.AgentEnabled.ValueBool())) {
    ToggleAgent(t, ctx, project, id, plan.AgentEnabled.ValueBool(), diags);
    if (diags.HasError()) return;
  }
  ApplySecurityGroups(t, ctx, plan, prior, diags);
  if (diags.HasError()) return;
  GrowRootVolume(t, ctx, plan, prior, diags);
  if (diags.HasError()) return;
  if (MetadataOptionsChanged(plan.MetadataOptions, prior.MetadataOptions)) {
    modifyMetadataOptions(t, ctx, plan, diags);
  }
}

void settleUpdatedInstance(const common::frameTools& t, const base::Context& ctx, const InstanceModel& plan,
                           gen::Instance& instance, tf::diag::Diagnostics& diags) {
  if (!Known(plan.DesiredState) || plan.DesiredState.ValueString() == instance.State.Value()) return;
  auto stable = pollUntilStable(ctx, t.client, t.clock, plan.ProjectId.ValueString(), plan.Id.ValueString(),
                                stableStates({plan.DesiredState.ValueString()}));
  if (!stable) {
    diags.AddError("Update instance", stable.error().Text());
    return;
  }
  instance = *stable;
}

}  // namespace compute
