/*
 * Supplies the hand-written behaviour of the instance resource around the generated schema,
 * request bodies and answer sync. A create sends the launch under an idempotency key, polls until
 * the wanted state, applies metadata options in a separate call, then copies the answer into the
 * model and reads the interface and volume back. An update is split into separate platform
 * actions, run in a fixed order and stopped at the first error, with a wait for the desired state
 * as a step of its own. Failures travel through the shared Diagnostics, which later steps check
 * before acting.
 */
#include "internal/resources/compute/instance.h"

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "api/gen/compute.api.gen.h"
#include "api/gen/images.api.gen.h"
#include "api/gen/images.gen.h"
#include "api/gen/network.api.gen.h"
#include "api/gen/network.gen.h"
#include "base/text.h"
#include "codegen/generated/resource_instance_api.h"
#include "framework/planmodifier/standard.h"
#include "internal/deprecated/deprecated.h"
#include "internal/resources/common/alias_replace.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/common/client_api.h"
#include "internal/resources/common/create.h"
#include "internal/resources/common/model_values.h"
#include "internal/resources/common/refused_beside.h"
#include "internal/resources/common/replacement.h"
#include "internal/resources/common/volume_size.h"
#include "internal/velmoraclient/idempotency.h"
#include "internal/velmoraclient/replay.h"
#include "internal/velmoraclient/wait_clock.h"

