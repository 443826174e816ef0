// The hooks of velmora_asg_attachment, whose resource is generated
// (codegen/asg_attachment.yaml): the member found on a read and the
// attach's answer.
#ifndef VELMORA_INTERNAL_RESOURCES_ASG_ATTACHMENT_H_
#define VELMORA_INTERNAL_RESOURCES_ASG_ATTACHMENT_H_

#include "api/gen/autoscaling.gen.h"
#include "codegen/generated/resource_asg_attachment.h"
#include "framework/diag/diagnostics.h"

namespace asg {

using attachmentModel = resource_asg_attachment::AsgAttachmentModel;

// True when the group's members hold the instance, live (memberLive): its
// lifecycle state copied in; an imported id (its parts already set) becomes
// "<group>/<instance>", the detach flag at its default when unset.
bool attachmentFound(attachmentModel& m, const gen::AutoScalingGroupInstanceList& members);
// The id, and the member's lifecycle state from the attach's answer
// ("Pending" when it does not list the instance).
void syncAttached(attachmentModel& m, const gen::AutoScalingGroupInstanceList& members);

}  // namespace asg

#endif  // VELMORA_INTERNAL_RESOURCES_ASG_ATTACHMENT_H_
