/*
 * Ties one instance to one group through calls that work on lists. The requests start from the
 * generated bodies and then get a list of exactly one instance id. The answers are member lists,
 * searched for the model's instance id: the attach's answer settles the id and the state, and a
 * read's list decides whether the attachment still exists.
 */
#include "internal/resources/asg/attachment.h"

#include <string>

#include "codegen/generated/resource_asg_attachment_api.h"
#include "internal/resources/asg/frame.h"
#include "internal/velmoraclient/idempotency.h"

namespace asg {

namespace types = tf::types;
using velmoraclient::StringOrEmpty;

bool attachmentFound(attachmentModel& m, const gen::AutoScalingGroupInstanceList& members) {
  for (const auto& member : members.Items) {
    if (member.InstanceId != StringOrEmpty(m.InstanceId)) continue;
    // A listed member that is not live counts as not found, and nothing in the model has changed
    // yet.
    if (!memberLive(member.LifecycleState.Value())) return false;
    m.LifecycleState = types::StringValue::Known(member.LifecycleState.Value());
    // Three parts mark an imported id: one like p-one/asg-1/i-1 becomes asg-1/i-1, which has two
    // parts, so later reads skip this block.
    if (splitImportID(StringOrEmpty(m.Id), 3)) {
      m.Id = types::StringValue::Known(StringOrEmpty(m.AutoScalingGroupId) + "/" + StringOrEmpty(m.InstanceId));
      if (m.DecrementDesiredOnDetach.IsNull() || m.DecrementDesiredOnDetach.IsUnknown()) {
        m.DecrementDesiredOnDetach = types::BoolValue::Known(false);
      }
    }
    return true;
  }
  return false;
}

void syncAttached(attachmentModel& m, const gen::AutoScalingGroupInstanceList& got) {
  m.Id = types::StringValue::Known(m.AutoScalingGroupId.ValueString() + "/" + m.InstanceId.ValueString());
  m.LifecycleState = types::StringValue::Known("Pending");
  for (const auto& member : got.Items) {
    if (member.InstanceId == m.InstanceId.ValueString()) {
      m.LifecycleState = types::StringValue::Known(member.LifecycleState.Value());
    }
  }
}

gen::AttachInstancesRequest attachBody(const attachmentModel& plan, tf::diag::Diagnostics& diags) {
  gen::AttachInstancesRequest body = resource_asg_attachment::CreateBody(plan, diags);
  body.InstanceIds = gen::List<std::string>{StringOrEmpty(plan.InstanceId)};
  return body;
}

base::Result<gen::DetachInstancesResponse> detachInstance(const common::frameTools& t, const base::Context& ctx,
                                                          const attachmentModel& m) {
  tf::diag::Diagnostics diags;
  gen::DetachInstancesRequest body = resource_asg_attachment::DetachBody(m, diags);
  body.InstanceIds = gen::List<std::string>{StringOrEmpty(m.InstanceId)};
  // The diagnostics are local, so a conversion error has to leave as a failed result, before a
  // request is sent.
  if (diags.HasError()) return base::Fail("the delete's body does not convert");
  return t.client.autoscaling->DetachInstancesWithResponse(ctx, m.ProjectId.ValueString(),
                                                           m.AutoScalingGroupId.ValueString(), body);
}

}  // namespace asg