namespace compute {
namespace {

namespace fields = common::fields;
namespace types = tf::types;
using tf::tftypes::AttributePath;
using tf::types::Int64Value;
using tf::types::StringValue;
using velmoraclient::StringOrEmpty;

using StateSet = std::set<std::string, std::less<>>;

// Reads the instance until its state is in `wanted`. Fails at once on a
// transport error or the state "error", and with ErrorKind::kNotFound when
// the instance is gone (404, or a state of velmoraclient::IsGoneState that
// is not wanted); other answers without the instance go on. `last_seen`,
// when given, receives the last instance read.
base::Result<gen::Instance> pollUntilStable(const base::Context& ctx, const common::clientAPI& client,
                                            const velmoraclient::WaitClock& clock, std::string_view project,
                                            std::string_view id, const StateSet& wanted,
                                            std::optional<gen::Instance>* last_seen = nullptr) {
  // The deadline is tested only before a read, so a sleep that crosses it ends the wait without
  // another read.
  const auto deadline = clock.Now() + kInstanceWaitTimeout;
  // State and reason live outside the loop so that the timeout text can name the last ones read.
  // They stay empty if no read ever returned an instance.
  std::string last_state;
  std::string last_reason;
  while (clock.Now() < deadline) {
    auto got = client.compute->GetInstanceWithResponse(ctx, project, id);
    if (!got) return std::unexpected(got.error());
    // An instance that is gone never comes back: say so at once rather
    // than at the deadline.
    if (got->StatusCode() == 404) {
      return std::unexpected(base::Error(fmt::format("instance {} is gone: it reads 404 (not found)", id),
                                         base::ErrorKind::kNotFound));
    }
    // An answer that is neither 404 nor a 200 with a record, such as a 500, falls through to the
    // sleep and is tried again until the deadline.
    if (got->JSON200) {
      const gen::Instance& instance = *got->JSON200;
      // Recorded before the state is judged, so the caller also gets the instance that made the
      // wait fail, for example one in the error state.
      if (last_seen != nullptr) *last_seen = instance;
      last_state = instance.State.Value();
      last_reason = instance.StateReason.value_or("");
      // The wanted states are tested before the gone states, so a caller that waits for a state
      // which also counts as gone gets the instance rather than kNotFound.
      if (wanted.contains(last_state)) return instance;
      if (velmoraclient::IsGoneState(last_state)) {
        return std::unexpected(base::Error(fmt::format("instance {} is gone: its state is {}", id, last_state),
                                           base::ErrorKind::kNotFound));
      }
      // This failure carries no kNotFound, which is how createInstance tells an instance that
      // exists but failed from one that has vanished.
      if (last_state == gen::InstanceState::kError) {
        return std::unexpected(base::Error("instance entered `error` state during create reconciliation: " +
                                           last_reason));
      }
    }
    // A failed sleep ends the wait with its own error instead of going on to read again.
    if (auto slept = clock.SleepFor(ctx, kInstanceWaitInterval); !slept) return std::unexpected(slept.error());
  }
  return std::unexpected(base::Error(fmt::format("instance {} never reached a stable state (last seen: {}) within {}{}",
                                                 id, last_state, base::FormatDuration(kInstanceWaitTimeout),
                                                 last_reason.empty() ? "" : ": " + last_reason)));
}

// True when a member the plan knows differs from the prior one; members the
// plan leaves open are the platform's to report.
bool MetadataOptionsChanged(const MetadataOptionsValue& plan, const MetadataOptionsValue& prior) {
  // An unknown or null plan asks for nothing, so it is no change, while a known plan over an
  // unknown or null prior always is. With both known, members are compared one by one: a plan of
  // http_tokens "required" over "optional" is a change, and a hop limit unknown in the plan is
  // ignored whatever the prior holds.
  if (!Known(plan)) return false;
  if (!Known(prior)) return true;
  auto differs = [](const types::AttrValue& p, const types::AttrValue& q) { return Known(p) && !p.Equal(q); };
  return differs(plan.HttpEndpoint, prior.HttpEndpoint) ||
         differs(plan.HttpPutResponseHopLimit, prior.HttpPutResponseHopLimit) ||
         differs(plan.HttpTokens, prior.HttpTokens) || differs(plan.InstanceMetadataTags, prior.InstanceMetadataTags);
}

// Enables or disables the agent and turns what the platform leaves undone in the guest into
// warnings. Only a failed call adds an error, so beforeInstanceUpdate goes on with its later steps
// after a warning.
void ToggleAgent(const common::frameTools& t, const base::Context& ctx, const std::string& project,
                 const std::string& id, bool enable, tf::diag::Diagnostics& diags) {
  if (enable) {
    auto got = t.client.compute->EnableInstanceAgentWithResponse(ctx, project, id, gen::EnableInstanceAgentRequest{});
    const auto* enabled = common::Record(t.client, got, "Enable instance agent", diags);
    // With "automatic" activation the user has nothing to do. Any other value means the agent is
    // enabled on the platform but still needs a command run in the guest.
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
  // "requested" and "deactivating" mean the uninstall is under way. Any other status is shown with
  // the platform's message, because the agent may remain in the guest although it is disabled.
  if (const auto& status = disabled->Uninstall.Status.Value(); status != "requested" && status != "deactivating") {
    diags.AddWarning("Instance agent disabled; the guest was not cleaned up",
                     fmt::format("{}: {}", status, disabled->Uninstall.Message));
  }
}

// Sets the security groups on the instance's primary network interface, which is where the
// platform keeps them. A list that is unknown, null or equal to the prior one sends nothing; a
// known empty list that differs is sent as it is.
void ApplySecurityGroups(const common::frameTools& t, const base::Context& ctx, const InstanceModel& plan,
                         const InstanceModel& prior, tf::diag::Diagnostics& diags) {
  if (!Known(plan.SecurityGroupIds) || plan.SecurityGroupIds.Equal(prior.SecurityGroupIds)) return;
  std::vector<std::string> groups;
  diags.Append(plan.SecurityGroupIds.ElementsAs(groups));
  if (diags.HasError()) return;
  const std::string project = plan.ProjectId.ValueString();
  const std::string id = plan.Id.ValueString();
  // The interface id comes from the prior state, as the plan may hold it unknown. Only when the
  // state has none is the instance read to find it.
  std::string nic = StringOrEmpty(prior.PrimaryNicId);
  if (nic.empty()) {
    auto got = t.client.compute->GetInstanceWithResponse(ctx, project, id);
    const auto* instance = common::Record(t.client, got, "Update security groups", diags);
    if (instance == nullptr) return;
    nic = instance->PrimaryNicId.value_or("");
  }
  // Without this check an instance launched with no network would lead to an update addressed to
  // an empty interface id.
  if (nic.empty()) {
    diags.AddAttributeError(AttributePath().WithAttributeName("security_group_ids"), "Update security groups",
                            fmt::format("instance {} has no network interface, so it has no security groups to "
                                        "change",
                                        id));
    return;
  }
  // The body carries the whole planned list, not the difference from the prior one.
  gen::UpdateNetworkInterfaceRequest body;
  body.SecurityGroupIds = gen::List<std::string>(std::move(groups));
  auto got = t.client.network->UpdateNetworkInterfaceWithResponse(ctx, project, nic, body);
  // There are two ways to fail: no answer at all, reported with the transport error, and an answer
  // without the record, reported with the interface id and the platform's HTTP error.
  if (!got) {
    diags.AddError("Update security groups", got.error().Text());
  } else if (!got->JSON200) {
    diags.AddError("Update security groups",
                   fmt::format("network interface {}: {}", nic,
                               t.client.HTTPError(got->StatusCode(), got->Body).Text()));
  }
}

// Grows the root volume to the planned size. State is used only to skip an unchanged size; the
// decision to grow, refuse or do nothing is made against the volume as the platform reports it
// now.
void GrowRootVolume(const common::frameTools& t, const base::Context& ctx, const InstanceModel& plan,
                    const InstanceModel& prior, tf::diag::Diagnostics& diags) {
  if (!Known(plan.RootVolumeSizeBytes)) return;
  if (Known(prior.RootVolumeSizeBytes) && prior.RootVolumeSizeBytes.ValueInt64() == plan.RootVolumeSizeBytes.ValueInt64()) {
    return;
  }
  const std::int64_t target = plan.RootVolumeSizeBytes.ValueInt64();
  // The resize is addressed to the volume, not the instance, so its id must already be in the
  // prior state.
  const std::string volume_id = StringOrEmpty(prior.RootVolumeId);
  if (volume_id.empty()) {
    diags.AddError("Resize root volume", "the instance has no root volume id in state; run terraform refresh");
    return;
  }
  const std::string project = plan.ProjectId.ValueString();
  auto volume = common::getVolume(ctx, t.client, project, volume_id);
  if (!volume) {
    diags.AddError("Resize root volume", volume.error().Text());
    return;
  }
  // The volume may already have the target size although state says otherwise, for instance after
  // an earlier apply that resized it and then failed. Resizing again would be pointless.
  if (target == volume->SizeBytes) return;
  // The plan modifier compares sizes at plan time, while this check sees the live size. If state
  // holds 10 GiB, the volume has since grown to 30 GiB and the plan asks for 20 GiB, only this
  // check catches it.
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

// An action of the instance on the plan's path with `body`: the answered
// instance, or none with the error added under `summary`.
template <class Body, class Call>
std::optional<gen::Instance> Act(const common::frameTools& t, const base::Context& ctx, const InstanceModel& plan,
                                 const Body& body, Call call, const char* summary, tf::diag::Diagnostics& diags) {
  // The callers build `body` in the argument list with the same diags, so an error from building
  // it is already present here and the request is not sent.
  if (diags.HasError()) return std::nullopt;
  // A call through a member pointer cannot use default arguments, so the empty editors are passed
  // explicitly.
  auto got = ((*t.client.compute).*call)(ctx, plan.ProjectId.ValueString(), plan.Id.ValueString(), body, {});
  return common::RecordCopy(t.client, got, summary, diags);
}

}  // namespace

// Starts from the generated schema and appends the plan modifiers the generator does not supply,
// keeping those already on an attribute.
tf::schema::Schema instanceSchema(const base::Context& ctx) {
  tf::schema::Schema s = resource_instance::InstanceResourceSchema(ctx);
  auto add = [&](const char* name, tf::planmodifier::ModifierPtr modifier) {
    // `at` throws for a name the generated schema lacks, so an attribute renamed there fails here
    // instead of quietly gaining an empty entry.
    s.attributes.at(name).options.plan_modifiers.push_back(std::move(modifier));
  };
  // Either spelling of the pool replaces the instance when the pool it
  // means changes.
  auto pool = [] {
    return common::floatingIPPoolReplace(
        "floating_ip_pool", "floating_ippool",
        "If the effective floating-IP pool changes, Terraform will destroy and recreate the resource.");
  };
  // Added ahead of the pool's replace rule, so that a pool left out of the configuration has taken
  // its value from state before the rule compares it; otherwise an unknown value could look like a
  // change.
  add("floating_ip_pool", tf::planmodifier::UseStateForUnknown());
  add("floating_ip_pool", pool());
  add("floating_ippool", pool());
  add("no_network", common::requiresReplaceIfFlagChanges("If no_network changes, Terraform will destroy and recreate "
                                                         "the resource. No value in state counts as false."));
  add("root_volume_size_bytes",
      common::VolumeNeverShrinks(
          {.attribute = "root_volume_size_bytes",
           .summary = "Root volume cannot shrink",
           .remedy = "to get a smaller root disk, replace the instance (terraform apply -replace=...)",
           .description = "A root volume never shrinks: a smaller size is refused."}));
  // Called last, when the attributes already carry the modifiers added above.
  common::keepStateForReplaceOnlyComputed(ctx, s.attributes);
  return s;
}

// Refuses vcpus and memory_bytes beside an instance type. The test is for not null rather than
// known, so a value that is still unknown while validating counts as set.
void validateInstance(const InstanceModel& config, tf::diag::Diagnostics& diags) {
  common::RefuseBeside(
      config.InstanceType, {{"vcpus", !config.Vcpus.IsNull()}, {"memory_bytes", !config.MemoryBytes.IsNull()}},
      "Custom shape with an instance type",
      [](std::string_view attribute, const std::string& value) {
        return fmt::format("`{0}` belongs to a custom shape, which the platform ignores when `instance_type` is set "
                           "(the instance gets the shape of {1}). Remove `{0}`, or leave `instance_type` unset to "
                           "launch a custom shape.",
                           attribute, value);
      },
      diags);
}

// Completes the generated create body with the two fields that need judgement. When it returns
// early the body is incomplete, so callers must check diags before sending it.
gen::CreateInstanceRequest instanceCreateBody(const base::Context&, const InstanceModel& p,
                                              tf::diag::Diagnostics& diags) {
  gen::CreateInstanceRequest body = resource_instance::CreateBody(p, diags);
  if (diags.HasError()) return body;
  // A null, unknown or empty type sets nothing here, which leaves the launch to the custom shape.
  if (const std::string type = StringOrEmpty(p.InstanceType); !type.empty()) body.InstanceType = type;
  // Both spellings of the pool are folded into one value, and only a known result is sent, so the
  // platform picks the pool when neither is set.
  auto pool = deprecated::Resolve(p.FloatingIpPool, p.FloatingIppool, "floating_ip_pool", false, "floating_ippool",
                                  diags);
  if (Known(pool)) body.FloatingIPPool = pool.ValueString();
  return body;
}

// Launches the instance and writes state on every path where it is known to exist. Up to the point
// where launched.object is found, a failure leaves no state; after it, errors go through
// keep_tracked so that the instance can still be destroyed.
void createInstance(const common::frameTools& t, const base::Context& ctx, InstanceModel& plan,
                    tf::tfsdk::State& state, tf::diag::Diagnostics& diags) {
  auto body = instanceCreateBody(ctx, plan, diags);
  if (diags.HasError()) return;

  const std::string project = plan.ProjectId.ValueString();
  // Only "stopped" waits for a stopped instance. A null, unknown or other desired state waits for
  // "running".
  const auto wanted = StringOrEmpty(plan.DesiredState) == "stopped" ? StateSet{"stopped"}
                                                                     : StateSet{"running"};
  // The last instance any wait read, and why the last one found its
  // instance gone.
  std::optional<gen::Instance> last_seen;
  std::string gone;
  // CreateUnderKey sends the launch and calls the settle function on the accepted instance. The
  // key is derived from the plan, and the editor handed to the send function has to reach the
  // request, since it is passed in for each send.
  common::CreatedObject<gen::Instance> launched = common::CreateUnderKey(
      t.client, t.logger,
      {.what = "velmora_instance create",
       .key = resource_instance::SealedCreateKey(t.client, plan),
       .noun = "instance",
       .status = 202,
       .settle_failed = ""},
      [&](const gen::RequestEditorFn& editor) {
        return t.client.compute->CreateInstanceWithResponse(ctx, project, body, {editor});
      },
      &gen::CreateInstanceResponse::JSON202,
      [&](const gen::Instance& accepted) -> common::Settled<gen::Instance> {
        // Stored before the first poll, so there is an instance to track even if no later read
        // succeeds.
        last_seen = accepted;
        auto stable = pollUntilStable(ctx, t.client, t.clock, project, accepted.Id, wanted, &last_seen);
        // The settle function has three outcomes: the instance when it is stable, an error when
        // the wait failed but the instance may still exist, and an empty optional when it is gone.
        // Only a kNotFound error becomes the empty result, and its text is kept in `gone` for the
        // messages below.
        if (stable) return std::optional<gen::Instance>(std::move(*stable));
        if (!stable.error().Is(base::ErrorKind::kNotFound)) return std::unexpected(std::move(stable.error()));
        gone = stable.error().Text();
        return std::optional<gen::Instance>();
      });
  if (launched.gone) launched.error = gone;
  if (!launched.object && !launched.gone && !gone.empty() && last_seen) {
    // The resend was refused: the first instance may exist after all (a
    // platform slow to show it), so it stays tracked with the error, and
    // the next refresh drops it if it is really gone.
    launched.error += " (sent again because " + gone + ")";
    // Giving the result an object while its error is set leads past the plain failure below to the
    // branch that both reports the error and keeps the instance tracked.
    launched.object = last_seen;
  }
  if (!launched.object) {
    diags.AddError("Create instance", launched.error);
    return;
  }
  const std::string id = launched.object->Id;
  // Set before keep_tracked can run, because that copies the plan and a state without the id could
  // not be refreshed or destroyed.
  plan.Id = tf::types::StringValue::Known(id);

  // From here on the instance exists: whatever fails, it stays in state
  // (tainted, so the next apply replaces it) rather than running untracked,
  // the last instance seen copied in, unknowns null.
  auto keep_tracked = [&] {
    InstanceModel tracked = plan;
    if (last_seen) {
      // Diagnostics of the copy do not matter here: the create already failed.
      (void)syncInstanceState(ctx, tracked, *last_seen, common::AnswerTo::kWrite);
    }
    // State may not hold unknown values after an apply, so what the failed create never learned is
    // stored as null.
    nullInstanceUnknowns(tracked);
    diags.Append(state.Set(tracked));
  };

  if (!launched.error.empty()) {
    diags.AddError("Create instance", launched.error);
    keep_tracked();
    return;
  }
  if (launched.replayed) {
    // Judged before any step of this resource's own touches it.
    InstanceModel copy = plan;
    diags.Append(syncInstanceState(ctx, copy, *launched.object, common::AnswerTo::kWrite));
    if (diags.HasError() || !common::TakesReplayed(state, plan, copy, launched,
                                                   {.type = "velmora_instance", .parts = {}}, "Create instance",
                                                   diags)) {
      return;
    }
  }
  gen::Instance instance = *launched.object;
  // The options are sent in their own call after the launch has settled. If that call fails the
  // instance already runs, so it is tracked; if it succeeds, its answer replaces the launch answer
  // as the source for state.
  if (Known(plan.MetadataOptions)) {
    auto changed = modifyMetadataOptions(t, ctx, plan, diags);
    if (!changed) {
      keep_tracked();
      return;
    }
    instance = *changed;
    last_seen = instance;
  }
  InstanceModel model = plan;
  diags.Append(syncInstanceState(ctx, model, instance, common::AnswerTo::kWrite));
  // The group list and the volume size come from other records, and the sync before this supplies
  // the interface and volume ids needed to find them.
  readInstanceBack(t, ctx, model, diags);
  // A failed read-back does not drop the instance. The model is still stored, with what could not
  // be read set to null.
  if (diags.HasError()) nullInstanceUnknowns(model);
  diags.Append(state.Set(model));
}

// Merges the reported options with those held, member by member. An answered member is taken; one
// left out keeps the held value only if that equals the default given here, and is null otherwise.
// With http_tokens left out, a held "required" stays, while a held "optional" becomes null and so
// shows up as a difference.
MetadataOptionsValue metadataOptionsWithDefaults(const std::optional<gen::MetadataOptions>& reported,
                                                 const MetadataOptionsValue& was, tf::diag::Diagnostics& diags) {
  // With nothing reported and nothing held the object stays null, rather than becoming an object
  // of null members.
  if (!reported && !Known(was)) return MetadataOptionsValue();
  const gen::MetadataOptions got = reported.value_or(gen::MetadataOptions{});
  const MetadataOptionsValue held = Known(was) ? was : MetadataOptionsValue();
  const auto text = [&](const StringValue& h, const auto& answered, std::string_view fallback) {
    if (answered) return fields::Read<fields::ReadRule::kAsAnswered>(h, answered, diags);
    return Known(h) && h.ValueString() == fallback ? h : StringValue();
  };
  // The hop limit follows the same rule with 1 as its default: left out of the answer, a held 1
  // stays and a held 2 becomes null.
  const Int64Value hops = got.HttpPutResponseHopLimit
                              ? fields::Read<fields::ReadRule::kAsAnswered>(held.HttpPutResponseHopLimit,
                                                                            got.HttpPutResponseHopLimit, diags)
                          : Known(held.HttpPutResponseHopLimit) && held.HttpPutResponseHopLimit.ValueInt64() == 1
                              ? held.HttpPutResponseHopLimit
                              : Int64Value();
  return resource_instance::NewMetadataOptionsValue(
      MetadataOptionsValue::AttributeTypes(),
      {{"http_endpoint", text(held.HttpEndpoint, got.HttpEndpoint, "enabled")},
       {"http_put_response_hop_limit", hops},
       {"http_tokens", text(held.HttpTokens, got.HttpTokens, "required")},
       {"instance_metadata_tags", text(held.InstanceMetadataTags, got.InstanceMetadataTags, "disabled")}},
      diags);
}

void nullInstanceUnknowns(InstanceModel& m) {
  // The options are copied before NullUnknowns runs, so the rebuild below works from the original
  // members whatever that call does to the nested object.
  const MetadataOptionsValue options = m.MetadataOptions;
  common::NullUnknowns(m);
  // A wholly unknown object becomes null and a null one stays null; only a known object can have
  // single unknown members to clear.
  if (!Known(options)) {
    m.MetadataOptions = options.IsNull() ? options : MetadataOptionsValue();
    return;
  }
  // Each member is cleared on its own, so known siblings survive: an endpoint "enabled" with an
  // unknown hop limit becomes "enabled" with a null one.
  auto endpoint = options.HttpEndpoint;
  auto hops = options.HttpPutResponseHopLimit;
  auto tokens = options.HttpTokens;
  auto tags = options.InstanceMetadataTags;
  common::NullIfUnknown(endpoint);
  common::NullIfUnknown(hops);
  common::NullIfUnknown(tokens);
  common::NullIfUnknown(tags);
  tf::diag::Diagnostics ignored;
  m.MetadataOptions = resource_instance::NewMetadataOptionsValue(
      MetadataOptionsValue::AttributeTypes(),
      {{"http_endpoint", endpoint}, {"http_put_response_hop_limit", hops}, {"http_tokens", tokens},
       {"instance_metadata_tags", tags}},
      ignored);
}

// Copies an instance answer into the model: the generated sync first, then the attributes whose
// meaning it cannot settle. The later steps overwrite or fill in what the first one left, so the
// order matters. It sends no requests; what the instance record lacks is left to readInstanceBack.
tf::diag::Diagnostics syncInstanceState(const base::Context&, InstanceModel& m, const gen::Instance& in,
                                        common::AnswerTo to) {
  tf::diag::Diagnostics diags;
  resource_instance::SyncAnswer(m, in, to, diags);
  m.MetadataOptions = metadataOptionsWithDefaults(in.MetadataOptions, m.MetadataOptions, diags);

  // The platform's default autostart is false: a planned false it leaves
  // out is what it holds.
  if (in.Autostart || !(Known(m.Autostart) && !m.Autostart.ValueBool())) m.Autostart = common::NullableBool(in.Autostart);
  if (in.AgentEnrolledAt) {
    // Formatted with a zero offset, so the text in state does not depend on the offset the answer
    // happened to use.
    gen::Time utc = *in.AgentEnrolledAt;
    utc.offset = 0;
    m.AgentEnrolledAt = StringValue::Known(gen::FormatTime(utc));
  } else {
    m.AgentEnrolledAt = StringValue();
  }
  // An answer without an activation counts as "install-command", so the attribute always ends up
  // known.
  m.AgentActivation = StringValue::Known(in.AgentActivation ? in.AgentActivation->Value() : "install-command");
  // Only a null address is filled in from the primary interface, so one already in the model is
  // not overwritten; an empty answer stays null.
  if (m.PrivateIp.IsNull()) m.PrivateIp = common::NullIfEmpty(in.PrimaryPrivateIP);
  // No answer carries the subnets asked for; a state that holds none (an
  // import, a launch that named none) takes the primary interface's subnet,
  // the one the instance is in, as the security groups are read back.
  if (m.SubnetIds.IsNull() && in.NetworkInterfaces) {
    for (const gen::InstanceNICAttachment& nic : *in.NetworkInterfaces) {
      // Secondary interfaces and those without a subnet are passed over, and the first primary one
      // with a subnet ends the search. If none qualifies, subnet_ids stays null.
      if (!nic.Primary || !nic.SubnetId || nic.SubnetId->empty()) continue;
      m.SubnetIds = common::StringList({*nic.SubnetId});
      break;
    }
  }
  return diags;
}

// Gives the sync a signature that reports through the caller's diags. syncInstanceState does not
// use its context, so a background one is enough.
void syncInstanceAnswer(InstanceModel& model, const gen::Instance& instance, common::AnswerTo to,
                        tf::diag::Diagnostics& diags) {
  diags.Append(syncInstanceState(base::Context::Background(), model, instance, to));
}

// Refreshes the two attributes the instance record does not carry: the security groups from the
// primary interface and the size from the root volume. The model must have been synced first, as
// an empty id skips its read. The reads are independent, so a failure of the first does not
// prevent the second.
void readInstanceBack(const common::frameTools& t, const base::Context& ctx, InstanceModel& m,
                      tf::diag::Diagnostics& diags) {
  const std::string project = m.ProjectId.ValueString();
  // An answer without the record: a 404 leaves the model as it is.
  const auto failed = [&](const auto& got, const char* summary, const std::string& what) {
    // A 200 answer without a decoded record also lands here and is reported, since only the 404 is
    // passed over in silence.
    if (!got) {
      diags.AddError(summary, got.error().Text());
    } else if (got->StatusCode() != 404) {
      diags.AddError(summary, what + ": " + t.client.HTTPError(got->StatusCode(), got->Body).Text());
    }
  };
  if (const std::string id = StringOrEmpty(m.PrimaryNicId); !id.empty()) {
    const auto got = t.client.network->GetNetworkInterfaceWithResponse(ctx, project, id);
    if (got && got->JSON200) {
      m.SecurityGroupIds =
          fields::Read<fields::ReadRule::kSameMembers>(m.SecurityGroupIds, got->JSON200->SecurityGroupIds, diags);
    } else {
      failed(got, "Read security groups", "network interface " + id);
    }
  }
  if (const std::string id = StringOrEmpty(m.RootVolumeId); !id.empty()) {
    const auto got = t.client.images->GetVolumeWithResponse(ctx, project, id);
    if (got && got->JSON200) {
      m.RootVolumeSizeBytes =
          fields::Read<fields::ReadRule::kAsAnswered>(m.RootVolumeSizeBytes, got->JSON200->SizeBytes, diags);
    } else {
      failed(got, "Read root volume", "volume " + id);
    }
  }
}

// Fits readInstanceBack to a signature that also passes the prior model, which is not needed here.
void readUpdatedInstanceBack(const common::frameTools& t, const base::Context& ctx, InstanceModel& plan,
                             const InstanceModel&, tf::diag::Diagnostics& diags) {
  readInstanceBack(t, ctx, plan, diags);
}

// Sends the planned metadata options as one action. An empty result always comes with an error in
// diags, so callers may test either.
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

// Applies the changes that have actions of their own, comparing plan with prior so that an
// unchanged attribute sends nothing. Each step runs only if those before it added no error, and
// steps already done are not undone, so a retry starts from whatever the platform then holds.
void beforeInstanceUpdate(const common::frameTools& t, const base::Context& ctx, const InstanceModel& plan,
                          const InstanceModel& prior, tf::diag::Diagnostics& diags) {
  const std::string project = plan.ProjectId.ValueString();
  const std::string id = plan.Id.ValueString();

  // An unconfigured profile plans unknown; that is no wish to detach it.
  if (Known(plan.IamInstanceProfileId) && !plan.IamInstanceProfileId.Equal(prior.IamInstanceProfileId)) {
    if (!replaceProfile(t, ctx, plan, diags)) return;
  }
  // An unknown or null prior counts as a change, so a known setting is sent even if it matches
  // what the platform has. An unknown or null plan leaves the agent alone.
  if (Known(plan.AgentEnabled) && (!Known(prior.AgentEnabled) || prior.AgentEnabled.ValueBool() != plan.AgentEnabled.ValueBool())) {
    ToggleAgent(t, ctx, project, id, plan.AgentEnabled.ValueBool(), diags);
    if (diags.HasError()) return;
  }
  ApplySecurityGroups(t, ctx, plan, prior, diags);
  if (diags.HasError()) return;
  GrowRootVolume(t, ctx, plan, prior, diags);
  if (diags.HasError()) return;
  if (MetadataOptionsChanged(plan.MetadataOptions, prior.MetadataOptions)) {
    // The returned instance is not needed because a failure is already in diags and this is the
    // last step.
    modifyMetadataOptions(t, ctx, plan, diags);
  }
}

// Waits for the desired state when the update's answer does not show it yet, for example "stopped"
// planned while the answer still reads "running". On success `instance` is replaced by the settled
// one; on failure it keeps the earlier answer and the error is added.
void settleUpdatedInstance(const common::frameTools& t, const base::Context& ctx, const InstanceModel& plan,
                           gen::Instance& instance, tf::diag::Diagnostics& diags) {
  if (!Known(plan.DesiredState) || plan.DesiredState.ValueString() == instance.State.Value()) return;
  auto stable = pollUntilStable(ctx, t.client, t.clock, plan.ProjectId.ValueString(), plan.Id.ValueString(),
                                StateSet{plan.DesiredState.ValueString()});
  if (!stable) {
    diags.AddError("Update instance", stable.error().Text());
    return;
  }
  instance = *stable;
}

}  // namespace compute
