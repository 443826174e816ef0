#include "internal/resources/asg/launch_template.h"

#include <optional>
#include <string>
#include <utility>

#include "api/gen/autoscaling.api.gen.h"
#include "codegen/generated/resource_asg_launch_template_api.h"
#include "internal/resources/asg/frame.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/common/create.h"

namespace asg {

namespace resource = tf::resource;
namespace types = tf::types;
using resource_asg_launch_template::VersionValue;
using types::Known;

namespace {

// The rule of sameConfiguredBlueprint over one attribute map.
bool SameConfigured(const types::AttrValues& planned, const types::AttrValues& prior,
                    const types::AttrValues& config) {
  for (const auto& [name, plan] : planned) {
    auto c = config.find(name);
    const bool configured = c != config.end() && !c->second.IsNull();
    if (!configured && plan.IsUnknown()) continue;
    auto p = prior.find(name);
    if (p == prior.end()) return false;
    const auto* plan_object = plan.As<types::ObjectValue>();
    const auto* prior_object = p->second.As<types::ObjectValue>();
    const auto* config_object = configured ? c->second.As<types::ObjectValue>() : nullptr;
    if (plan_object && prior_object && config_object && Known(*plan_object) && Known(*prior_object) &&
        Known(*config_object)) {
      if (!SameConfigured(plan_object->Attributes(), prior_object->Attributes(), config_object->Attributes())) {
        return false;
      }
      continue;
    }
    if (!plan.Equal(p->second)) return false;
  }
  return true;
}

// The members of a block by name; none for a block that is not known.
types::AttrValues Members(const VersionValue& block) {
  tf::diag::Diagnostics none;
  return block.ToObjectValue(none).Attributes();
}

// A stored version as a known `version` block, with `prior` (the plan's or
// the state's block) deciding what the members' rules keep; a version that
// does not convert gives a null block, beside its errors.
VersionValue storedVersion(const gen::LaunchTemplateVersion& version, const VersionValue& prior,
                           tf::diag::Diagnostics& diags) {
  tf::diag::Diagnostics local;
  VersionValue got = resource_asg_launch_template::ReadVersion(Known(prior) ? prior : VersionValue(), version, local);
  diags.Append(local);
  if (local.HasError()) return VersionValue();
  return got;
}

// The template's own attributes of a create's answer.
gen::LaunchTemplate templateOf(const gen::LaunchTemplateWithVersion& m) {
  return gen::LaunchTemplate{m.Arn,  m.CreatedAt, m.CreatedBy,       m.DefaultVersionId, m.Description, m.Id,
                             m.LatestVersionId, m.Name, m.ProjectId, m.Tags,              m.UpdatedAt};
}

}  // namespace

bool sameConfiguredBlueprint(const VersionValue& planned, const VersionValue& prior, const VersionValue& config) {
  return SameConfigured(Members(planned), Members(prior), Members(config));
}

void planLaunchTemplate(const base::Context&, const resource::ModifyPlanRequest& req,
                        resource::ModifyPlanResponse& resp) {
  if (req.state.IsNull() || req.plan.IsNull()) return;
  AsgLaunchTemplateModel plan, prior, config;
  resp.diagnostics.Append(req.plan.Get(plan));
  resp.diagnostics.Append(req.state.Get(prior));
  resp.diagnostics.Append(req.config.Get(config));
  if (resp.diagnostics.HasError()) return;
  if (!Known(plan.Version) || !Known(prior.Version)) {
    plan.LatestVersionId = types::StringValue::Unknown();
  } else if (sameConfiguredBlueprint(plan.Version, prior.Version, config.Version)) {
    plan.Version = prior.Version;
  } else {
    plan.LatestVersionId = types::StringValue::Unknown();
  }
  resp.diagnostics.Append(resp.plan.Set(plan));
}

common::CreatedObject<gen::LaunchTemplateWithVersion> createLaunchTemplate(const common::frameTools& t,
                                                                         const base::Context& ctx,
                                                                         AsgLaunchTemplateModel& m,
                                                                         tf::diag::Diagnostics& diags) {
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
      // The read-back holds the template as it stands, not its version:
      // the version is the create's answer. Only a 404 reads as gone.
      [&](const gen::LaunchTemplateWithVersion& made) -> common::Settled<gen::LaunchTemplateWithVersion> {
        auto read = common::LiveRecord(t.client,
                                       t.client.autoscaling->GetLaunchTemplateWithResponse(ctx, project, made.Id),
                                       [](const gen::LaunchTemplate&) { return true; });
        if (!read) return std::unexpected(std::move(read.error()));
        if (!*read) return std::optional<gen::LaunchTemplateWithVersion>();
        const gen::LaunchTemplate& now = **read;
        return gen::LaunchTemplateWithVersion{
            now.Arn,  now.CreatedAt, now.CreatedBy, now.DefaultVersionId, now.Description, now.Id, now.LatestVersionId,
            now.Name, now.ProjectId, now.Tags,      now.UpdatedAt,        made.Version};
      });
}

void syncCreatedLaunchTemplate(AsgLaunchTemplateModel& m, const gen::LaunchTemplateWithVersion& made,
                               tf::diag::Diagnostics& diags) {
  resource_asg_launch_template::Sync(m, templateOf(made), diags);
  VersionValue block = storedVersion(made.Version, m.Version, diags);
  if (!diags.HasError()) m.Version = block;
}

void readCurrentVersion(const common::frameTools& t, const base::Context& ctx, AsgLaunchTemplateModel& m,
                        tf::diag::Diagnostics& diags) {
  if (Known(m.Version)) return;
  auto version = t.client.autoscaling->GetLaunchTemplateVersionWithResponse(ctx, m.ProjectId.ValueString(),
                                                                            m.Id.ValueString(),
                                                                            m.LatestVersionId.ValueString());
  const auto* stored = common::Record(t.client, version, "Read launch template version", diags);
  if (stored != nullptr) m.Version = storedVersion(*stored, m.Version, diags);
}

void createChangedVersion(const common::frameTools& t, const base::Context& ctx, AsgLaunchTemplateModel& plan,
                          const AsgLaunchTemplateModel& prior, tf::diag::Diagnostics& diags) {
  if (plan.Version.Equal(prior.Version)) {
    plan.Version = prior.Version;
    return;
  }
  const gen::LaunchTemplateVersionSpec request = resource_asg_launch_template::VersionBody(plan.Version, diags);
  if (diags.HasError()) return;
  auto version = t.client.autoscaling->CreateLaunchTemplateVersionWithResponse(ctx, prior.ProjectId.ValueString(),
                                                                               prior.Id.ValueString(), request);
  const auto* made = common::Record(t.client, version, &gen::CreateLaunchTemplateVersionResponse::JSON201,
                                    "Create launch template version", diags);
  if (made == nullptr) return;
  plan.Version = storedVersion(*made, plan.Version, diags);
  plan.LatestVersionId = types::StringValue::Known(made->Id);
}

}  // namespace asg
