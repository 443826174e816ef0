// The hooks of velmora_asg_attachment, whose resource is generated
// (codegen/asg_attachment.yaml): the member found on a read, the attach's
// body and answer, and the detach.
#ifndef VELMORA_INTERNAL_RESOURCES_ASG_ATTACHMENT_H_
#define VELMORA_INTERNAL_RESOURCES_ASG_ATTACHMENT_H_

#include "api/gen/autoscaling.api.gen.h"
#include "api/gen/autoscaling.gen.h"
#include "base/context.h"
#include "codegen/generated/resource_asg_attachment.h"
#include "framework/diag/diagnostics.h"
#include "internal/resources/common/resource_frame.h"

namespace asg {

using attachmentModel = resource_asg_attachment::AsgAttachmentModel;

// True when the group's members hold the instance, live (memberLive): its
// lifecycle state copied in; an imported id (its parts already set) becomes
// "<group>/<instance>", the detach flag at its default when unset.
bool attachmentFound(attachmentModel& m, const gen::AutoScalingGroupInstanceList& members);
// The id, and the member's lifecycle state from the attach's answer
// ("Pending" when it does not list the instance).
void syncAttached(attachmentModel& m, const gen::AutoScalingGroupInstanceList& members);
// The attach's body: the one instance it names.
gen::AttachInstancesRequest attachBody(const attachmentModel& plan, tf::diag::Diagnostics& diags);
// The detach (the frame's Delete): the one instance it names, the group's
// desired size shrunk when the state asks for it.
base::Result<gen::DetachInstancesResponse> detachInstance(const common::frameTools& t, const base::Context& ctx,
                                                          const attachmentModel& m);

}  // namespace asg

#endif  // VELMORA_INTERNAL_RESOURCES_ASG_ATTACHMENT_H_
