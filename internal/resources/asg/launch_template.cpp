/*
 * Decides when a launch template needs a new blueprint version, and keeps the model's version
 * block in step with the records the platform answers with. At plan time the configured attributes
 * are compared with the stored block. An unchanged block is planned as stored, and otherwise the
 * latest version id is left unknown for the apply to fill. The create, read and update hooks all
 * turn an answered version into a block through one helper, which takes the block held so far so
 * that configured empty values survive. The update relies on the plan step: a block planned as
 * stored compares equal there, and no version request is sent.
 */
#include "internal/resources/asg/launch_template.h"

#include <optional>
#include <string>
#include <utility>

#include "api/gen/autoscaling.api.gen.h"
#include "codegen/generated/resource_asg_launch_template_api.h"
#include "codegen/generated/resource_asg_launch_template_version_api.h"
#include "internal/resources/common/answers.h"

namespace asg {

namespace resource = tf::resource;
namespace types = tf::types;
using resource_asg_launch_template::VersionValue;
using types::Known;

namespace {

// The rule of sameConfiguredBlueprint over one attribute map.
bool SameConfigured(const types::AttrValues& planned, const types::AttrValues& prior,
                    const types::AttrValues& config) {
  // The walk follows the planned names, so the prior and the configuration are only looked up,
  // never walked themselves.
  for (const auto& [name, plan] : planned) {
    auto c = config.find(name);
    const bool configured = c != config.end() && !c->second.IsNull();
    // An open attribute is skipped before the prior is looked at. With subnet_id_strategy null in
    // the configuration and unknown in the plan, a stored "inherited" does not count as a change.
    // A default such as agent_enabled is known in the plan, so it goes on to the comparison even
    // though the configuration leaves it null.
    if (!configured && plan.IsUnknown()) continue;
    auto p = prior.find(name);
    if (p == prior.end()) return false;
    const auto* plan_object = plan.As<types::ObjectValue>();
    const auto* prior_object = p->second.As<types::ObjectValue>();
    // An object is compared member by member only when all three sides hold a known one. A planned
    // {enabled, unknown, unknown, unknown} would never equal a stored {enabled, 1, required,
    // disabled} as a whole, but the recursion skips the three members left open.
    const auto* config_object = configured ? c->second.As<types::ObjectValue>() : nullptr;
    if (plan_object && prior_object && config_object && Known(*plan_object) && Known(*prior_object) &&
        Known(*config_object)) {
      if (!SameConfigured(plan_object->Attributes(), prior_object->Attributes(), config_object->Attributes())) {
        return false;
      }
      continue;
    }
    // A configured value that is still unknown lands here and differs from a known stored one, so
    // it counts as a change.
    if (!plan.Equal(p->second)) return false;
  }
  return true;
}

// The members of a block by name; none for a block that is not known.
types::AttrValues Members(const VersionValue& block) {
  // Conversion messages go to a throwaway collection, because the comparison has nowhere to report
  // them.
  tf::diag::Diagnostics none;
  return block.ToObjectValue(none).Attributes();
}

// The block from a stored version, with `prior` (the plan's or the state's
// block) deciding what the members' rules keep; a record that does not
// convert gives a null block, beside its errors.
VersionValue StoredVersion(const gen::LaunchTemplateVersion& r, const VersionValue& prior,
                           tf::diag::Diagnostics& diags) {
  // Errors are gathered apart first, so that the null result depends on this conversion alone and
  // not on errors the caller already holds in `diags`.
  tf::diag::Diagnostics local;
  VersionValue got = resource_asg_launch_template::ReadVersion(Known(prior) ? prior : VersionValue(), r, local);
  diags.Append(local);
  if (local.HasError()) return VersionValue();
  return got;
}

// The fields the copy reads, which gen::LaunchTemplate and
// gen::LaunchTemplateWithVersion share.
template <class To, class From>
void CopyReadFields(To& to, const From& from) {
  // `Version` is deliberately not among these fields: createLaunchTemplate copies over a record
  // whose answered version has to stay.
  to.Arn = from.Arn;
  to.DefaultVersionId = from.DefaultVersionId;
  to.Description = from.Description;
  to.Id = from.Id;
  to.LatestVersionId = from.LatestVersionId;
  to.Name = from.Name;
  to.ProjectId = from.ProjectId;
  to.Tags = from.Tags;
}

}  // namespace

bool sameConfiguredBlueprint(const VersionValue& planned, const VersionValue& prior, const VersionValue& config) {
  return SameConfigured(Members(planned), Members(prior), Members(config));
}

void planLaunchTemplate(const base::Context&, const resource::ModifyPlanRequest& req,
                        resource::ModifyPlanResponse& resp) {
  // A create has no state and a destroy has no plan, so there are no two blocks to compare and the
  // plan stays as it came.
  if (req.state.IsNull() || req.plan.IsNull()) return;
  AsgLaunchTemplateModel plan, prior, config;
  resp.diagnostics.Append(req.plan.Get(plan));
  resp.diagnostics.Append(req.state.Get(prior));
  resp.diagnostics.Append(req.config.Get(config));
  if (resp.diagnostics.HasError()) return;
  // sameConfiguredBlueprint needs known blocks, so an unknown or null one on either side is
  // treated as a change without comparing.
  if (!Known(plan.Version) || !Known(prior.Version)) {
    plan.LatestVersionId = types::StringValue::Unknown();
  } else if (sameConfiguredBlueprint(plan.Version, prior.Version, config.Version)) {
    // Taking the stored block whole also settles the update: newLaunchTemplateVersion finds both
    // blocks equal and returns before any request.
    plan.Version = prior.Version;
  } else {
    plan.LatestVersionId = types::StringValue::Unknown();
  }
  resp.diagnostics.Append(resp.plan.Set(plan));
}

base::Result<gen::GetLaunchTemplateVersionResponse> refuseVersionUpdate(
    const common::frameTools&, const base::Context&,
    const resource_asg_launch_template_version::AsgLaunchTemplateVersionModel&,
    const resource_asg_launch_template_version::AsgLaunchTemplateVersionModel&, tf::diag::Diagnostics& diags) {
  const std::string detail = "versions are immutable; this is a provider bug";
  diags.AddError(resource_asg_launch_template_version::Frame::kUpdate, detail);
  return base::Fail(detail);
}

common::CreatedObject<gen::LaunchTemplateWithVersion> createLaunchTemplate(const common::frameTools& t,
                                                                           const base::Context& ctx,
                                                                           AsgLaunchTemplateModel& m,
                                                                           tf::diag::Diagnostics& diags) {
  // The body is built before anything is sent, so a model that does not convert ends here with no
  // template made.
  const gen::LaunchTemplateCreateRequest body = resource_asg_launch_template::CreateBody(m, diags);
  if (diags.HasError()) return {};
  const std::string project = m.ProjectId.ValueString();
  return common::CreateUnderKey(
      t.client, t.logger,
      {.what = "velmora_asg_launch_template create",
       .key = resource_asg_launch_template::CreateKey(m),
       .noun = "launch template",
       .status = 201,
       .gone = "launch template {id} is gone: it reads 404 (not found) after its create",
       .settle_failed = ""},
      [&](const gen::RequestEditorFn& editor) {
        return t.client.autoscaling->CreateLaunchTemplateWithResponse(ctx, project, body, {editor});
      },
      &gen::CreateLaunchTemplateResponse::JSON201,
      [&](const gen::LaunchTemplateWithVersion& made) -> common::Settled<gen::LaunchTemplateWithVersion> {
        // The template is read again after the create, and a record in a gone state counts as
        // missing just as a 404 does.
        auto now = common::LiveRecord(t.client, t.client.autoscaling->GetLaunchTemplateWithResponse(ctx, project, made.Id),
                                      [](const auto& got) { return !common::InGoneState(got); });
        // There are three outcomes: an error is passed on, an empty optional says the template is
        // gone, and a record says it stands.
        if (!now) return std::unexpected(std::move(now.error()));
        if (!*now) return std::optional<gen::LaunchTemplateWithVersion>();
        // Starting from the create's answer keeps its version, which the plain template record
        // read back does not carry.
        gen::LaunchTemplateWithVersion out = made;
        CopyReadFields(out, **now);
        return out;
      });
}

void syncCreatedLaunchTemplate(AsgLaunchTemplateModel& m, const gen::LaunchTemplateWithVersion& made,
                               tf::diag::Diagnostics& diags) {
  // Sync takes the plain template record, so the shared fields are moved into one first and the
  // version is handled separately below.
  gen::LaunchTemplate r;
  CopyReadFields(r, made);
  resource_asg_launch_template::Sync(m, r, diags);
  VersionValue block = StoredVersion(made.Version, m.Version, diags);
  // The check covers the errors of Sync as well, so after any error the model keeps the block it
  // had.
  if (!diags.HasError()) m.Version = block;
}

void readLaunchTemplateVersion(const common::frameTools& t, const base::Context& ctx, AsgLaunchTemplateModel& m,
                               tf::diag::Diagnostics& diags) {
  if (Known(m.Version)) return;
  // The version is addressed by the model's own latest version id, so the template's fields must
  // have been copied in before this call.
  auto got = t.client.autoscaling->GetLaunchTemplateVersionWithResponse(
      ctx, m.ProjectId.ValueString(), m.Id.ValueString(), m.LatestVersionId.ValueString());
  const auto* stored = common::Record(t.client, got, "Read launch template version", diags);
  if (stored != nullptr) m.Version = StoredVersion(*stored, m.Version, diags);
}

void newLaunchTemplateVersion(const common::frameTools& t, const base::Context& ctx, AsgLaunchTemplateModel& plan,
                              const AsgLaunchTemplateModel& prior, tf::diag::Diagnostics& diags) {
  if (plan.Version.Equal(prior.Version)) {
    plan.Version = prior.Version;
    return;
  }
  // The body comes from the planned block, while the ids in the request come from the prior state.
  // A conversion error returns before the request.
  const gen::LaunchTemplateVersionSpec body = resource_asg_launch_template::VersionBody(plan.Version, diags);
  if (diags.HasError()) return;
  auto got = t.client.autoscaling->CreateLaunchTemplateVersionWithResponse(ctx, prior.ProjectId.ValueString(),
                                                                          prior.Id.ValueString(), body);
  const auto* made = common::Record(t.client, got, &gen::CreateLaunchTemplateVersionResponse::JSON201,
                                    "Create launch template version", diags);
  if (made == nullptr) return;
  // The planned block serves as the prior here, so a configured "" or [] that the answer leaves
  // out keeps its planned form.
  plan.Version = StoredVersion(*made, plan.Version, diags);
  // This fills the id that planLaunchTemplate left unknown.
  plan.LatestVersionId = types::StringValue::Known(made->Id);
}

}  // namespace asg
