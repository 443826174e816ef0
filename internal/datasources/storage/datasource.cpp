// velmora_storage_class, velmora_compute_volume and velmora_compute_snapshot:
// one read by the configured key, the record written as state.
#include <memory>

#include "api/gen/images.api.gen.h"
#include "api/gen/images.gen.h"
#include "api/gen/storage.api.gen.h"
#include "api/gen/storage.gen.h"
#include "codegen/generated/data_source_compute_snapshot.h"
#include "codegen/generated/data_source_compute_snapshot_api.h"
#include "codegen/generated/data_source_compute_volume.h"
#include "codegen/generated/data_source_compute_volume_api.h"
#include "codegen/generated/data_source_storage_class.h"
#include "codegen/generated/data_source_storage_class_api.h"
#include "internal/datasources/common/datasource_frame.h"
#include "internal/datasources/storage/storage.h"
#include "internal/resources/common/client_api.h"

namespace storage {

namespace datasource = tf::datasource;

namespace {

// The shapes here differ only in model, schema, names, request and copy function; the frame
// template they are given to does the rest. Their members are static, so a shape is never
// instantiated.
struct scShape {
  using Model = data_source_storage_class::StorageClassModel;
  static constexpr const char* kTypeSuffix = "_storage_class";
  static constexpr auto Schema = data_source_storage_class::StorageClassDataSourceSchema;

  static constexpr const char* kRead = "Read storage class";
  static auto Get(const common::clientAPI& c, const base::Context& ctx, const Model& config) {
    // The name is the whole key, with no project involved. The record's own id is part of the
    // answer, not of the lookup.
    return c.storage->GetStorageClassWithResponse(ctx, config.Name.ValueString());
  }
  // A constant pointer to the generated copy function. The auto type works only while that name
  // stands for a single function; an overload would make it ambiguous and break the build. The
  // same holds for Schema.
  static constexpr auto Sync = data_source_storage_class::Sync;
};

using scDataSource = common::dataSourceFrame<scShape>;

struct volShape {
  using Model = data_source_compute_volume::ComputeVolumeModel;
  static constexpr const char* kTypeSuffix = "_compute_volume";
  static constexpr auto Schema = data_source_compute_volume::ComputeVolumeDataSourceSchema;

  static constexpr const char* kRead = "Read volume";
  static auto Get(const common::clientAPI& c, const base::Context& ctx, const Model& config) {
    // Volumes are read through the images client, not the storage one. The project comes first and
    // the volume id second, and as both are strings the compiler would not notice a swap.
    return c.images->GetVolumeWithResponse(ctx, config.ProjectId.ValueString(), config.Id.ValueString());
  }
  static constexpr auto Sync = data_source_compute_volume::Sync;
};

using volDataSource = common::dataSourceFrame<volShape>;

struct snapShape {
  using Model = data_source_compute_snapshot::ComputeSnapshotModel;
  static constexpr const char* kTypeSuffix = "_compute_snapshot";
  static constexpr auto Schema = data_source_compute_snapshot::ComputeSnapshotDataSourceSchema;

  static constexpr const char* kRead = "Read snapshot";
  static auto Get(const common::clientAPI& c, const base::Context& ctx, const Model& config) {
    // Uses the same client and argument order as the volume read, with the snapshot's id as the
    // second key.
    return c.images->GetSnapshotWithResponse(ctx, config.ProjectId.ValueString(), config.Id.ValueString());
  }
  static constexpr auto Sync = data_source_compute_snapshot::Sync;
};

using snapDataSource = common::dataSourceFrame<snapShape>;

}  // namespace

// The shapes and frame aliases are local to this unit, so these factories are the way to reach
// them. Each call builds a new data source that the caller owns.
std::unique_ptr<datasource::DataSource> NewStorageClassDataSource() { return std::make_unique<scDataSource>(); }
std::unique_ptr<datasource::DataSource> NewVolumeDataSource() { return std::make_unique<volDataSource>(); }
std::unique_ptr<datasource::DataSource> NewSnapshotDataSource() { return std::make_unique<snapDataSource>(); }

}  // namespace storage
