// The null-model round trips of null_model_round_trips.h, instantiated for
// the models it names.
#include "codegen/null_model_round_trips.h"

namespace codegen_models {

// Each line here matches an extern template in the header, which keeps files that include it from
// instantiating the function themselves. A new model needs both: with only the declaration, its
// callers can fail to link. The model types come in through the header's own includes.
template void ExpectNullModelRoundTrips<resource_instance_type::InstanceTypeModel>(const tf::schema::Schema&,
                                                                                   const char*);
template void ExpectNullModelRoundTrips<resource_key_pair::KeyPairModel>(const tf::schema::Schema&, const char*);
template void ExpectNullModelRoundTrips<resource_ssh_ca::SshCaModel>(const tf::schema::Schema&, const char*);
template void ExpectNullModelRoundTrips<resource_client_vpn_endpoint::ClientVpnEndpointModel>(
    const tf::schema::Schema&, const char*);
template void ExpectNullModelRoundTrips<resource_client_vpn_authorization_rule::ClientVpnAuthorizationRuleModel>(
    const tf::schema::Schema&, const char*);
template void ExpectNullModelRoundTrips<resource_client_vpn_route::ClientVpnRouteModel>(const tf::schema::Schema&,
                                                                                       const char*);

}  // namespace codegen_models
