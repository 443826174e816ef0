// The one instantiation of the reads and writes of
// velmora_dns_resolver_inbound_endpoint's model for the integration tests
// (resolver_inbound_endpoint_test_model.h).
#include "internal/resources/network/resolver_inbound_endpoint_test_model.h"

#include <optional>

template void tf::types::ReadValue<network::resolverInboundEndpointModel>(
    const tf::tftypes::Value& v, const tf::types::AnyType& type, const tf::tftypes::AttributePath& path,
    network::resolverInboundEndpointModel& out, tf::diag::Diagnostics& diags);
template std::optional<tf::tftypes::Value> tf::types::WriteValue<network::resolverInboundEndpointModel>(
    const network::resolverInboundEndpointModel& in, const tf::types::AnyType& type,
    const tf::tftypes::AttributePath& path, tf::diag::Diagnostics& diags);
