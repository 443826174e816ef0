#include "internal/resources/asg/launch_template.h"

#include <string>

#include "codegen/generated/resource_asg_launch_template_version_api.h"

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

base::Result<gen::GetLaunchTemplateVersionResponse> refuseVersionUpdate(
    const common::frameTools&, const base::Context&,
    const resource_asg_launch_template_version::AsgLaunchTemplateVersionModel&,
    const resource_asg_launch_template_version::AsgLaunchTemplateVersionModel&, tf::diag::Diagnostics& diags) {
  const std::string detail = "versions are immutable; this is a provider bug";
  diags.AddError(resource_asg_launch_template_version::Frame::kUpdate, detail);
  return base::Fail(detail);
}

}  // namespace asg
