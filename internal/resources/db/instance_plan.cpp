// velmora_db_instance: its schema and the plan rules of an update.
#include <string>

#include "internal/resources/common/prior_values.h"
#include "internal/resources/db/instance.h"
#include "internal/resources/db/util.h"

namespace db {

namespace resource = tf::resource;
namespace types = tf::types;
using tf::tftypes::AttributePath;

void modifyInstancePlan(const base::Context& ctx, const resource::ModifyPlanRequest& req,
                        resource::ModifyPlanResponse& resp) {
  if (req.state.Raw().IsNull() || req.plan.Raw().IsNull()) return;
  instanceModel plan, prior;
  resp.diagnostics.Append(req.plan.Get(plan));
  resp.diagnostics.Append(req.state.Get(prior));
  if (resp.diagnostics.HasError()) return;

  if (types::Known(plan.EngineVersion) && types::Known(prior.EngineVersion) &&
      plan.EngineVersion.ValueString() != prior.EngineVersion.ValueString()) {
    const std::string& p = plan.EngineVersion.ValueString();
    if (p.find('.') == std::string::npos && types::Known(prior.EngineVersionActual) &&
        p == majorOf(prior.EngineVersionActual.ValueString())) {
      plan.EngineVersion = prior.EngineVersion;
    } else {
      plan.EngineVersionActual = types::StringValue::Unknown();
    }
  }

  // The update body has no field for these two: a change would be planned
  // in place and never sent.
  if (types::Known(plan.MasterUserPassword) && types::Known(prior.MasterUserPassword) &&
      plan.MasterUserPassword.ValueString() != prior.MasterUserPassword.ValueString()) {
    resp.diagnostics.AddAttributeError(
        AttributePath().WithAttributeName("master_user_password"), "Master password is set at create only",
        "an existing instance's master password cannot be changed by this resource; rotate it with the "
        "instance's rotate-master-credential action, or replace the instance");
  } else if (types::Known(plan.MasterUserPassword) && prior.MasterUserPassword.IsNull()) {
    resp.diagnostics.AddAttributeWarning(
        AttributePath().WithAttributeName("master_user_password"), "Master password not sent",
        "the instance's master password was not set by this configuration (an import, or a generated "
        "password); the configured one is kept in state but not sent to the instance");
  }
  if (!plan.PubliclyAccessible.IsUnknown() && !plan.PubliclyAccessible.IsNull() &&
      !prior.PubliclyAccessible.IsNull() && plan.PubliclyAccessible.ValueBool() != prior.PubliclyAccessible.ValueBool()) {
    resp.diagnostics.AddAttributeError(
        AttributePath().WithAttributeName("publicly_accessible"), "publicly_accessible is set at create only",
        std::string("the instance was created with publicly_accessible = ") +
            (prior.PubliclyAccessible.ValueBool() ? "true" : "false") +
            "; it cannot be changed on an existing instance");
  }
  if (resp.diagnostics.HasError()) return;

  // A modify changes the status (and may move the standby): they are not
  // known before it ran.
  // Without one, Update sends nothing and keeps what the state holds, so
  // the values the framework left open are the prior ones.
  tf::diag::Diagnostics scratch;
  if (buildInstanceUpdate(ctx, plan, prior, scratch).changed) {
    plan.Status = types::StringValue::Unknown();
    plan.SecondaryAvailabilityZone = types::StringValue::Unknown();
  } else {
    instanceModel config;
    resp.diagnostics.Append(req.config.Get(config));
    if (resp.diagnostics.HasError()) return;
    const types::StringValue actual = plan.EngineVersionActual;
    common::UnknownsFromPriorUnlessConfigured(plan, prior, config);
    if (actual.IsUnknown()) plan.EngineVersionActual = prior.EngineVersionActual;
  }
  resp.diagnostics.Append(resp.plan.Set(plan));
}

}  // namespace db
