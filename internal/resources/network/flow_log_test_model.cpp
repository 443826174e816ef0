// The one instantiation of the reads and writes of velmora_flow_log's model
// for the integration tests (flow_log_test_model.h).
#include "internal/resources/network/flow_log_test_model.h"

#include <optional>

// Explicit instantiation definition that pairs with the header's extern template declaration.
// Units including that header emit no copy of their own, so linking them depends on this one.
template void tf::types::ReadValue<resource_flow_log::FlowLogModel>(const tf::tftypes::Value& v,
                                                                    const tf::types::AnyType& type,
                                                                    const tf::tftypes::AttributePath& path,
                                                                    resource_flow_log::FlowLogModel& out,
                                                                    tf::diag::Diagnostics& diags);
// The signature has to stay in step with the header's declaration; a change to one needs the
// other.
template std::optional<tf::tftypes::Value> tf::types::WriteValue<resource_flow_log::FlowLogModel>(
    const resource_flow_log::FlowLogModel& in, const tf::types::AnyType& type, const tf::tftypes::AttributePath& path,
    tf::diag::Diagnostics& diags);
