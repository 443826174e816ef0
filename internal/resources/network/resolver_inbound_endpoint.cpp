#include "internal/resources/network/resolver_inbound_endpoint.h"

#include "codegen/generated/resource_dns_resolver_inbound_endpoint_api.h"
#include "internal/resources/network/string_lists.h"

namespace network {

namespace types = tf::types;

void syncResolverInbound(const base::Context& ctx, resolverInboundEndpointModel& m,
                         const gen::ResolverInboundEndpoint& e) {
  resolverInboundAPIToModel(ctx, e, m);
}

void resolverInboundAPIToModel(const base::Context& ctx, const gen::ResolverInboundEndpoint& e,
                               resolverInboundEndpointModel& m) {
  // The generated copy moves texts and lists of strings alone, which add no
  // diagnostics.
  tf::diag::Diagnostics texts;
  resource_dns_resolver_inbound_endpoint::Sync(m, e, texts);
  m.SubnetIds = answeredInputList(ctx, m.SubnetIds, e.SubnetIds);
  m.SecurityGroupIds = answeredInputList(ctx, m.SecurityGroupIds, e.SecurityGroupIds);
  if (e.AllowedCidrs && !e.AllowedCidrs->empty()) {
    m.AllowedCidrs = keepHeldOrder(ctx, m.AllowedCidrs, stringListOrEmpty(ctx, e.AllowedCidrs));
  } else if (!(types::Known(m.AllowedCidrs) && m.AllowedCidrs.Elements().empty())) {
    // A configured empty list is sent as [] and answered as none: the two
    // mean the same, and the planned empty list must survive the apply.
    m.AllowedCidrs = types::ListValue::Null(types::StringType());
  }
}

}  // namespace network
