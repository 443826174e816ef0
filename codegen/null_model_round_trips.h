// The check that a generated model as made, all null, goes into its schema's
// state and back (models_test.cpp runs it over the models). Its
// instantiations for the modules below are compiled once, in
// null_model_round_trips.cpp, beside the test rather than inside it.
#ifndef VELMORA_CODEGEN_NULL_MODEL_ROUND_TRIPS_H_
#define VELMORA_CODEGEN_NULL_MODEL_ROUND_TRIPS_H_

#include <gtest/gtest.h>

#include "codegen/generated/resource_client_vpn_authorization_rule.h"
#include "codegen/generated/resource_client_vpn_endpoint.h"
#include "codegen/generated/resource_client_vpn_route.h"
#include "codegen/generated/resource_instance_type.h"
#include "codegen/generated/resource_key_pair.h"
#include "codegen/generated/resource_ssh_ca.h"
#include "framework/schema/schema.h"
#include "framework/tfsdk/data.h"
#include "framework/tftypes/value.h"

namespace codegen_models {

// A model as made, all null, goes into its schema's state and back.
template <typename M>
void ExpectNullModelRoundTrips(const tf::schema::Schema& schema, const char* name) {
  tf::tfsdk::Data state(&schema, tf::tftypes::Value::Null(schema.GetType()));
  auto set = state.Set(M());
  EXPECT_FALSE(set.HasError()) << name << ": " << (set.size() ? set[0].detail : "");
  M back;
  auto got = state.Get(back);
  EXPECT_FALSE(got.HasError()) << name << ": " << (got.size() ? got[0].detail : "");
}

extern template void ExpectNullModelRoundTrips<resource_instance_type::InstanceTypeModel>(const tf::schema::Schema&,
                                                                                          const char*);
extern template void ExpectNullModelRoundTrips<resource_key_pair::KeyPairModel>(const tf::schema::Schema&, const char*);
extern template void ExpectNullModelRoundTrips<resource_ssh_ca::SshCaModel>(const tf::schema::Schema&, const char*);
extern template void ExpectNullModelRoundTrips<resource_client_vpn_endpoint::ClientVpnEndpointModel>(
    const tf::schema::Schema&, const char*);
extern template void ExpectNullModelRoundTrips<
    resource_client_vpn_authorization_rule::ClientVpnAuthorizationRuleModel>(const tf::schema::Schema&, const char*);
extern template void ExpectNullModelRoundTrips<resource_client_vpn_route::ClientVpnRouteModel>(
    const tf::schema::Schema&, const char*);

}  // namespace codegen_models

#endif  // VELMORA_CODEGEN_NULL_MODEL_ROUND_TRIPS_H_
