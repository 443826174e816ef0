/*
 * Detects that retention was removed by comparing this configuration with a marker an earlier plan
 * left in private state, then rewrites the plan to replace the group.
 */
#include "internal/resources/observability/log_group.h"

#include <map>
#include <string>

#include "framework/tftypes/value.h"

namespace observability {

namespace {

constexpr char kRetention[] = "retention_days";
// The private state's key, present while the configuration sets the
// retention (the plan that set it, and so the apply, wrote it).
constexpr char kRetentionConfigured[] = "retention_days_configured";

}  // namespace

void logGroupPlanRules(const base::Context&, const tf::resource::ModifyPlanRequest& req,
                       tf::resource::ModifyPlanResponse& resp) {
  const tf::tftypes::Value& config = req.config.Raw();
  const tf::tftypes::Value& plan = resp.plan.Raw();
  // A destroy has a null plan, which has no attributes to inspect or rewrite.
  if (config.IsNull() || plan.IsNull() || resp.private_state == nullptr) return;
  const bool configured = !config.Attribute(kRetention).IsNull();
  const bool was_configured = req.private_state && req.private_state->GetKey(kRetentionConfigured).has_value();
  const tf::tftypes::Value& prior = req.state.Raw();
  // With 30 configured earlier and nothing now, the marker is present and `configured` is false,
  // so the group is replaced. A null prior state is a create, which has nothing to replace.
  if (!configured && was_configured && !prior.IsNull() && !prior.Attribute(kRetention).IsNull()) {
    std::map<std::string, tf::tftypes::Value> attributes = plan.Attributes();
    tf::tftypes::Value& retention = attributes[kRetention];
    // The unknown takes its type from the value it replaces, keeping the object's type valid.
    retention = tf::tftypes::Value::Unknown(retention.type());
    resp.plan.SetRaw(tf::tftypes::Value::Object(plan.type(), std::move(attributes)));
    resp.requires_replace.push_back(tf::tftypes::AttributePath().WithAttributeName(kRetention));
  }
  // Updated on creates too, so the next plan has a marker to compare with.
  resp.diagnostics.Append(resp.private_state->SetKey(kRetentionConfigured, configured ? "true" : ""));
}

}  // namespace observability
