// Create of velmora_instance: the request body, the idempotency key, the
// launch and the wait for the wanted power state.
#include <fmt/format.h>

#include "api/gen/compute.api.gen.h"
#include "codegen/generated/resource_instance_api.h"
#include "framework/planmodifier/standard.h"
#include "framework/types/collection.h"
#include "framework/types/primitive.h"
#include "internal/deprecated/deprecated.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/common/create.h"
#include "internal/resources/common/refused_beside.h"
#include "internal/resources/common/alias_replace.h"
#include "internal/resources/common/replacement.h"
#include "internal/resources/common/volume_size.h"
#include "internal/resources/compute/instance.h"
#include "internal/resources/compute/instance_wait.h"
#include "internal/velmoraclient/idempotency.h"
#include "internal/velmoraclient/replay.h"

namespace compute {
namespace {

using velmoraclient::StringOrEmpty;

}  // namespace

// Shapes the schema, checks and request body of an instance, and carries its launch through to
// state. createInstance builds the body, sends it under an idempotency key, polls for the wanted
// power state, sends the metadata options in a call of their own and stores the model synced from
// the last answer. Errors gather in the caller's `diags`, which is looked at between steps. Up to
// the moment an instance is known to exist a failure leaves the state untouched; later failures of
// the wait or of the metadata call store what was last seen of it.
tf::schema::Schema instanceSchema(const base::Context& ctx) {
  tf::schema::Schema s = resource_instance::InstanceResourceSchema(ctx);
  auto add = [&](const char* name, tf::planmodifier::ModifierPtr modifier) {
    s.attributes.at(name).options.plan_modifiers.push_back(std::move(modifier));
  };
  // Either spelling of the pool replaces the instance when the pool it
  // means changes.
  auto pool = [] {
    return common::floatingIPPoolReplace(
        "floating_ip_pool", "floating_ippool",
        "If the effective floating-IP pool changes, Terraform will destroy and recreate the resource.");
  };
  // Stands in the list ahead of pool(), so an unknown planned pool has taken the value in state
  // before the replace rule compares the two.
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
  // Comes after the additions above, so it works on the attributes with their full lists of
  // modifiers.
  common::keepStateForReplaceOnlyComputed(ctx, s.attributes);
  return s;
}

void validateInstance(const InstanceModel& config, tf::diag::Diagnostics& diags) {
  // The test is for null, not for known: a `vcpus` that refers to a value not yet computed counts
  // as set too.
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

gen::CreateInstanceRequest instanceCreateBody(const base::Context&, const InstanceModel& p,
                                              tf::diag::Diagnostics& diags) {
  gen::CreateInstanceRequest body = resource_instance::CreateBody(p, diags);
  if (diags.HasError()) return body;
  // An empty type is treated like an unset one and is not written to the body.
  if (const std::string type = StringOrEmpty(p.InstanceType); !type.empty()) body.InstanceType = type;
  auto pool = deprecated::Resolve(p.FloatingIpPool, p.FloatingIppool, "floating_ip_pool", false, "floating_ippool",
                                  diags);
  // A pool that is null or still unknown leaves the request field as it is.
  if (Known(pool)) body.FloatingIPPool = pool.ValueString();
  return body;
}

void createInstance(const common::frameTools& t, const base::Context& ctx, InstanceModel& plan,
                    tf::tfsdk::State& state, tf::diag::Diagnostics& diags) {
  auto body = instanceCreateBody(ctx, plan, diags);
  if (diags.HasError()) return;

  const std::string project = plan.ProjectId.ValueString();
  // Only "stopped" waits for a stopped instance; any other desired state, an unset one included,
  // waits for "running".
  const auto wanted = StringOrEmpty(plan.DesiredState) == "stopped" ? stableStates({"stopped"})
                                                                     : stableStates({"running"});
  // The last instance any wait read, and why the last one found its
  // instance gone.
  std::optional<gen::Instance> last_seen;
  std::string gone;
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
        // Recorded before the first poll, so that a wait failing on its very first read still
        // leaves an instance to track.
        last_seen = accepted;
        auto stable = pollUntilStable(ctx, t.client, t.clock, project, accepted.Id, wanted, &last_seen);
        if (stable) return std::optional<gen::Instance>(std::move(*stable));
        // A 404 is not passed on as an error: the empty optional tells CreateUnderKey that the
        // object is gone, and it sends the create once more with a fresh key. Any other failure,
        // such as the timeout, ends the create with that error.
        if (!stable.error().Is(base::ErrorKind::kNotFound)) return std::unexpected(std::move(stable.error()));
        gone = stable.error().Text();
        return std::optional<gen::Instance>();
      });
  if (launched.gone) launched.error = gone;
  // `gone` is never cleared, so its text here means that an earlier wait read 404 and the error
  // now at hand came from the second send. The message then carries both, as in "<refusal> (sent
  // again because <text of the 404>)".
  if (!launched.object && !launched.gone && !gone.empty() && last_seen) {
    // The resend was refused: the first instance may exist after all (a
    // platform slow to show it), so it stays tracked with the error, and
    // the next refresh drops it if it is really gone.
    launched.error += " (sent again because " + gone + ")";
    launched.object = last_seen;
  }
  // With no object there is no id to store, so the error is all that is reported.
  if (!launched.object) {
    diags.AddError("Create instance", launched.error);
    return;
  }
  const std::string id = launched.object->Id;
  // Set before keep_tracked can run, because that builds the stored model from `plan`.
  plan.Id = tf::types::StringValue::Known(id);

  // From here on the instance exists: whatever fails, it stays in state
  // (tainted, so the next apply replaces it) rather than running untracked.
  auto keep_tracked = [&] { diags.Append(state.Set(trackedAfterFailedCreate(ctx, plan, last_seen))); };

  if (!launched.error.empty()) {
    diags.AddError("Create instance", launched.error);
    keep_tracked();
    return;
  }
  if (launched.replayed) {
    // Judged before any step of this resource's own touches it.
    InstanceModel copy = plan;
    // Synced into a copy, so that `plan` keeps its planned values for the comparison and for the
    // steps below.
    diags.Append(syncInstanceState(ctx, copy, *launched.object, common::AnswerTo::kWrite));
    if (diags.HasError() || !common::TakesReplayed(state, plan, copy, launched,
                                                   {.type = "velmora_instance", .parts = {}}, "Create instance",
                                                   diags)) {
      return;
    }
  }
  gen::Instance instance = *launched.object;
  // The create request leaves these options out, so known ones need this second call; null or
  // unknown ones send nothing.
  if (Known(plan.MetadataOptions)) {
    auto changed = modifyMetadataOptions(t, ctx, plan, diags);
    if (!changed) {
      keep_tracked();
      return;
    }
    // The later answer replaces the launch's, or the sync below would copy the options from before
    // the change.
    instance = *changed;
    last_seen = instance;
  }
  // Starts from the plan because the sync keeps the model's value for inputs the platform does not
  // report.
  InstanceModel model = plan;
  diags.Append(syncInstanceState(ctx, model, instance, common::AnswerTo::kWrite));
  readInstanceBack(t, ctx, model, diags);
  // An error from the sync or the read-back does not stop the store. Values those steps did not
  // fill may still be unknown, and Terraform accepts no unknown value in state after an apply, so
  // they become null.
  if (diags.HasError()) nullInstanceUnknowns(model);
  diags.Append(state.Set(model));
}

}  // namespace compute
