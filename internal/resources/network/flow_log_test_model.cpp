// The one instantiation of the reads and writes of velmora_flow_log's model
// for the integration tests (flow_log_test_model.h).
#include "internal/resources/network/flow_log_test_model.h"

#include <optional>

template void tf::types::ReadValue<network::flowLogModel>(const tf::tftypes::Value& v,
                                                           const tf::types::AnyType& type,
                                                           const tf::tftypes::AttributePath& path,
                                                           network::flowLogModel& out, tf::diag::Diagnostics& diags);
template std::optional<tf::tftypes::Value> tf::types::WriteValue<network::flowLogModel>(
    const network::flowLogModel& in, const tf::types::AnyType& type, const tf::tftypes::AttributePath& path,
    tf::diag::Diagnostics& diags);
