#include "internal/resources/asg/group.h"

#include <string>
#include <utility>

#include "api/gen/autoscaling.api.gen.h"
#include "codegen/generated/resource_asg_auto_scaling_group.h"
#include "internal/resources/asg/asg.h"
#include "internal/resources/asg/frame.h"
#include "internal/resources/asg/group_resource.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/common/derived_plan.h"
#include "internal/velmoraclient/provider_data.h"

namespace asg {

namespace resource = tf::resource;
namespace types = tf::types;
using types::Known;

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

void groupResource::Read(const base::Context& ctx, const resource::ReadRequest& req, resource::ReadResponse& resp) {
  AsgAutoScalingGroupModel model;
  resp.diagnostics.Append(req.state.Get(model));
  if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
  std::string project = model.ProjectId.IsNull() ? "" : model.ProjectId.ValueString();
  std::string id = model.Id.IsNull() ? "" : model.Id.ValueString();
  if (auto parts = splitImportID(id, 2)) {
    project = (*parts)[0];
    id = (*parts)[1];
    model.ProjectId = types::StringValue::Known(project);
  }
  auto answer = client->autoscaling->GetAutoScalingGroupWithResponse(ctx, project, id);
  // A group that is deleting is gone, as one that reads 404.
  if (answer && answer->JSON200 && answer->JSON200->State.Value() == "deleting") {
    resp.state.RemoveResource();
    return;
  }
  const auto* got = common::ReadOrRemove(*client, answer, "Read auto scaling group", resp);
  if (got == nullptr) return;
  syncGroup(model, *got, resp.diagnostics);
  if (resp.diagnostics.HasError()) return;
  resp.diagnostics.Append(resp.state.Set(model));
}

std::unique_ptr<resource::Resource> NewGroupResource() { return std::make_unique<groupResource>(); }

std::unique_ptr<resource::Resource> NewGroupResourceForTest(std::shared_ptr<const common::clientAPI> client,
                                                            const velmoraclient::WaitClock& clock) {
  return std::make_unique<groupResource>(std::move(client), clock);
}

}  // namespace asg
