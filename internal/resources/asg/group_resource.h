// The group resource, shared by the units that define its steps (group.cpp,
// group_create.cpp, group_update.cpp): its shape on the frame, and the
// create and update it writes itself, for the front door's wait after a
// create or an update.
#ifndef VELMORA_INTERNAL_RESOURCES_ASG_GROUP_RESOURCE_H_
#define VELMORA_INTERNAL_RESOURCES_ASG_GROUP_RESOURCE_H_

#include "api/gen/autoscaling.gen.h"
#include "codegen/generated/resource_asg_auto_scaling_group_api.h"
#include "framework/resource/resource.h"
#include "internal/resources/asg/group.h"
#include "internal/resources/common/resource_frame.h"

namespace asg {

struct groupShape : resource_asg_auto_scaling_group::Frame {
  // A block left out of the configuration is planned away, not kept from
  // the state (it is Optional+Computed), so that removing it tears the
  // front door down and a group without one plans none. The zones are
  // planned unknown when the subnets change.
  static void PlanRules(const base::Context& ctx, const tf::resource::ModifyPlanRequest& req,
                        tf::resource::ModifyPlanResponse& resp);
  // The read's copy; a group that is deleting is gone, as one that reads 404.
  static constexpr auto Sync = syncGroup;
  static bool ReadsGone(const gen::AutoScalingGroup& group) { return group.State.Value() == "deleting"; }
  // The DELETE, and once it is taken the drain (drainGroup), whose error is
  // the delete's.
  static constexpr const char* kDelete = "Delete auto scaling group";
  static constexpr auto Gone = common::GoneOrAccepted;
  static base::Result<gen::DeleteAutoScalingGroupResponse> Delete(const common::frameTools& t,
                                                                  const base::Context& ctx, const Model& m);
};

class groupResource final : public common::resourceFrame<groupShape> {
 public:
  using resourceFrame::resourceFrame;

  void Create(const base::Context& ctx, const tf::resource::CreateRequest& req,
              tf::resource::CreateResponse& resp) override;
  void Update(const base::Context& ctx, const tf::resource::UpdateRequest& req,
              tf::resource::UpdateResponse& resp) override;
};

}  // namespace asg

#endif  // VELMORA_INTERNAL_RESOURCES_ASG_GROUP_RESOURCE_H_
