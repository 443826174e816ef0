// velmora_admin_meta_fip_pool's test fixture (meta_fip_pool_test_fixture.h):
// the planned pool, and the one instantiation of the reads and writes of the
// pool's model for the units that use the fixture.
#include "internal/resources/network/meta_fip_pool_test_fixture.h"

#include <optional>

#include "framework/types/primitive.h"

template void tf::types::ReadValue<network::metaFipPoolModel>(const tf::tftypes::Value& v,
                                                               const tf::types::AnyType& type,
                                                               const tf::tftypes::AttributePath& path,
                                                               network::metaFipPoolModel& out,
                                                               tf::diag::Diagnostics& diags);
template std::optional<tf::tftypes::Value> tf::types::WriteValue<network::metaFipPoolModel>(
    const network::metaFipPoolModel& in, const tf::types::AnyType& type, const tf::tftypes::AttributePath& path,
    tf::diag::Diagnostics& diags);

namespace network::testing {

metaFipPoolModel MetaPoolOverHTTP::Plan(const Subject& s, const char* cidr) {
  metaFipPoolModel m = s.NewPlan<metaFipPoolModel>();
  m.Cidr = tf::types::StringValue::Known(cidr);
  return m;
}

}  // namespace network::testing
