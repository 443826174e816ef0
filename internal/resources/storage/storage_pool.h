// The hooks of velmora_storage_pool, whose resource is the generated unit
// (codegen/storage_pool.yaml, resource_storage_pool::NewResource): an
// LVM-thin pool on a node, global and addressed by name; `disks` changes in
// place through extend and shrink. A create or delete the platform queues
// as a node storage intent is followed until the intent is done.
#ifndef VELMORA_INTERNAL_RESOURCES_STORAGE_STORAGE_POOL_H_
#define VELMORA_INTERNAL_RESOURCES_STORAGE_STORAGE_POOL_H_

#include <optional>
#include <string>
#include <vector>

#include "api/gen/storage.api.gen.h"
#include "api/gen/storage.gen.h"
#include "base/context.h"
#include "base/error.h"
#include "codegen/generated/resource_storage_pool.h"
#include "framework/diag/diagnostics.h"
#include "internal/resources/common/create.h"
#include "internal/resources/common/resource_frame.h"

namespace storage {

using resource_storage_pool::StoragePoolModel;

// What an update of `disks` sends: the planned entries the prior list lacks
// (planned order, repeats kept), then the prior entries the plan lacks.
struct DiskDiff {
  std::vector<std::string> add;
  std::vector<std::string> remove;
};
DiskDiff diffDisks(const std::vector<std::string>& planned, const std::vector<std::string>& prior);

// Copies the pool into `model`: the generated copy, then what it does not
// say. `disks` keeps the model's order when it holds the same device paths;
// an unknown storage_class_name becomes the pool's name when
// create_storage_class is true, else null. The generated copy makes
// state_reason and volume_group "" when the pool has none, and a null
// create_storage_class or force_wipe (after an import) false.
void syncStoragePoolState(const base::Context& ctx, StoragePoolModel& model, const gen::StoragePool& pool,
                          tf::diag::Diagnostics& diags);

// Extends the pool by the disks the plan adds (force_wipe sent when true)
// and shrinks it by those it removes ("Extend storage pool", "Shrink
// storage pool" on failure), then reads the pool as it now stands.
base::Result<gen::GetStoragePoolResponse> updateStoragePool(const common::frameTools& t, const base::Context& ctx,
                                                            const StoragePoolModel& plan, const StoragePoolModel& prior,
                                                            tf::diag::Diagnostics& diags);

// The create, under the description's key (common::CreateUnderKey): a
// create the platform queued (202) names its intent alone, so the pool is
// named by the name it was sent under and read back by it once the intent
// is done. One that reads as gone once the create is done was an earlier
// create's answer (or intent), replayed for the same key: it is sent once
// more under a fresh key. One that exists but did not settle stays tracked
// with what the plan held (an empty object).
common::CreatedObject<std::optional<gen::StoragePool>> createStoragePool(const common::frameTools& t,
                                                                         const base::Context& ctx, StoragePoolModel& m,
                                                                         tf::diag::Diagnostics& diags);

// The create's copy: the pool as it settled; the plan stands for one that
// did not.
void syncCreatedStoragePool(const base::Context& ctx, StoragePoolModel& m, const std::optional<gen::StoragePool>& pool,
                            tf::diag::Diagnostics& diags);

// The delete; one the platform queued (202) is followed through its intent,
// whose failure is the delete's error.
base::Result<gen::DeleteStoragePoolResponse> deleteStoragePool(const common::frameTools& t, const base::Context& ctx,
                                                               const StoragePoolModel& m);

}  // namespace storage

#endif  // VELMORA_INTERNAL_RESOURCES_STORAGE_STORAGE_POOL_H_
