// How a resource step copies a platform record into its model: the one
// call of a resource's sync function, whichever of the context and the
// diagnostics it takes.
#ifndef VELMORA_INTERNAL_RESOURCES_COMMON_SYNC_MODEL_H_
#define VELMORA_INTERNAL_RESOURCES_COMMON_SYNC_MODEL_H_

#include <type_traits>

#include "base/context.h"
#include "framework/diag/diagnostics.h"

namespace common {

// Calls `sync` with what it takes of (ctx, model, record, diags), in the
// forms sync(model, record), sync(model, record, diags), sync(ctx, model,
// record) and sync(ctx, model, record, diags).
template <typename Sync, typename Model, typename Record>
void SyncModel(const base::Context& ctx, Sync&& sync, Model& model, const Record& record,
               tf::diag::Diagnostics& diags) {
  if constexpr (std::is_invocable_v<Sync&, const base::Context&, Model&, const Record&, tf::diag::Diagnostics&>) {
    sync(ctx, model, record, diags);
  } else if constexpr (std::is_invocable_v<Sync&, const base::Context&, Model&, const Record&>) {
    sync(ctx, model, record);
  } else if constexpr (std::is_invocable_v<Sync&, Model&, const Record&, tf::diag::Diagnostics&>) {
    sync(model, record, diags);
  } else {
    sync(model, record);
  }
}

}  // namespace common

#endif  // VELMORA_INTERNAL_RESOURCES_COMMON_SYNC_MODEL_H_
