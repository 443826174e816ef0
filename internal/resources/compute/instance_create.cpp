// Create of velmora_instance: the request body, the idempotency key, the
// launch and the wait for the wanted power state.
#include <fmt/format.h>
#include <fmt/ranges.h>

#include "base/text.h"
#include "framework/types/collection.h"
#include "framework/types/primitive.h"
#include "internal/deprecated/deprecated.h"
#include "internal/projectscope/projectscope.h"
#include "internal/resources/compute/instance.h"
#include "internal/resources/compute/instance_wait.h"
#include "internal/resources/common/list_text.h"
#include "internal/resources/common/model_values.h"
#include "internal/velmoraclient/idempotency.h"
#include "internal/velmoraclient/provider_data.h"

namespace compute {
namespace {

namespace types = tf::types;
using velmoraclient::BoolToStr;
using velmoraclient::Int64OrZero;
using velmoraclient::StringOrEmpty;

std::optional<bool> Flag(const types::BoolValue& v) {
  return Known(v) ? std::optional<bool>(v.ValueBool()) : std::nullopt;
}

}  // namespace

gen::CreateInstanceRequest instanceCreateBody(const base::Context&, const InstanceModel& p,
                                              tf::diag::Diagnostics& diags) {
  gen::CreateInstanceRequest body;
  body.Name = StringOrEmpty(p.Name);
  body.ImageId = StringOrEmpty(p.ImageId);
  if (const std::string type = StringOrEmpty(p.InstanceType); !type.empty()) body.InstanceType = type;
  body.Vcpus = common::optionalIntFromInt64(p.Vcpus);
  body.MemoryBytes = common::optionalIntFromInt64(p.MemoryBytes);
  body.RootVolumeId = common::OptionalString(p.RootVolumeId);
  body.DisplayName = common::OptionalString(p.DisplayName);
  body.Description = common::OptionalString(p.Description);
  body.AvailabilityZone = common::OptionalString(p.AvailabilityZone);
  body.KeyPairName = common::OptionalString(p.KeyPairName);
  body.IamInstanceProfileId = common::OptionalString(p.IamInstanceProfileId);
  body.PlacementGroupName = common::OptionalString(p.PlacementGroupName);
  body.UserData = common::OptionalString(p.UserData);
  body.Autostart = Flag(p.Autostart);
  body.StopProtection = Flag(p.StopProtection);
  body.TerminationProtection = Flag(p.TerminationProtection);
  body.Tags = common::TagsFromModel(p.Tags, diags);
  if (diags.HasError()) return body;
  for (auto [list, out] : {std::pair{&p.SubnetIds, &body.SubnetIds}, std::pair{&p.SecurityGroupIds, &body.SecurityGroupIds}}) {
    if (!Known(*list)) continue;
    std::vector<std::string> items;
    diags.Append(list->ElementsAs(items));
    if (diags.HasError()) return body;
    *out = gen::List<std::string>(std::move(items));
  }
  if (Known(p.NoNetwork) && p.NoNetwork.ValueBool()) body.NoNetwork = true;
  auto pool = deprecated::Resolve(p.FloatingIpPool, p.FloatingIppool, "floating_ip_pool", false, "floating_ippool",
                                  diags);
  if (Known(pool)) body.FloatingIPPool = pool.ValueString();
  if (diags.HasError()) return body;
  body.RootStorageClass = common::OptionalString(p.RootStorageClass);
  body.RootPoolId = common::OptionalString(p.RootPoolId);
  body.RootVolumeSizeBytes = common::optionalIntFromInt64(p.RootVolumeSizeBytes);
  body.RootVolumeName = common::OptionalString(p.RootVolumeName);
  body.AgentEnabled = Flag(p.AgentEnabled);
  if (auto desired = common::OptionalString(p.DesiredState)) body.DesiredState = *desired;
  return body;
}

std::string instanceCreateScope(const InstanceModel& p) {
  return "velmora_instance/" + StringOrEmpty(p.ProjectId) + "/" + StringOrEmpty(p.Name);
}

std::string instanceCreateFingerprint(const InstanceModel& p) {
  return velmoraclient::Fingerprint({
      StringOrEmpty(p.Name),
      StringOrEmpty(p.InstanceType),
      StringOrEmpty(p.ImageId),
      // Every other input the request carries, so that a changed plan never
      // gets the answer to an earlier one.
      StringOrEmpty(p.ProjectId),
      StringOrEmpty(p.AvailabilityZone),
      StringOrEmpty(p.KeyPairName),
      StringOrEmpty(p.PlacementGroupName),
      StringOrEmpty(p.RootStorageClass),
      StringOrEmpty(p.RootVolumeId),
      common::ListText(p.SubnetIds),
      StringOrEmpty(p.UserData),
      Int64OrZero(p.Vcpus),
      Int64OrZero(p.MemoryBytes),
      StringOrEmpty(p.DisplayName),
      StringOrEmpty(p.Description),
      StringOrEmpty(p.IamInstanceProfileId),
      BoolToStr(p.Autostart),
      BoolToStr(p.StopProtection),
      BoolToStr(p.TerminationProtection),
      common::TagsFingerprint(p.Tags),
      common::ListText(p.SecurityGroupIds),
      BoolToStr(p.NoNetwork),
      StringOrEmpty(p.FloatingIpPool),
      StringOrEmpty(p.FloatingIppool),
      StringOrEmpty(p.RootPoolId),
      Int64OrZero(p.RootVolumeSizeBytes),
      StringOrEmpty(p.RootVolumeName),
      BoolToStr(p.AgentEnabled),
      StringOrEmpty(p.DesiredState),
  });
}

std::optional<gen::Instance> instanceResource::applyMetadataOptions(const base::Context& ctx,
                                                                    const std::string& project, const std::string& id,
                                                                    const MetadataOptionsValue& planned,
                                                                    tf::diag::Diagnostics& diags) const {
  gen::ModifyInstanceMetadataOptionsJSONRequestBody body;
  body.MetadataOptions = metadataOptionsRequest(planned);
  auto got = client->ModifyInstanceMetadataOptionsWithResponse(ctx, project, id, body);
  if (!got) {
    diags.AddError("Modify metadata options", got.error().Text());
    return std::nullopt;
  }
  if (!got->JSON200) {
    diags.AddError("Modify metadata options", client->HTTPError(got->StatusCode(), got->Body).Text());
    return std::nullopt;
  }
  return *got->JSON200;
}

void instanceResource::Create(const base::Context& ctx, const tf::resource::CreateRequest& req,
                              tf::resource::CreateResponse& resp) {
  if (!velmoraclient::RequireClient(client, resp.diagnostics)) return;
  InstanceModel plan;
  resp.diagnostics.Append(req.plan.Get(plan));
  if (resp.diagnostics.HasError()) return;
  projectscope::Fill(&plan.ProjectId, client->DefaultProject(), resp.diagnostics);
  if (resp.diagnostics.HasError()) return;
  auto editor = velmoraclient::IdempotencyEditorFor(instanceCreateScope(plan), instanceCreateFingerprint(plan));
  auto body = instanceCreateBody(ctx, plan, resp.diagnostics);
  if (resp.diagnostics.HasError()) return;

  const std::string project = plan.ProjectId.ValueString();
  auto created = client->CreateInstanceWithResponse(ctx, project, body, {editor});
  if (!created) {
    resp.diagnostics.AddError("Create instance", created.error().Text());
    return;
  }
  if (!created->JSON202) {
    resp.diagnostics.AddError("Create instance", client->HTTPError(created->StatusCode(), created->Body).Text());
    return;
  }
  const std::string id = created->JSON202->Id;
  plan.Id = tf::types::StringValue::Known(id);

  // From here on the instance exists: whatever fails, it stays in state
  // (tainted, so the next apply replaces it) rather than running untracked.
  std::optional<gen::Instance> last_seen = *created->JSON202;
  auto keep_tracked = [&] { resp.diagnostics.Append(resp.state.Set(trackedAfterFailedCreate(ctx, plan, last_seen))); };

  const auto wanted = StringOrEmpty(plan.DesiredState) == "stopped" ? stableStates({"stopped"})
                                                                     : stableStates({"running"});
  auto stable = pollUntilStable(ctx, *client, *clock_, project, id, wanted, &last_seen);
  if (!stable) {
    resp.diagnostics.AddError("Create instance", stable.error().Text());
    keep_tracked();
    return;
  }
  gen::Instance instance = *stable;
  if (Known(plan.MetadataOptions)) {
    auto changed = applyMetadataOptions(ctx, project, id, plan.MetadataOptions, resp.diagnostics);
    if (!changed) {
      keep_tracked();
      return;
    }
    instance = *changed;
    last_seen = instance;
  }
  InstanceModel model = plan;
  resp.diagnostics.Append(syncInstanceState(ctx, model, instance));
  resp.diagnostics.Append(readBackNetworkAndDisk(ctx, model, instance));
  if (resp.diagnostics.HasError()) {
    nullUnknowns(model);
    resp.diagnostics.Append(resp.state.Set(model));
    return;
  }
  resp.diagnostics.Append(resp.state.Set(model));
}

}  // namespace compute
