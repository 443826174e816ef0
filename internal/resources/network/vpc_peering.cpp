/*
 * Decides whether a new peering connection is accepted, records that choice in the model and sends
 * the accept. Both steps ask acceptsAfterCreate, so the stored flag and the call sent follow the
 * same rule.
 */
#include "internal/resources/network/vpc_peering.h"

#include "api/gen/network.api.gen.h"
#include "codegen/generated/resource_network_vpc_peering_connection_api.h"

namespace network {

bool acceptsAfterCreate(const tf::types::BoolValue& auto_accept) {
  return tf::types::Known(auto_accept) ? auto_accept.ValueBool() : true;
}

void syncCreatedPeering(vpcPeeringModel& m, const gen::VpcPeeringConnection& r, tf::diag::Diagnostics& diags) {
  // Null and unknown become true and a known value stays, so repeating this changes nothing.
  m.AutoAccept = tf::types::BoolValue::Known(acceptsAfterCreate(m.AutoAccept));
  resource_network_vpc_peering_connection::Sync(m, r, diags);
}

std::optional<gen::VpcPeeringConnection> acceptCreatedPeering(const common::frameTools& t, const base::Context& ctx,
                                                              const vpcPeeringModel& planned,
                                                              const vpcPeeringModel& created,
                                                              tf::diag::Diagnostics& diags) {
  // The choice and the project come from the plan; `created` gives only the identifier, which
  // isn't known before the create.
  if (!acceptsAfterCreate(planned.AutoAccept)) return std::nullopt;
  return common::RecordCopy(t.client,
                            t.client.network->AcceptVpcPeeringConnectionWithResponse(
                                ctx, planned.ProjectId.ValueString(), created.Id.ValueString()),
                            "Accept VPC peering connection", diags);
}

}  // namespace network
