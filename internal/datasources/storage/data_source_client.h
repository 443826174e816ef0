// The storage data sources' view of the provider's configured client: the
// three reads they make and the error text of an unexpected answer. Only
// the operations' names are seen here; data_source_client.cpp adapts the
// generated client to it.
#ifndef VELMORA_INTERNAL_DATASOURCES_STORAGE_DATA_SOURCE_CLIENT_H_
#define VELMORA_INTERNAL_DATASOURCES_STORAGE_DATA_SOURCE_CLIENT_H_

#include <memory>
#include <string_view>

#include "api/gen/declarations.gen.h"
#include "api/gen/runtime.h"
#include "base/context.h"
#include "base/error.h"
#include "framework/datasource/datasource.h"
#include "internal/resources/common/client_base.h"

namespace storage {

class dataSourceClientAPI : public common::clientBase {
 public:
  using Editors = gen::RequestEditorFns;

  virtual base::Result<gen::GetStorageClassResponse> GetStorageClassWithResponse(
      const base::Context& ctx, std::string_view storage_class_name, const Editors& editors = {}) const = 0;
  virtual base::Result<gen::GetVolumeResponse> GetVolumeWithResponse(const base::Context& ctx,
                                                                     std::string_view project_id,
                                                                     std::string_view volume_id,
                                                                     const Editors& editors = {}) const = 0;
  virtual base::Result<gen::GetSnapshotResponse> GetSnapshotWithResponse(const base::Context& ctx,
                                                                         std::string_view project_id,
                                                                         std::string_view snapshot_id,
                                                                         const Editors& editors = {}) const = 0;
};

// The view over the provider's Client; the storage data sources'
// Configure makes it (common::LookupDataSource).
std::shared_ptr<const dataSourceClientAPI> NewDataSourceClientAdapter(
    std::shared_ptr<const velmoraclient::Client> inner);

}  // namespace storage

#endif  // VELMORA_INTERNAL_DATASOURCES_STORAGE_DATA_SOURCE_CLIENT_H_
