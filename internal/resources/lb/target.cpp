/*
 * Copies a target the platform answered into resource state, refuses imports, and deregisters a
 * target. Each answer passes through syncTargetState, where the generated copy runs first and the
 * hand-written rules then settle id, address, type and weight. A delete builds its body from the
 * state, sends it, and then polls the group's paged listing until the target has left it.
 */
#include "internal/resources/lb/target.h"

#include <chrono>
#include <optional>
#include <string>

#include "codegen/generated/resource_lb_target_api.h"
#include "internal/resources/common/listed.h"
#include "internal/velmoraclient/poll.h"

namespace lb {

namespace types = tf::types;

void syncTargetState(targetModel& m, const gen::Target& t) {
  tf::diag::Diagnostics none;
  resource_lb_target::Sync(m, t, none);
  m.Id = types::StringValue::Known(t.TargetGroupId + "/" + t.TargetId);
  // This reads the model after the generated copy, so it relies on that copy leaving a configured
  // "" in place. An address still unknown does not count as "none" and ends as the answer's
  // address or "".
  const bool asked_for_none = types::Known(m.IpAddress) && m.IpAddress.ValueString().empty();
  if (!asked_for_none) m.IpAddress = types::StringValue::Known(t.IpAddress.value_or(""));
  if (t.TargetType) {
    m.TargetType = types::StringValue::Known(std::string(t.TargetType->Value()));
  } else if (m.TargetType.IsUnknown()) {
    // The group's type applies, and the answer does not say which it is.
    m.TargetType = types::StringValue::Null();
  }
  // An answer without a weight reads as 1, but the platform also leaves a
  // weight of 0 out: a held 0 is what it holds.
  const bool held_zero = types::Known(m.Weight) && m.Weight.ValueInt64() == 0;
  // An answered 5 is stored even over a held 0. With no weight in the answer, a held 0 stays 0 and
  // a held 3 becomes 1.
  if (t.Weight || !held_zero) m.Weight = types::Int64Value::Known(t.Weight.value_or(1));
}

void importTarget(const base::Context&, const tf::resource::ImportStateRequest&,
                  tf::resource::ImportStateResponse& resp, std::string_view) {
  resp.diagnostics.AddError("Import unsupported",
                            "velmora_lb_target import needs project + target group + target id; recreate via config instead");
}

base::Result<gen::DeregisterTargetResponse> deregisterTarget(const common::frameTools& t, const base::Context& ctx,
                                                             const targetModel& m) {
  tf::diag::Diagnostics diags;
  const gen::DeregisterTargetRequest body = resource_lb_target::DeregisterBody(m, diags);
  // Returns before any request is sent, so the target stays registered.
  if (diags.HasError()) return base::Fail("the delete's body does not convert");
  const std::string project = m.ProjectId.ValueString();
  const std::string group = m.TargetGroupId.ValueString();
  const std::string target = m.TargetId.ValueString();
  auto listed = [&](const base::Context& c) {
    return common::UnlistedOrGone(
        c,
        [&](const base::Context& pc, const std::optional<std::string>& token) {
          gen::ListTargetsParams params;
          params.PageToken = token;
          return t.client.loadbalancing->ListTargetsWithResponse(pc, project, group, &params);
        },
        [&](const gen::Target& item) { return item.TargetId == target; });
  };
  // The deregister call is an argument and so runs first; the wait is a lambda, so that a refused
  // call polls nothing.
  return common::WaitedDelete(
      t.client.loadbalancing->DeregisterTargetWithResponse(ctx, project, group, body), common::OkAcceptedOrNoContent,
      [&] {
        return velmoraclient::PollUntilGone(ctx, listed,
                                            velmoraclient::PollOptions{.Interval = std::chrono::seconds(1),
                                                                       .Timeout = std::chrono::seconds(120),
                                                                       .Kind = "lb target",
                                                                       .ID = target},
                                            t.clock);
      });
}

}  // namespace lb
