// What the descriptions of the network resources bind beyond their generated
// steps (codegen/<type>.yaml, `hooks:`) and share no file of their own with:
// the VPC's delete. Nothing here keeps state between calls.
#ifndef VELMORA_INTERNAL_RESOURCES_NETWORK_HOOKS_H_
#define VELMORA_INTERNAL_RESOURCES_NETWORK_HOOKS_H_

#include "api/gen/network.gen.h"
#include "base/context.h"
#include "base/error.h"
#include "codegen/generated/resource_vpc.h"
#include "internal/resources/common/resource_frame.h"

namespace network {

// Switches the VPC's internet gateway off when the model holds it on (a
// failure only warns), then deletes the VPC and waits until it is gone.
base::Result<gen::DeleteVPCResponse> deleteVPC(const common::frameTools& t, const base::Context& ctx,
                                               const resource_vpc::VpcModel& model);

}  // namespace network

#endif  // VELMORA_INTERNAL_RESOURCES_NETWORK_HOOKS_H_
