// velmora_storage_class, velmora_compute_volume and velmora_compute_snapshot:
// one read by the configured key, the record written as state.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "api/gen/images.api.gen.h"
#include "api/gen/images.gen.h"
#include "api/gen/storage.api.gen.h"
#include "api/gen/storage.gen.h"
#include "codegen/generated/data_source_compute_snapshot.h"
#include "codegen/generated/data_source_compute_volume.h"
#include "codegen/generated/data_source_storage_class.h"
#include "internal/datasources/common/datasource_frame.h"
#include "internal/datasources/common/lookup.h"
#include "internal/datasources/storage/storage.h"
#include "internal/resources/common/client_api.h"
#include "internal/resources/common/model_values.h"
#include "internal/resources/common/time_values.h"
#include "internal/velmoraclient/provider_data.h"

namespace storage {

namespace datasource = tf::datasource;
namespace schema = tf::schema;
namespace types = tf::types;
using common::NullableInt64;
using common::NullableString;
using common::stateTime;
using types::StringValue;

namespace {

StringValue Known(std::string s) { return StringValue::Known(std::move(s)); }

types::MapValue StringMapOf(const gen::Map<std::string>& entries, tf::diag::Diagnostics& diags) {
  std::map<std::string, types::AnyValue> elements;
  for (const auto& [key, value] : entries) elements.emplace(key, Known(value));
  return types::MapValue::New(types::StringType(), std::move(elements), diags);
}

struct scShape {
  using Model = data_source_storage_class::StorageClassModel;
  static constexpr const char* kTypeSuffix = "_storage_class";
  static constexpr const char* kMarkdownDescription =
      "Looks up a storage class by name. Use it to pick the class a volume is created in:\n\n"
        "```hcl\ndata \"velmora_storage_class\" \"fast\" {\n  name = \"velmora-compute\"\n}\n\n"
        "resource \"velmora_volume\" \"data\" {\n  name          = \"data\"\n  size_bytes    = 10737418240\n"
        "  storage_class = data.velmora_storage_class.fast.name\n}\n```";
  static constexpr auto Schema = data_source_storage_class::StorageClassDataSourceSchema;

  static constexpr const char* kRead = "Read storage class";
  static auto Get(const common::clientAPI& c, const base::Context& ctx, const Model& config) {
    return c.storage->GetStorageClassWithResponse(ctx, config.Name.ValueString());
  }
  static Model Convert(const gen::StorageClass& sc, tf::diag::Diagnostics& diags) {
    Model m;
    m.Options = StringMapOf(sc.Options, diags);
    m.Id = Known(sc.Id);
    m.Name = Known(sc.Name);
    m.DisplayName = Known(sc.DisplayName);
    m.Description = NullableString(sc.Description);
    m.Driver = Known(sc.Driver.Value());
    m.Pool = Known(sc.Pool);
    m.IsDefault = types::BoolValue::Known(sc.IsDefault);
    m.State = Known(sc.State.Value());
    m.CreatedAt = Known(stateTime(sc.CreatedAt));
    m.UpdatedAt = Known(stateTime(sc.UpdatedAt));
    return m;
  }
};

using scDataSource = common::dataSourceFrame<scShape>;

struct volShape {
  using Model = data_source_compute_volume::ComputeVolumeModel;
  static constexpr const char* kTypeSuffix = "_compute_volume";
  static constexpr const char* kMarkdownDescription = "Looks up a volume by ID within a project. SPEC-012 D-STO-3.";
  static constexpr auto Schema = data_source_compute_volume::ComputeVolumeDataSourceSchema;

  static constexpr const char* kRead = "Read volume";
  static auto Get(const common::clientAPI& c, const base::Context& ctx, const Model& config) {
    return c.images->GetVolumeWithResponse(ctx, config.ProjectId.ValueString(), config.Id.ValueString());
  }
  static Model Convert(const gen::Volume& v, tf::diag::Diagnostics& diags) {
    Model m;
    common::SetTracked(m, v, diags);
    m.Name = Known(v.Name);
    m.DisplayName = Known(v.DisplayName);
    m.Description = NullableString(v.Description);
    m.SizeBytes = types::Int64Value::Known(v.SizeBytes);
    m.StorageClass = Known(v.StorageClass);
    m.Driver = v.Driver ? Known(v.Driver->Value()) : StringValue();
    m.Pool = NullableString(v.Pool);
    m.Region = Known(v.Region);
    m.AvailabilityZone = Known(v.AvailabilityZone);
    m.AttachedTo = NullableString(v.AttachedTo);
    m.AttachmentMode = v.AttachmentMode ? Known(v.AttachmentMode->Value()) : StringValue();
    m.NodeId = NullableString(v.NodeId);
    m.SourceImageId = NullableString(v.SourceImageId);
    m.SourceSnapshotId = NullableString(v.SourceSnapshotId);
    m.State = Known(v.State.Value());
    return m;
  }
};

using volDataSource = common::dataSourceFrame<volShape>;

struct snapShape {
  using Model = data_source_compute_snapshot::ComputeSnapshotModel;
  static constexpr const char* kTypeSuffix = "_compute_snapshot";
  static constexpr const char* kMarkdownDescription = "Looks up a snapshot by ID within a project. SPEC-012 D-STO-9.";
  static constexpr auto Schema = data_source_compute_snapshot::ComputeSnapshotDataSourceSchema;

  static constexpr const char* kRead = "Read snapshot";
  static auto Get(const common::clientAPI& c, const base::Context& ctx, const Model& config) {
    return c.images->GetSnapshotWithResponse(ctx, config.ProjectId.ValueString(), config.Id.ValueString());
  }
  static Model Convert(const gen::Snapshot& s, tf::diag::Diagnostics& diags) {
    Model m;
    common::SetTracked(m, s, diags);
    m.Name = Known(s.Name);
    m.DisplayName = Known(s.DisplayName);
    m.Description = NullableString(s.Description);
    m.SourceVolumeId = Known(s.SourceVolumeId);
    m.SizeBytes = types::Int64Value::Known(s.SizeBytes);
    m.ActualBytes = NullableInt64(s.ActualBytes);
    m.StorageClass = Known(s.StorageClass);
    m.Region = Known(s.Region);
    m.AvailabilityZone = Known(s.AvailabilityZone);
    m.State = Known(s.State.Value());
    m.Quiesced = types::BoolValue::Known(s.Quiesced);
    return m;
  }
};

using snapDataSource = common::dataSourceFrame<snapShape>;

}  // namespace

std::unique_ptr<datasource::DataSource> NewStorageClassDataSource() { return std::make_unique<scDataSource>(); }
std::unique_ptr<datasource::DataSource> NewVolumeDataSource() { return std::make_unique<volDataSource>(); }
std::unique_ptr<datasource::DataSource> NewSnapshotDataSource() { return std::make_unique<snapDataSource>(); }

}  // namespace storage
