// velmora_floating_ip: a floating IP allocated for a project from the
// operator's pool. Nothing is waited for; only the tags change in place;
// Delete releases the address; ImportState takes "<project_id>/<id>" (or
// "<id>"). Associations are not this resource's business.
#ifndef VELMORA_INTERNAL_RESOURCES_NETWORK_FLOATING_IP_H_
#define VELMORA_INTERNAL_RESOURCES_NETWORK_FLOATING_IP_H_

#include <memory>

#include "api/gen/network.gen.h"
#include "codegen/generated/resource_floating_ip.h"
#include "framework/diag/diagnostics.h"
#include "internal/resources/common/client_api.h"

namespace network {

using resource_floating_ip::FloatingIpModel;

std::unique_ptr<tf::resource::Resource> NewFloatingIPResourceForTest(std::shared_ptr<const common::clientAPI> client);

}  // namespace network

#endif  // VELMORA_INTERNAL_RESOURCES_NETWORK_FLOATING_IP_H_
