// What velmora_dns_resolver_inbound_endpoint (codegen/
// dns_resolver_inbound_endpoint.yaml) does beyond its generated steps: the
// lists of its state copy.
#ifndef VELMORA_INTERNAL_RESOURCES_NETWORK_RESOLVER_INBOUND_ENDPOINT_H_
#define VELMORA_INTERNAL_RESOURCES_NETWORK_RESOLVER_INBOUND_ENDPOINT_H_

#include "api/gen/dns.gen.h"
#include "base/context.h"
#include "codegen/generated/resource_dns_resolver_inbound_endpoint.h"
#include "framework/types/collection.h"
#include "framework/types/primitive.h"

namespace network {

using resolverInboundEndpointModel = resource_dns_resolver_inbound_endpoint::DnsResolverInboundEndpointModel;

// Copies the endpoint into `m`. nic_ids is never null; subnet_ids and
// security_group_ids stay null while `m` holds them null; allowed_cidrs is
// null when the platform reports none, except that a known empty list in
// `m` stays. A list input whose answer holds the same members as `m` keeps
// `m`'s order. Reports nothing.
void resolverInboundAPIToModel(const base::Context& ctx, const gen::ResolverInboundEndpoint& endpoint,
                               resolverInboundEndpointModel& m);

// The same, in the order the frame's Sync takes.
void syncResolverInbound(const base::Context& ctx, resolverInboundEndpointModel& m,
                         const gen::ResolverInboundEndpoint& endpoint);

}  // namespace network

#endif  // VELMORA_INTERNAL_RESOURCES_NETWORK_RESOLVER_INBOUND_ENDPOINT_H_
