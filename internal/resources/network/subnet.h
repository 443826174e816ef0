// velmora_subnet: a subnet of a VPC; the hooks of its generated unit. The
// zone and the prefix length, which the subnet PATCH lacks, replace it.
#ifndef VELMORA_INTERNAL_RESOURCES_NETWORK_SUBNET_H_
#define VELMORA_INTERNAL_RESOURCES_NETWORK_SUBNET_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "api/gen/network.gen.h"
#include "base/context.h"
#include "codegen/generated/resource_subnet.h"
#include "framework/diag/diagnostics.h"
#include "framework/resource/resource.h"

namespace network {

using resource_subnet::SubnetModel;

// The prefix length of a CIDR block ("10.0.1.0/24" -> 24); none when the
// text is no block.
std::optional<std::int64_t> prefixLengthOf(std::string_view block);

// The create body: the generated one (name and vpcId always, the other
// inputs when known), with prefixLength when known and no cidrBlock is.
gen::CreateSubnetRequest buildSubnetCreateBody(const SubnetModel& plan, tf::diag::Diagnostics& diags);

// The prefix length in the create's key as the body sends it: "0" while a
// CIDR block is given, which decides the size and leaves the length unsent.
std::string subnetKeyPrefixLength(const SubnetModel& m);

// Copies the platform's subnet into `model`; prefix_length is the length of
// the block (kept, an unknown one made null, when the block does not parse).
void syncSubnetState(SubnetModel& model, const gen::Subnet& subnet, tf::diag::Diagnostics& diags);

// Refuses a configured prefix_length that is not the length of a configured
// cidr_block: with a block given, the platform takes its length, so another
// configured prefix_length could never be the applied value.
void checkSubnetPrefixLength(const base::Context& ctx, const tf::resource::ValidateConfigRequest& req,
                             tf::resource::ValidateConfigResponse& resp);

}  // namespace network

#endif  // VELMORA_INTERNAL_RESOURCES_NETWORK_SUBNET_H_
