// velmora_storage_class, velmora_compute_volume and velmora_compute_snapshot:
// one read by the configured key, the record written as state.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

#include "api/gen/images.api.gen.h"
#include "api/gen/images.gen.h"
#include "api/gen/storage.api.gen.h"
#include "api/gen/storage.gen.h"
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

struct scModel {
  StringValue ID;
  StringValue Name;
  StringValue DisplayName;
  StringValue Description;
  StringValue Driver;
  StringValue Pool;
  types::MapValue Options = types::MapValue::Null(types::StringType());
  types::BoolValue IsDefault;
  StringValue State;
  StringValue CreatedAt;
  StringValue UpdatedAt;

  static constexpr auto kFields = std::tuple{
      types::Field{"id", &scModel::ID},
      types::Field{"name", &scModel::Name},
      types::Field{"display_name", &scModel::DisplayName},
      types::Field{"description", &scModel::Description},
      types::Field{"driver", &scModel::Driver},
      types::Field{"pool", &scModel::Pool},
      types::Field{"options", &scModel::Options},
      types::Field{"is_default", &scModel::IsDefault},
      types::Field{"state", &scModel::State},
      types::Field{"created_at", &scModel::CreatedAt},
      types::Field{"updated_at", &scModel::UpdatedAt}};
};

struct volModel : common::trackedModel {
  StringValue Name;
  StringValue DisplayName;
  StringValue Description;
  types::Int64Value SizeBytes;
  StringValue StorageClass;
  StringValue Driver;
  StringValue Pool;
  StringValue Region;
  StringValue AvailabilityZone;
  StringValue AttachedTo;
  StringValue AttachmentMode;
  StringValue NodeID;
  StringValue SourceImageID;
  StringValue SourceSnapshotID;
  StringValue State;

  static constexpr auto kFields =
      std::tuple_cat(kTrackedFields, std::tuple{types::Field{"name", &volModel::Name},
                                                types::Field{"display_name", &volModel::DisplayName},
                                                types::Field{"description", &volModel::Description},
                                                types::Field{"size_bytes", &volModel::SizeBytes},
                                                types::Field{"storage_class", &volModel::StorageClass},
                                                types::Field{"driver", &volModel::Driver},
                                                types::Field{"pool", &volModel::Pool},
                                                types::Field{"region", &volModel::Region},
                                                types::Field{"availability_zone", &volModel::AvailabilityZone},
                                                types::Field{"attached_to", &volModel::AttachedTo},
                                                types::Field{"attachment_mode", &volModel::AttachmentMode},
                                                types::Field{"node_id", &volModel::NodeID},
                                                types::Field{"source_image_id", &volModel::SourceImageID},
                                                types::Field{"source_snapshot_id", &volModel::SourceSnapshotID},
                                                types::Field{"state", &volModel::State}});
};

struct snapModel : common::trackedModel {
  StringValue Name;
  StringValue DisplayName;
  StringValue Description;
  StringValue SourceVolumeID;
  types::Int64Value SizeBytes;
  types::Int64Value ActualBytes;
  StringValue StorageClass;
  StringValue Region;
  StringValue AvailabilityZone;
  StringValue State;
  types::BoolValue Quiesced;

  static constexpr auto kFields =
      std::tuple_cat(kTrackedFields, std::tuple{types::Field{"name", &snapModel::Name},
                                                types::Field{"display_name", &snapModel::DisplayName},
                                                types::Field{"description", &snapModel::Description},
                                                types::Field{"source_volume_id", &snapModel::SourceVolumeID},
                                                types::Field{"size_bytes", &snapModel::SizeBytes},
                                                types::Field{"actual_bytes", &snapModel::ActualBytes},
                                                types::Field{"storage_class", &snapModel::StorageClass},
                                                types::Field{"region", &snapModel::Region},
                                                types::Field{"availability_zone", &snapModel::AvailabilityZone},
                                                types::Field{"state", &snapModel::State},
                                                types::Field{"quiesced", &snapModel::Quiesced}});
};

StringValue Known(std::string s) { return StringValue::Known(std::move(s)); }

types::MapValue StringMapOf(const gen::Map<std::string>& entries, tf::diag::Diagnostics& diags) {
  std::map<std::string, types::AnyValue> elements;
  for (const auto& [key, value] : entries) elements.emplace(key, Known(value));
  return types::MapValue::New(types::StringType(), std::move(elements), diags);
}

