// velmora_compute_instance_type: one entry of the instance type catalogue,
// by name.
#include <memory>
#include <string>
#include <tuple>
#include <utility>

#include "api/gen/hosts.api.gen.h"
#include "api/gen/hosts.gen.h"
#include "internal/datasources/common/datasource_frame.h"
#include "internal/datasources/common/lookup.h"
#include "internal/datasources/compute/compute.h"
#include "internal/datasources/compute/image_model.h"
#include "internal/resources/common/client_api.h"
#include "internal/resources/common/model_values.h"

namespace compute {

namespace datasource = tf::datasource;
namespace schema = tf::schema;
namespace types = tf::types;

namespace {

struct itModel {
  types::StringValue Id;
  types::StringValue Name;
  types::StringValue DisplayName;
  types::StringValue Description;
  types::Int64Value Vcpus;
  types::Int64Value MemoryBytes;
  types::StringValue NetworkPerformance;
  types::Int64Value NetworkThroughputMbps;
  types::Int64Value DiskIops;
  types::Int64Value DiskThroughputMbps;
  types::Int64Value DefaultRootVolumeBytes;
  types::StringValue Architecture;
  types::StringValue HypervisorDriver;
  types::StringValue State;
  types::MapValue Tags = types::MapValue::Null(types::StringType());
  types::StringValue CreatedAt;
  types::StringValue UpdatedAt;

  static constexpr auto kFields = std::tuple{
      types::Field{"id", &itModel::Id},
      types::Field{"name", &itModel::Name},
      types::Field{"display_name", &itModel::DisplayName},
      types::Field{"description", &itModel::Description},
      types::Field{"vcpus", &itModel::Vcpus},
      types::Field{"memory_bytes", &itModel::MemoryBytes},
      types::Field{"network_performance", &itModel::NetworkPerformance},
      types::Field{"network_throughput_mbps", &itModel::NetworkThroughputMbps},
      types::Field{"disk_iops", &itModel::DiskIops},
      types::Field{"disk_throughput_mbps", &itModel::DiskThroughputMbps},
      types::Field{"default_root_volume_bytes", &itModel::DefaultRootVolumeBytes},
      types::Field{"architecture", &itModel::Architecture},
      types::Field{"hypervisor_driver", &itModel::HypervisorDriver},
      types::Field{"state", &itModel::State},
      types::Field{"tags", &itModel::Tags},
      types::Field{"created_at", &itModel::CreatedAt},
      types::Field{"updated_at", &itModel::UpdatedAt},
  };
};

struct itShape {
  using Model = itModel;
  static constexpr const char* kTypeSuffix = "_compute_instance_type";
  static constexpr const char* kMarkdownDescription =
      "Looks up an instance type of the platform's catalogue by name (such as `m1.large`); its `name` can then be "
      "given to an instance as its `instance_type`.";
  static schema::Attributes Attributes() {
    using common::ComputedInt64;
    using common::ComputedString;
    return {
        {"name", schema::StringAttribute(
                     {.required = true, .markdown_description = "Instance-type name (e.g. `m1.large`)."})},
        {"id", ComputedString()},
        {"display_name", ComputedString()},
        {"description", ComputedString()},
        {"vcpus", ComputedInt64()},
        {"memory_bytes", ComputedInt64()},
        {"network_performance", ComputedString()},
        {"disk_iops", ComputedInt64("Per-instance disk IOPS ceiling (VLM-1543). `null` means unlimited.")},
        {"disk_throughput_mbps",
         ComputedInt64("Per-instance disk bandwidth ceiling in megaBYTES/s (VLM-1543). `null` means unlimited.")},
        {"network_throughput_mbps",
         ComputedInt64("Per-NIC bandwidth cap in Mbps (SPEC-013 D-CMP-2). `null` means unlimited.")},
        {"default_root_volume_bytes", ComputedInt64()},
        {"architecture", ComputedString()},
        {"hypervisor_driver", ComputedString()},
        {"state", ComputedString()},
        {"tags", common::ComputedStringMap()},
        {"created_at", ComputedString()},
        {"updated_at", ComputedString()},
    };
  }

  static constexpr const char* kRead = "Read instance type";
  static auto Get(const common::clientAPI& c, const base::Context& ctx, const Model& config) {
    return c.hosts->GetInstanceTypeWithResponse(ctx, config.Name.ValueString());
  }
  static Model Convert(const gen::InstanceType& it, tf::diag::Diagnostics& diags) {
    itModel m;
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
