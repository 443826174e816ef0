// The reads and writes of velmora_flow_log's model, which its tests against
// the fake platform and those of the waited deletes make: compiled once, in
// flow_log_test_model.cpp (built into the integration tests only).
#ifndef VELMORA_INTERNAL_RESOURCES_NETWORK_FLOW_LOG_TEST_MODEL_H_
#define VELMORA_INTERNAL_RESOURCES_NETWORK_FLOW_LOG_TEST_MODEL_H_

#include <optional>

#include "codegen/generated/resource_flow_log.h"
#include "framework/diag/diagnostics.h"
#include "framework/tftypes/value.h"
#include "framework/types/reflect.h"

extern template void tf::types::ReadValue<resource_flow_log::FlowLogModel>(const tf::tftypes::Value& v,
                                                                           const tf::types::AnyType& type,
                                                                           const tf::tftypes::AttributePath& path,
                                                                           resource_flow_log::FlowLogModel& out,
                                                                           tf::diag::Diagnostics& diags);
extern template std::optional<tf::tftypes::Value> tf::types::WriteValue<resource_flow_log::FlowLogModel>(
    const resource_flow_log::FlowLogModel& in, const tf::types::AnyType& type, const tf::tftypes::AttributePath& path,
    tf::diag::Diagnostics& diags);

#endif  // VELMORA_INTERNAL_RESOURCES_NETWORK_FLOW_LOG_TEST_MODEL_H_
