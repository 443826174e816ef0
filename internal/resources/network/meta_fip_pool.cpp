/*
 * Implements the read, state change and delete of a meta FIP pool with two admin calls, a listing
 * and a PATCH of the state. Update, create follow-up and drain all go through one PATCH helper;
 * the first two also share the rule that maps a planned state to "draining" or "active".
 */
#include "internal/resources/network/meta_fip_pool.h"

#include "api/gen/netadmin.api.gen.h"
#include "internal/resources/common/listed.h"

namespace network {

namespace types = tf::types;

namespace {

base::Result<gen::UpdateMetaFipPoolResponse> setState(const common::frameTools& t, const base::Context& ctx,
                                                      const std::string& id, const std::string& target) {
  gen::UpdateMetaFipPoolRequest body;
  body.State = gen::UpdateMetaFipPoolRequestState(target);
  return t.client.netadmin->UpdateMetaFipPoolWithResponse(ctx, id, body);
}

std::string targetState(const types::StringValue& planned) {
  // Null and unknown fall to "active", and so does a known value other than "draining".
  return types::Known(planned) && planned.ValueString() == "draining" ? "draining" : "active";
}

}  // namespace

// The prior state is ignored, so the PATCH is sent even when the pool is already in the planned
// state.
base::Result<gen::UpdateMetaFipPoolResponse> setMetaFipPoolState(const common::frameTools& t, const base::Context& ctx,
                                                                 const metaFipPoolModel& plan, const metaFipPoolModel&,
                                                                 tf::diag::Diagnostics&) {
  return setState(t, ctx, plan.Id.ValueString(), targetState(plan.State));
}

std::optional<gen::MetaFipPool> setCreatedMetaFipPoolState(const common::frameTools& t, const base::Context& ctx,
                                                           const metaFipPoolModel& planned,
                                                           const metaFipPoolModel& created,
                                                           tf::diag::Diagnostics& diags) {
  // A new pool starts in the platform's state; a configured other state is
  // set by the call that changes it, so that the result is what was planned.
  if (!types::Known(planned.State) || planned.State.ValueString() == created.State.ValueString()) return std::nullopt;
  // The id comes from the created pool. With "draining" planned and "active" created, this sends
  // "draining"; with "active" planned, the return above has already skipped the call.
  return common::RecordCopy(t.client, setState(t, ctx, created.Id.ValueString(), targetState(planned.State)),
                            "Create meta FIP pool", diags);
}

base::Result<std::optional<gen::MetaFipPool>> findMetaFipPool(const common::frameTools& t, const base::Context& ctx,
                                                             const metaFipPoolModel& m) {
  gen::ListMetaFipPoolsParams params;
  // An imported pool has only an id, so the region filter is left out and the search covers every
  // region.
  if (!m.Region.IsNull() && !m.Region.ValueString().empty()) params.Region = m.Region.ValueString();
  return common::FindListed(t.client, t.client.netadmin->ListMetaFipPoolsWithResponse(ctx, &params),
                            common::ListMissing::kError,
                            [&](const gen::MetaFipPool& item) { return item.Id == m.Id.ValueString(); });
}

base::Result<gen::UpdateMetaFipPoolResponse> drainMetaFipPool(const common::frameTools& t, const base::Context& ctx,
                                                              const metaFipPoolModel& m) {
  // The model's own state is not consulted, so a pool that is already draining is sent the same
  // PATCH again.
  return setState(t, ctx, m.Id.ValueString(), "draining");
}

}  // namespace network
