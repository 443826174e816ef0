// velmora_compute_instance_type: one entry of the instance type catalogue,
// by name.
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>

#include "api/gen/hosts.api.gen.h"
#include "api/gen/hosts.gen.h"
#include "internal/datasources/compute/compute.h"
#include "internal/datasources/compute/image_model.h"
#include "internal/resources/common/client_api.h"
#include "internal/resources/common/model_values.h"
#include "internal/velmoraclient/headers.h"
#include "internal/velmoraclient/provider_data.h"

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

constexpr std::string_view kInstanceTypeMarkdownDescription =
    "Looks up an instance type of the platform's catalogue by name (such as `m1.large`); its `name` can then be "
    "given to an instance as its `instance_type`.";

schema::Attribute Computed(schema::Attribute (*make)(schema::Options), std::string markdown = "") {
  return make({.computed = true, .markdown_description = std::move(markdown)});
}

class itDataSource final : public datasource::DataSource {
 public:
  void Metadata(const base::Context&, const datasource::MetadataRequest& req,
                datasource::MetadataResponse& resp) override {
    resp.type_name = req.provider_type_name + "_compute_instance_type";
  }

  void Schema(const base::Context&, const datasource::SchemaRequest&, datasource::SchemaResponse& resp) override {
    resp.schema.markdown_description = std::string(kInstanceTypeMarkdownDescription);
    resp.schema.attributes = {
        {"name", schema::StringAttribute(
                     {.required = true, .markdown_description = "Instance-type name (e.g. `m1.large`)."})},
        {"id", Computed(schema::StringAttribute)},
        {"display_name", Computed(schema::StringAttribute)},
        {"description", Computed(schema::StringAttribute)},
        {"vcpus", Computed(schema::Int64Attribute)},
        {"memory_bytes", Computed(schema::Int64Attribute)},
        {"network_performance", Computed(schema::StringAttribute)},
        {"disk_iops",
         Computed(schema::Int64Attribute, "Per-instance disk IOPS ceiling (VLM-1543). `null` means unlimited.")},
        {"disk_throughput_mbps",
         Computed(schema::Int64Attribute,
                  "Per-instance disk bandwidth ceiling in megaBYTES/s (VLM-1543). `null` means unlimited.")},
        {"network_throughput_mbps",
         Computed(schema::Int64Attribute, "Per-NIC bandwidth cap in Mbps (SPEC-013 D-CMP-2). `null` means unlimited.")},
        {"default_root_volume_bytes", Computed(schema::Int64Attribute)},
        {"architecture", Computed(schema::StringAttribute)},
        {"hypervisor_driver", Computed(schema::StringAttribute)},
        {"state", Computed(schema::StringAttribute)},
        {"tags", schema::MapAttribute(tf::tftypes::Type::String(), {.computed = true})},
        {"created_at", Computed(schema::StringAttribute)},
        {"updated_at", Computed(schema::StringAttribute)},
    };
  }

  void Configure(const base::Context&, const datasource::ConfigureRequest& req,
                 datasource::ConfigureResponse& resp) override {
    common::ConfigureClient(req, resp, client);
  }

  void Read(const base::Context& ctx, const datasource::ReadRequest& req, datasource::ReadResponse& resp) override {
    itModel config;
    resp.diagnostics.Append(req.config.Get(config));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    auto answer = client->hosts->GetInstanceTypeWithResponse(ctx, config.Name.ValueString());
    if (!answer) {
      resp.diagnostics.AddError("Read instance type", answer.error().Text());
      return;
    }
    if (!answer->JSON200) {
      resp.diagnostics.AddError("Read instance type",
                                velmoraclient::HTTPErrorFromBody(answer->StatusCode(), answer->Body).Text());
      return;
    }
    const gen::InstanceType& it = *answer->JSON200;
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
    if (it.Tags) {
      std::map<std::string, types::AnyValue> tags;
      for (const auto& [key, value] : *it.Tags) tags.emplace(key, types::StringValue::Known(value));
      m.Tags = types::MapValue::New(types::StringType(), std::move(tags), resp.diagnostics);
      if (resp.diagnostics.HasError()) return;
    }
    m.CreatedAt = types::StringValue::Known(stateTime(it.CreatedAt));
    m.UpdatedAt = types::StringValue::Known(stateTime(it.UpdatedAt));
    resp.diagnostics.Append(resp.state.Set(m));
  }

 private:
  std::shared_ptr<const common::clientAPI> client;
};

}  // namespace

std::unique_ptr<datasource::DataSource> NewInstanceTypeDataSource() { return std::make_unique<itDataSource>(); }

}  // namespace compute
