// The children a group keys by name, written whole by one PUT for create
// and update alike: velmora_asg_lifecycle_hook and velmora_asg_scaling_policy.
#ifndef VELMORA_INTERNAL_RESOURCES_ASG_CHILDREN_H_
#define VELMORA_INTERNAL_RESOURCES_ASG_CHILDREN_H_

#include <tuple>

#include "codegen/generated/resource_asg_lifecycle_hook.h"
#include "codegen/generated/resource_asg_scaling_policy.h"
#include "framework/schema/schema.h"

namespace asg {

// The generated attributes and `notification_metadata` (JSON text).
struct hookModel : resource_asg_lifecycle_hook::AsgLifecycleHookModel {
  tf::types::StringValue NotificationMetadata;

  static constexpr auto kFields =
      std::tuple_cat(resource_asg_lifecycle_hook::AsgLifecycleHookModel::kFields,
                     std::tuple{tf::types::Field{"notification_metadata", &hookModel::NotificationMetadata}});
};

// The generated attributes and `config` (JSON text).
struct policyModel : resource_asg_scaling_policy::AsgScalingPolicyModel {
  tf::types::StringValue Config;

  static constexpr auto kFields = std::tuple_cat(resource_asg_scaling_policy::AsgScalingPolicyModel::kFields,
                                                 std::tuple{tf::types::Field{"config", &policyModel::Config}});
};

tf::schema::Schema lifecycleHookSchema(const base::Context& ctx);
tf::schema::Schema scalingPolicySchema(const base::Context& ctx);

}  // namespace asg

#endif  // VELMORA_INTERNAL_RESOURCES_ASG_CHILDREN_H_
