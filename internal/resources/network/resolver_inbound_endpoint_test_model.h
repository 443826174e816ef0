// The model of velmora_dns_resolver_inbound_endpoint as its tests name it,
// and the reads and writes of it which its tests against the fake platform
// and those of the waited deletes make: compiled once, in
// resolver_inbound_endpoint_test_model.cpp (built into the integration tests
// only).
#ifndef VELMORA_INTERNAL_RESOURCES_NETWORK_RESOLVER_INBOUND_ENDPOINT_TEST_MODEL_H_
#define VELMORA_INTERNAL_RESOURCES_NETWORK_RESOLVER_INBOUND_ENDPOINT_TEST_MODEL_H_

#include <optional>

#include "framework/diag/diagnostics.h"
#include "framework/tftypes/value.h"
#include "framework/types/reflect.h"
#include "codegen/generated/resource_dns_resolver_inbound_endpoint.h"

namespace network {

using resolverInboundEndpointModel = resource_dns_resolver_inbound_endpoint::DnsResolverInboundEndpointModel;

}  // namespace network

extern template void tf::types::ReadValue<network::resolverInboundEndpointModel>(
    const tf::tftypes::Value& v, const tf::types::AnyType& type, const tf::tftypes::AttributePath& path,
    network::resolverInboundEndpointModel& out, tf::diag::Diagnostics& diags);
extern template std::optional<tf::tftypes::Value> tf::types::WriteValue<network::resolverInboundEndpointModel>(
    const network::resolverInboundEndpointModel& in, const tf::types::AnyType& type,
    const tf::tftypes::AttributePath& path, tf::diag::Diagnostics& diags);

#endif  // VELMORA_INTERNAL_RESOURCES_NETWORK_RESOLVER_INBOUND_ENDPOINT_TEST_MODEL_H_
