#include "internal/resources/network/resolver_inbound_endpoint.h"

#include "internal/resources/common/model_values.h"
#include "internal/resources/network/string_lists.h"

namespace network {

namespace types = tf::types;

gen::CreateResolverInboundEndpointRequest resolverInboundCreateBody(const resolverInboundEndpointModel& m,
                                                                   tf::diag::Diagnostics& diags) {
  gen::CreateResolverInboundEndpointRequest body;
  body.VpcId = m.VpcId.ValueString();
  body.FloatingIPId = m.FloatingIpId.ValueString();
  body.AllowedCidrs = stringsIfKnown(m.AllowedCidrs, diags);
  body.SubnetIds = stringsIfKnown(m.SubnetIds, diags);
  body.SecurityGroupIds = stringsIfKnown(m.SecurityGroupIds, diags);
  return body;
}

void syncResolverInbound(const base::Context& ctx, resolverInboundEndpointModel& m,
                         const gen::ResolverInboundEndpoint& e) {
  resolverInboundAPIToModel(ctx, e, m);
}

void resolverInboundAPIToModel(const base::Context& ctx, const gen::ResolverInboundEndpoint& e,
                               resolverInboundEndpointModel& m) {
  m.Id = types::StringValue::Known(e.Id);
  m.ProjectId = types::StringValue::Known(e.ProjectId);
  m.VpcId = types::StringValue::Known(e.VpcId);
  m.FloatingIpId = types::StringValue::Known(e.FloatingIPId);
  m.NicIds = stringListOrEmpty(ctx, e.NicIds);
  m.SubnetIds = answeredInputList(ctx, m.SubnetIds, e.SubnetIds);
  m.SecurityGroupIds = answeredInputList(ctx, m.SecurityGroupIds, e.SecurityGroupIds);
  if (e.AllowedCidrs && !e.AllowedCidrs->empty()) {
    m.AllowedCidrs = keepHeldOrder(ctx, m.AllowedCidrs, stringListOrEmpty(ctx, e.AllowedCidrs));
  } else if (!(types::Known(m.AllowedCidrs) && m.AllowedCidrs.Elements().empty())) {
    // A configured empty list is sent as [] and answered as none: the two
    // mean the same, and the planned empty list must survive the apply.
    m.AllowedCidrs = types::ListValue::Null(types::StringType());
  }
  m.Address = common::NullableString(e.Address);
}

}  // namespace network
