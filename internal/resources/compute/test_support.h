// What the compute resources' unit and integration tests share: the
// instance's schema and a planned instance type. Header-only, so that the
// area's library (every .cpp here) does not take it in.
#ifndef VELMORA_INTERNAL_RESOURCES_COMPUTE_TEST_SUPPORT_H_
#define VELMORA_INTERNAL_RESOURCES_COMPUTE_TEST_SUPPORT_H_

#include <cstdint>
#include <string>
#include <utility>

#include "base/context.h"
#include "codegen/generated/resource_instance_api.h"
#include "codegen/generated/resource_instance_resource.h"
#include "framework/schema/schema.h"
#include "framework/types/collection.h"
#include "framework/types/primitive.h"
#include "internal/resources/compute/instance.h"
#include "internal/resources/compute/instance_type.h"

namespace compute {

inline constexpr std::int64_t kGiB = 1024LL * 1024 * 1024;

// velmora_instance's schema, built on first use.
inline const tf::schema::Schema& InstanceSchema() {
  static const tf::schema::Schema s = resource_instance::Frame::Schema(base::Context::Background());
  return s;
}

// A planned velmora_instance_type named `name` with the five required inputs
// and the rest left open.
inline resource_instance_type::InstanceTypeModel PlannedInstanceType(std::string name) {
  namespace types = tf::types;
  resource_instance_type::InstanceTypeModel m;
  m.Name = types::StringValue::Known(std::move(name));
  m.Vcpus = types::Int64Value::Known(2);
  m.MemoryBytes = types::Int64Value::Known(4294967296);
  m.Architecture = types::StringValue::Known("amd64");
  m.HypervisorDriver = types::StringValue::Known("libvirt-kvm");
  m.Id = types::StringValue::Unknown();
  m.DisplayName = types::StringValue::Unknown();
  m.Description = types::StringValue::Unknown();
  m.NetworkPerformance = types::StringValue::Unknown();
  m.DefaultRootVolumeBytes = types::Int64Value::Unknown();
  m.NetworkThroughputMbps = types::Int64Value::Unknown();
  m.DiskIops = types::Int64Value::Unknown();
  m.DiskThroughputMbps = types::Int64Value::Unknown();
  m.Tags = types::MapValue::Unknown(types::StringType());
  return m;
}

}  // namespace compute

#endif  // VELMORA_INTERNAL_RESOURCES_COMPUTE_TEST_SUPPORT_H_
