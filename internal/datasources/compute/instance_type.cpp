// velmora_compute_instance_type: one entry of the instance type catalogue,
// by name.
#include <memory>
#include <string>
#include <utility>

#include "api/gen/hosts.api.gen.h"
#include "api/gen/hosts.gen.h"
#include "codegen/generated/data_source_compute_instance_type.h"
#include "internal/datasources/common/datasource_frame.h"
#include "internal/datasources/compute/compute.h"
#include "internal/datasources/compute/image_model.h"
#include "internal/resources/common/client_api.h"
#include "internal/resources/common/model_values.h"

namespace compute {

namespace datasource = tf::datasource;
namespace types = tf::types;

namespace {

struct itShape {
  using Model = data_source_compute_instance_type::ComputeInstanceTypeModel;
  static constexpr const char* kTypeSuffix = "_compute_instance_type";
  static constexpr const char* kMarkdownDescription =
      "Looks up an instance type of the platform's catalogue by name (such as `m1.large`); its `name` can then be "
      "given to an instance as its `instance_type`.";
  static constexpr auto Schema = data_source_compute_instance_type::ComputeInstanceTypeDataSourceSchema;

  static constexpr const char* kRead = "Read instance type";
  static auto Get(const common::clientAPI& c, const base::Context& ctx, const Model& config) {
    return c.hosts->GetInstanceTypeWithResponse(ctx, config.Name.ValueString());
  }
  static Model Convert(const gen::InstanceType& it, tf::diag::Diagnostics& diags) {
    Model m;
    m.Id = types::StringValue::Known(it.Id);
    m.Name = types::StringValue::Known(it.Name);
    m.Vcpus = types::Int64Value::Known(it.Vcpus);
    m.MemoryBytes = types::Int64Value::Known(it.MemoryBytes);
    m.Architecture = types::StringValue::Known(it.Architecture.Value());
    m.HypervisorDriver = types::StringValue::Known(it.HypervisorDriver);
    m.State = types::StringValue::Known(it.State.Value());
    m.DisplayName = common::NullableString(it.DisplayName);
    m.Description = common::NullableString(it.Description);
    m.NetworkPerformance = common::NullableString(it.NetworkPerformance);
    m.NetworkThroughputMbps = common::NullableInt64(it.NetworkThroughputMbps);
    m.DiskIops = common::NullableInt64(it.DiskIops);
    m.DiskThroughputMbps = common::NullableInt64(it.DiskThroughputMbps);
    m.DefaultRootVolumeBytes = common::NullableInt64(it.DefaultRootVolumeBytes);
    m.Tags = common::TagsToModel(it.Tags, diags);
    m.CreatedAt = types::StringValue::Known(stateTime(it.CreatedAt));
    m.UpdatedAt = types::StringValue::Known(stateTime(it.UpdatedAt));
    return m;
  }
};

using itDataSource = common::dataSourceFrame<itShape>;

}  // namespace

std::unique_ptr<datasource::DataSource> NewInstanceTypeDataSource() { return std::make_unique<itDataSource>(); }

}  // namespace compute
