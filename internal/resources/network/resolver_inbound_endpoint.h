// velmora_dns_resolver_inbound_endpoint: binds an allocated floating IP of
// the project to a VPC's managed recursor, so that resolvers outside the
// platform can query the VPC's private zones. The create's answer is stored
// at once; nothing changes in place (a list between null and empty, none
// either way, is the one change Update writes, sending nothing); a delete waits until
// the endpoint is gone; ImportState takes "<project_id>/<id>" (or "<id>"
// with a default project).
#ifndef VELMORA_INTERNAL_RESOURCES_NETWORK_RESOLVER_INBOUND_ENDPOINT_H_
#define VELMORA_INTERNAL_RESOURCES_NETWORK_RESOLVER_INBOUND_ENDPOINT_H_

#include <memory>

#include "api/gen/dns.gen.h"
#include "base/context.h"
#include "codegen/generated/resource_dns_resolver_inbound_endpoint.h"
#include "framework/resource/resource.h"
#include "framework/types/collection.h"
#include "framework/types/primitive.h"
#include "internal/resources/common/client_api.h"
#include "internal/velmoraclient/wait_clock.h"

namespace network {

using resolverInboundEndpointModel = resource_dns_resolver_inbound_endpoint::DnsResolverInboundEndpointModel;

// Copies the endpoint into `m`. nic_ids is never null; subnet_ids and
// security_group_ids stay null while `m` holds them null; allowed_cidrs is
// null when the platform reports none, except that a known empty list in
// `m` stays. A list input whose answer holds the same members as `m` keeps
// `m`'s order. Reports nothing.
void resolverInboundAPIToModel(const base::Context& ctx, const gen::ResolverInboundEndpoint& endpoint,
                               resolverInboundEndpointModel& m);

std::unique_ptr<tf::resource::Resource> NewResolverInboundEndpointResourceForTest(
    std::shared_ptr<const common::clientAPI> client, const velmoraclient::WaitClock& clock);

}  // namespace network

#endif  // VELMORA_INTERNAL_RESOURCES_NETWORK_RESOLVER_INBOUND_ENDPOINT_H_
