// The hooks of the children a group keys by name, written whole by one PUT
// for create and update alike: velmora_asg_lifecycle_hook and
// velmora_asg_scaling_policy, whose resources are generated
// (codegen/asg_lifecycle_hook.yaml, asg_scaling_policy.yaml).
#ifndef VELMORA_INTERNAL_RESOURCES_ASG_CHILDREN_H_
#define VELMORA_INTERNAL_RESOURCES_ASG_CHILDREN_H_

#include "api/gen/autoscaling.gen.h"
#include "codegen/generated/resource_asg_lifecycle_hook.h"
#include "codegen/generated/resource_asg_scaling_policy.h"
#include "framework/diag/diagnostics.h"

namespace asg {

// `notification_metadata` and `config` are JSON texts.
using hookModel = resource_asg_lifecycle_hook::AsgLifecycleHookModel;
using policyModel = resource_asg_scaling_policy::AsgScalingPolicyModel;

// The PUT's body from the plan: the description's, with the document; an
// input the platform cannot take (a document that is not JSON, a config
// that is no object) adds its error.
gen::LifecycleHookPutRequest hookBody(const hookModel& m, tf::diag::Diagnostics& diags);
gen::ScalingPolicyPutRequest policyBody(const policyModel& m, tf::diag::Diagnostics& diags);

// The answer copied into the model on a read (the description's copy, the
// one a PUT's answer gets, which leaves the document text as planned), and
// the document: the held text while it still describes the platform's
// (documentAfterRead).
void hookAfterRead(hookModel& m, const gen::LifecycleHook& hook, tf::diag::Diagnostics& diags);
void policyAfterRead(policyModel& m, const gen::ScalingPolicy& policy, tf::diag::Diagnostics& diags);

}  // namespace asg

#endif  // VELMORA_INTERNAL_RESOURCES_ASG_CHILDREN_H_
