// velmora_security_group: the envelope of a security group (its rules are
// velmora_network_security_group_rules). Create waits until the group is
// available; the egress default, display name, description and tags change
// in place through the group PATCH; Delete waits until the group is gone;
// ImportState takes "<project_id>/<id>" (or "<id>").
#ifndef VELMORA_INTERNAL_RESOURCES_NETWORK_SECURITY_GROUP_H_
#define VELMORA_INTERNAL_RESOURCES_NETWORK_SECURITY_GROUP_H_

#include <memory>

#include "api/gen/network.gen.h"
#include "codegen/generated/resource_security_group.h"
#include "framework/diag/diagnostics.h"
#include "internal/resources/common/client_api.h"
#include "internal/resources/common/idempotency_inputs.h"
#include "internal/velmoraclient/wait_clock.h"

namespace network {

using resource_security_group::SecurityGroupModel;

// Copies the platform's group into `model` (the generated copy, and the
// owner); the rules it reports are not this resource's.
void syncSGState(SecurityGroupModel& model, const gen::SecurityGroup& group, tf::diag::Diagnostics& diags);

// Create: scope "velmora_security_group/<project>/<name>", fingerprint
// name|region. Update: scope "velmora_security_group/update/<project>/<id>",
// fingerprint display_name|description|default_egress_allow|tags.
common::IdempotencyInputs securityGroupCreateIdempotency(const SecurityGroupModel& plan);
common::IdempotencyInputs securityGroupUpdateIdempotency(const SecurityGroupModel& plan);

std::unique_ptr<tf::resource::Resource> NewSecurityGroupResourceForTest(std::shared_ptr<const common::clientAPI> client,
                                                                        const velmoraclient::WaitClock& clock);

}  // namespace network

#endif  // VELMORA_INTERNAL_RESOURCES_NETWORK_SECURITY_GROUP_H_
