// The one unit of the storage data sources that sees the whole generated
// client: it forwards each operation of their view to it.
#include "internal/datasources/storage/data_source_client.h"

#include <utility>

#include "api/gen/images.gen.h"
#include "api/gen/storage.gen.h"
#include "internal/resources/common/client_adapter.h"

namespace storage {
namespace {

// Implements the narrow view on top of the client that the base class keeps as inner_. Arguments
// are passed on unchanged and the Result comes back as it is, so a failed call reaches the caller
// with its error intact.
class dataSourceClientAdapter final : public common::clientAdapterBase<dataSourceClientAPI> {
 public:
  using clientAdapterBase::clientAdapterBase;

  base::Result<gen::GetStorageClassResponse> GetStorageClassWithResponse(const base::Context& ctx,
                                                                         std::string_view storage_class_name,
                                                                         const Editors& editors) const override {
    // A storage class is looked up by name alone; the two reads below also need a project.
    return inner_->API.GetStorageClassWithResponse(ctx, storage_class_name, editors);
  }
  base::Result<gen::GetVolumeResponse> GetVolumeWithResponse(const base::Context& ctx, std::string_view project_id,
                                                             std::string_view volume_id,
                                                             const Editors& editors) const override {
    // Project and volume are both string views, so swapping them would still compile. The order
    // must match the interface. The default for editors is declared there too, so it applies to
    // calls made through dataSourceClientAPI.
    return inner_->API.GetVolumeWithResponse(ctx, project_id, volume_id, editors);
  }
  base::Result<gen::GetSnapshotResponse> GetSnapshotWithResponse(const base::Context& ctx,
                                                                 std::string_view project_id,
                                                                 std::string_view snapshot_id,
                                                                 const Editors& editors) const override {
    return inner_->API.GetSnapshotWithResponse(ctx, project_id, snapshot_id, editors);
  }

};

}  // namespace

std::shared_ptr<const dataSourceClientAPI> NewDataSourceClientAdapter(
    std::shared_ptr<const velmoraclient::Client> inner) {
  // The pointer is moved along, and the result is returned as the abstract type, which keeps the
  // adapter class private to this unit.
  return std::make_shared<dataSourceClientAdapter>(std::move(inner));
}

}  // namespace storage