struct scShape {
  using Model = scModel;
  static constexpr const char* kTypeSuffix = "_storage_class";
  static constexpr const char* kMarkdownDescription =
      "Looks up a storage class by name. Use it to pick the class a volume is created in:\n\n"
        "```hcl\ndata \"velmora_storage_class\" \"fast\" {\n  name = \"velmora-compute\"\n}\n\n"
        "resource \"velmora_volume\" \"data\" {\n  name          = \"data\"\n  size_bytes    = 10737418240\n"
        "  storage_class = data.velmora_storage_class.fast.name\n}\n```";
  static tf::schema::Attributes Attributes() {
    return {
        {"name", common::LookupKey("Storage class name (e.g. `velmora-compute`).")},
        {"id", common::ComputedString()},
        {"display_name", common::ComputedString()},
        {"description", common::ComputedString()},
        {"driver", common::ComputedString()},
        {"pool", common::ComputedString()},
        {"options", common::ComputedStringMap()},
        {"is_default", common::ComputedBool()},
        {"state", common::ComputedString()},
        {"created_at", common::ComputedString()},
        {"updated_at", common::ComputedString()},
    };
  }

  static constexpr const char* kRead = "Read storage class";
  static auto Get(const common::clientAPI& c, const base::Context& ctx, const Model& config) {
    return c.storage->GetStorageClassWithResponse(ctx, config.Name.ValueString());
  }
  static Model Convert(const gen::StorageClass& sc, tf::diag::Diagnostics& diags) {
    scModel m;
    m.Options = StringMapOf(sc.Options, diags);
    m.ID = Known(sc.Id);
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
  using Model = volModel;
  static constexpr const char* kTypeSuffix = "_compute_volume";
  static constexpr const char* kMarkdownDescription = "Looks up a volume by ID within a project. SPEC-012 D-STO-3.";
  static tf::schema::Attributes Attributes() {
    return common::ProjectLookupAttributes("Volume ID (e.g. `vol-abcd1234`).", {
        {"name", common::ComputedString()},
        {"display_name", common::ComputedString()},
        {"description", common::ComputedString()},
        {"size_bytes", common::ComputedInt64()},
        {"storage_class", common::ComputedString()},
        {"driver", common::ComputedString()},
        {"pool", common::ComputedString()},
        {"region", common::ComputedString()},
        {"availability_zone", common::ComputedString()},
        {"attached_to", common::ComputedString("Instance ID, if attached.")},
        {"attachment_mode", common::ComputedString()},
        {"node_id", common::ComputedString()},
        {"source_image_id", common::ComputedString()},
        {"source_snapshot_id", common::ComputedString()},
        {"state", common::ComputedString()},
    });
  }

  static constexpr const char* kRead = "Read volume";
  static auto Get(const common::clientAPI& c, const base::Context& ctx, const Model& config) {
    return c.images->GetVolumeWithResponse(ctx, config.ProjectID.ValueString(), config.ID.ValueString());
  }
  static Model Convert(const gen::Volume& v, tf::diag::Diagnostics& diags) {
    volModel m;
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
    m.NodeID = NullableString(v.NodeId);
    m.SourceImageID = NullableString(v.SourceImageId);
    m.SourceSnapshotID = NullableString(v.SourceSnapshotId);
    m.State = Known(v.State.Value());
    return m;
  }
};

using volDataSource = common::dataSourceFrame<volShape>;

struct snapShape {
  using Model = snapModel;
  static constexpr const char* kTypeSuffix = "_compute_snapshot";
  static constexpr const char* kMarkdownDescription = "Looks up a snapshot by ID within a project. SPEC-012 D-STO-9.";
  static tf::schema::Attributes Attributes() {
    return common::ProjectLookupAttributes("Snapshot ID (e.g. `snap-abcd1234`).", {
        {"name", common::ComputedString()},
        {"display_name", common::ComputedString()},
        {"description", common::ComputedString()},
        {"source_volume_id", common::ComputedString()},
        {"size_bytes", common::ComputedInt64()},
        {"actual_bytes", common::ComputedInt64("Driver-reported physical bytes consumed.")},
        {"storage_class", common::ComputedString()},
        {"region", common::ComputedString()},
        {"availability_zone", common::ComputedString()},
        {"state", common::ComputedString()},
        {"quiesced", common::ComputedBool()},
    });
  }

  static constexpr const char* kRead = "Read snapshot";
  static auto Get(const common::clientAPI& c, const base::Context& ctx, const Model& config) {
    return c.images->GetSnapshotWithResponse(ctx, config.ProjectID.ValueString(), config.ID.ValueString());
  }
  static Model Convert(const gen::Snapshot& s, tf::diag::Diagnostics& diags) {
    snapModel m;
    common::SetTracked(m, s, diags);
    m.Name = Known(s.Name);
    m.DisplayName = Known(s.DisplayName);
    m.Description = NullableString(s.Description);
    m.SourceVolumeID = Known(s.SourceVolumeId);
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
