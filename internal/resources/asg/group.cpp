#include "internal/resources/asg/group.h"

#include "codegen/generated/resource_asg_auto_scaling_group.h"
#include "internal/resources/common/derived_plan.h"

namespace asg {

namespace resource = tf::resource;

void planGroup(const base::Context&, const resource::ModifyPlanRequest& req, resource::ModifyPlanResponse& resp) {
  if (req.plan.IsNull()) return;
  // The platform derives the zones from the subnets whenever they change.
  common::openDerivedWhenInputsChange(req, resp, {"subnet_ids"}, {"availability_zones"});
  LoadBalancerValue configured, planned;
  const auto path = tf::tftypes::AttributePath().WithAttributeName("load_balancer");
  resp.diagnostics.Append(req.config.GetAttribute(path, configured));
  resp.diagnostics.Append(resp.plan.GetAttribute(path, planned));
  if (resp.diagnostics.HasError() || !configured.IsNull() || planned.IsNull()) return;
  resp.diagnostics.Append(resp.plan.SetAttribute(path, LoadBalancerValue()));
}

}  // namespace asg
