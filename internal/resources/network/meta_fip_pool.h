// velmora_admin_meta_fip_pool: an operator's supply of public floating-IP
// space for one region. Its hooks: its read, of the region's pools; only
// `state` changes in place (a PATCH, also after a create that plans another
// state than the platform's first), and destroying drains the pool and
// forgets it, never deleting it.
#ifndef VELMORA_INTERNAL_RESOURCES_NETWORK_META_FIP_POOL_H_
#define VELMORA_INTERNAL_RESOURCES_NETWORK_META_FIP_POOL_H_

#include <optional>
#include <string>

#include "api/gen/netadmin.gen.h"
#include "base/context.h"
#include "base/error.h"
#include "codegen/generated/resource_admin_meta_fip_pool.h"
#include "framework/diag/diagnostics.h"
#include "internal/resources/common/resource_frame.h"

namespace network {

using metaFipPoolModel = resource_admin_meta_fip_pool::AdminMetaFipPoolModel;

// The read (the frame's Find): the pool among those of the state's region,
// every pool for none; a 404 of the listing is the read's error.
base::Result<std::optional<gen::MetaFipPool>> findMetaFipPool(const common::frameTools& t, const base::Context& ctx,
                                                              const metaFipPoolModel& m);

// PATCHes the pool's state to what the plan asks for: "draining" for exactly
// a known "draining", "active" for anything else (null and unknown included).
base::Result<gen::UpdateMetaFipPoolResponse> setMetaFipPoolState(const common::frameTools& t, const base::Context& ctx,
                                                                 const metaFipPoolModel& plan, const metaFipPoolModel&,
                                                                 tf::diag::Diagnostics&);

// After the create: the PATCH of a known planned state that the new pool
// does not start in, and the pool it answered; nullopt for none, or with
// the error ("Create meta FIP pool") of a PATCH that failed.
std::optional<gen::MetaFipPool> setCreatedMetaFipPoolState(const common::frameTools& t, const base::Context& ctx,
                                                           const metaFipPoolModel& planned,
                                                           const metaFipPoolModel& created,
                                                           tf::diag::Diagnostics& diags);

// The delete: PATCHes the pool to draining.
base::Result<gen::UpdateMetaFipPoolResponse> drainMetaFipPool(const common::frameTools& t, const base::Context& ctx,
                                                              const metaFipPoolModel& m);

}  // namespace network

#endif  // VELMORA_INTERNAL_RESOURCES_NETWORK_META_FIP_POOL_H_
