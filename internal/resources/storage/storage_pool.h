// velmora_storage_pool: an LVM-thin pool on a node, global and addressed by
// name; `disks` changes in place through extend and shrink. A create or
// delete the platform queues as a node storage intent is followed until the
// intent is done. The constructor is in storage.h.
#ifndef VELMORA_INTERNAL_RESOURCES_STORAGE_STORAGE_POOL_H_
#define VELMORA_INTERNAL_RESOURCES_STORAGE_STORAGE_POOL_H_

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "api/gen/storage.gen.h"
#include "base/context.h"
#include "codegen/generated/resource_storage_pool.h"
#include "framework/diag/diagnostics.h"
#include "framework/resource/resource.h"
#include "internal/resources/common/client_api.h"
#include "internal/resources/storage/volume.h"
#include "internal/velmoraclient/poll.h"

namespace storage {

// The wait for a queued node storage intent: every 2 seconds, for at most
// 10 minutes, until "done"; "error" fails at once.
inline const velmoraclient::PollOptions kStorageIntentWait{std::chrono::seconds(2), std::chrono::minutes(10),
                                                           "node storage intent", "", "done"};

// The texts of a list attribute; null or unknown: none.
std::vector<std::string> stringList(const tf::types::ListValue& list, tf::diag::Diagnostics& diags);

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
// create_storage_class is true, else null; a null create_storage_class or
// force_wipe (after an import) becomes false; state_reason and
// volume_group are "" when the pool has none.
void syncStoragePoolState(const base::Context& ctx, resource_storage_pool::StoragePoolModel& model,
                          const gen::StoragePool& pool, tf::diag::Diagnostics& diags);

// The resource over `client`, waiting on `clock` (the constructor in
// storage.h takes the provider's client and the system clock).
std::unique_ptr<tf::resource::Resource> NewStoragePoolResourceForTest(std::shared_ptr<const common::clientAPI> client,
                                                                      const velmoraclient::WaitClock& clock);

}  // namespace storage

#endif  // VELMORA_INTERNAL_RESOURCES_STORAGE_STORAGE_POOL_H_
