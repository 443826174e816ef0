// The one shape of the two probe resources (the health check and the
// latency target): each create, read, update and delete is one call, the
// create under the client's random key, answered with the probe or
// refused, and the frame takes every step; `Traits` names the resource's
// description's steps, texts, body, sync and calls. Included by the two
// resources' units only.
#ifndef VELMORA_INTERNAL_RESOURCES_DNS_PROBE_RESOURCE_H_
#define VELMORA_INTERNAL_RESOURCES_DNS_PROBE_RESOURCE_H_

#include <string>
#include <string_view>

#include "api/gen/dns.api.gen.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/common/client_api.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/resources/dns/integer_import.h"
#include "internal/resources/dns/planmodifiers.h"

namespace dns {

// Traits: Frame, the description's steps (its create under the client's
// random key among them); Record, the probe as the platform answers it;
// kNoun ("DNS health check"); UpdateBody(model, diags); Sync(model, answer,
// common::AnswerTo); and the gen::DnsAPI members of the calls that take the
// integer id, kGetCall, kUpdateCall and kDeleteCall. The plan keeps the prior
// state while no input (what a configuration sets) changes.
template <typename Traits>
struct probeShape : Traits::Frame {
  using Model = typename Traits::Frame::Model;
  using Record = typename Traits::Record;

  static inline const std::string kRead = std::string("Read ") + Traits::kNoun;
  static void Sync(Model& m, const Record& probe) { Traits::Sync(m, probe, common::AnswerTo::kRead); }
  static auto Get(const common::frameTools& t, const base::Context& ctx, const Model& m) {
    return (t.client.dns->*Traits::kGetCall)(ctx, m.ProjectId.ValueString(), m.Id.ValueInt64(), {});
  }
  static inline const std::string kDelete = std::string("Delete ") + Traits::kNoun;
  static auto Delete(const common::frameTools& t, const base::Context& ctx, const Model& m) {
    return (t.client.dns->*Traits::kDeleteCall)(ctx, m.ProjectId.ValueString(), m.Id.ValueInt64(), {});
  }
  static void Import(const base::Context&, const tf::resource::ImportStateRequest& req,
                     tf::resource::ImportStateResponse& resp, std::string_view default_project) {
    importProjectAndInteger(req, resp, default_project, std::string("Import ") + Traits::kNoun);
  }
  static constexpr bool kKeepPriorWhenInputsUnchanged = true;

  static void SyncCreated(Model& m, const Record& probe) { Traits::Sync(m, probe, common::AnswerTo::kWrite); }

  static inline const std::string kUpdate = std::string("Update ") + Traits::kNoun;
  static auto Update(const common::frameTools& t, const base::Context& ctx, const Model& plan, const Model&,
                     tf::diag::Diagnostics& diags) {
    return (t.client.dns->*Traits::kUpdateCall)(ctx, plan.ProjectId.ValueString(), plan.Id.ValueInt64(),
                                                Traits::UpdateBody(plan, diags), {});
  }
  static constexpr auto SyncUpdated = SyncCreated;
};

template <typename Traits>
using probeResource = common::resourceFrame<probeShape<Traits>>;

}  // namespace dns

#endif  // VELMORA_INTERNAL_RESOURCES_DNS_PROBE_RESOURCE_H_
