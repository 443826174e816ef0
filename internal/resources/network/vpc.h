// velmora_vpc: a tenant VPC of a project. The resource is the generated
// unit (resource_vpc::NewResource); its delete is the hook here.
#ifndef VELMORA_INTERNAL_RESOURCES_NETWORK_VPC_H_
#define VELMORA_INTERNAL_RESOURCES_NETWORK_VPC_H_

#include "api/gen/network.api.gen.h"
#include "api/gen/network.gen.h"
#include "base/context.h"
#include "base/error.h"
#include "codegen/generated/resource_vpc.h"
#include "internal/resources/common/resource_frame.h"

namespace network {

using resource_vpc::VpcModel;

// The delete: a held internet gateway is switched off first (without it the
// platform can take the VPC down), a failed switch only logged, and the
// delete, once accepted, is waited out until the VPC reads 404.
base::Result<gen::DeleteVPCResponse> deleteVpc(const common::frameTools& t, const base::Context& ctx,
                                               const VpcModel& m);

}  // namespace network

#endif  // VELMORA_INTERNAL_RESOURCES_NETWORK_VPC_H_
