// The one instantiation of the reads and writes of velmora_instance's
// model for its tests against the fake platform (instance_test_model.h).
#include "internal/resources/compute/instance_test_model.h"

#include <optional>

template void tf::types::ReadValue<compute::InstanceModel>(const tf::tftypes::Value& v,
                                                            const tf::types::AnyType& type,
                                                            const tf::tftypes::AttributePath& path,
                                                            compute::InstanceModel& out, tf::diag::Diagnostics& diags);
template std::optional<tf::tftypes::Value> tf::types::WriteValue<compute::InstanceModel>(
    const compute::InstanceModel& in, const tf::types::AnyType& type, const tf::tftypes::AttributePath& path,
    tf::diag::Diagnostics& diags);
