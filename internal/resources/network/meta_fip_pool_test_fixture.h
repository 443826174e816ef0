// What velmora_admin_meta_fip_pool's tests against the fake platform share:
// the fixture, a planned pool of a CIDR block, and the fake's admin path of
// the pools. The reads and writes of the pool's model are compiled once, in
// meta_fip_pool_test_fixture.cpp (built into the integration tests only).
#ifndef VELMORA_INTERNAL_RESOURCES_NETWORK_META_FIP_POOL_TEST_FIXTURE_H_
#define VELMORA_INTERNAL_RESOURCES_NETWORK_META_FIP_POOL_TEST_FIXTURE_H_

#include <optional>

#include "framework/diag/diagnostics.h"
#include "framework/tftypes/value.h"
#include "framework/types/reflect.h"
#include "internal/resources/network/meta_fip_pool.h"
#include "internal/resources/network/test_support.h"

extern template void tf::types::ReadValue<network::metaFipPoolModel>(const tf::tftypes::Value& v,
                                                                      const tf::types::AnyType& type,
                                                                      const tf::tftypes::AttributePath& path,
                                                                      network::metaFipPoolModel& out,
                                                                      tf::diag::Diagnostics& diags);
extern template std::optional<tf::tftypes::Value> tf::types::WriteValue<network::metaFipPoolModel>(
    const network::metaFipPoolModel& in, const tf::types::AnyType& type, const tf::tftypes::AttributePath& path,
    tf::diag::Diagnostics& diags);

namespace network::testing {

class MetaPoolOverHTTP : public NetworkOverHTTP {
 protected:
  // A plan for a new pool of `cidr`, made as the framework makes it by `s`.
  metaFipPoolModel Plan(const Subject& s, const char* cidr);
  static constexpr const char* kPools = "/v1/admin/network/meta-fip-pools";
};

}  // namespace network::testing

#endif  // VELMORA_INTERNAL_RESOURCES_NETWORK_META_FIP_POOL_TEST_FIXTURE_H_
