// The reads and writes of velmora_instance's model, which its tests against
// the fake platform make (instance_test_fixture.h): compiled once, in
// instance_test_model.cpp (built into the integration tests only).
#ifndef VELMORA_INTERNAL_RESOURCES_COMPUTE_INSTANCE_TEST_MODEL_H_
#define VELMORA_INTERNAL_RESOURCES_COMPUTE_INSTANCE_TEST_MODEL_H_

#include <optional>

#include "framework/diag/diagnostics.h"
#include "framework/tftypes/value.h"
#include "framework/types/reflect.h"
#include "internal/resources/compute/instance.h"

extern template void tf::types::ReadValue<compute::InstanceModel>(const tf::tftypes::Value& v,
                                                                   const tf::types::AnyType& type,
                                                                   const tf::tftypes::AttributePath& path,
                                                                   compute::InstanceModel& out,
                                                                   tf::diag::Diagnostics& diags);
extern template std::optional<tf::tftypes::Value> tf::types::WriteValue<compute::InstanceModel>(
    const compute::InstanceModel& in, const tf::types::AnyType& type, const tf::tftypes::AttributePath& path,
    tf::diag::Diagnostics& diags);

#endif  // VELMORA_INTERNAL_RESOURCES_COMPUTE_INSTANCE_TEST_MODEL_H_
