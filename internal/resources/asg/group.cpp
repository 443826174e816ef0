#include "internal/resources/asg/group.h"

#include <utility>

#include "codegen/generated/resource_asg_auto_scaling_group.h"
#include "internal/resources/asg/asg.h"
#include "internal/resources/asg/group_resource.h"
#include "internal/resources/common/derived_plan.h"

namespace asg {

namespace resource = tf::resource;

void groupShape::PlanRules(const base::Context&, const resource::ModifyPlanRequest& req,
                           resource::ModifyPlanResponse& resp) {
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

std::unique_ptr<resource::Resource> NewGroupResource() { return std::make_unique<groupResource>(); }

std::unique_ptr<resource::Resource> NewGroupResourceForTest(std::shared_ptr<const common::clientAPI> client,
                                                            const velmoraclient::WaitClock& clock) {
  return std::make_unique<groupResource>(std::move(client), clock);
}

}  // namespace asg
