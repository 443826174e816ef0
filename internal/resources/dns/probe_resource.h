// The one shape of the two probe resources (the health check and the
// latency target): each create, read, update and delete is one call, the
// create under the client's random key, answered with the probe or
// refused, and the frame takes every step; `Traits` names the resource's
// description's steps and its sync. Included by the two resources' units
// only.
#ifndef VELMORA_INTERNAL_RESOURCES_DNS_PROBE_RESOURCE_H_
#define VELMORA_INTERNAL_RESOURCES_DNS_PROBE_RESOURCE_H_

#include <string>
#include <string_view>

#include "internal/resources/common/answers.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/resources/dns/integer_import.h"

namespace dns {

// Traits: Frame, the description's steps (its create under the client's
// random key, and the read, update and delete that take the integer id,
// among them); Record, the probe as the platform answers it; kNoun ("DNS
// health check"); and Sync(model, answer, common::AnswerTo). The plan keeps
// the prior state while no input (what a configuration sets) changes.
template <typename Traits>
struct probeShape : Traits::Frame {
  using Model = typename Traits::Frame::Model;
  using Record = typename Traits::Record;

  static void Sync(Model& m, const Record& probe) { Traits::Sync(m, probe, common::AnswerTo::kRead); }
  static void Import(const base::Context&, const tf::resource::ImportStateRequest& req,
                     tf::resource::ImportStateResponse& resp, std::string_view default_project) {
    importProjectAndInteger(req, resp, default_project, std::string("Import ") + Traits::kNoun);
  }
  static constexpr bool kKeepPriorWhenInputsUnchanged = true;

  static void SyncCreated(Model& m, const Record& probe) { Traits::Sync(m, probe, common::AnswerTo::kWrite); }
  static constexpr auto SyncUpdated = SyncCreated;
};

template <typename Traits>
using probeResource = common::resourceFrame<probeShape<Traits>>;

}  // namespace dns

#endif  // VELMORA_INTERNAL_RESOURCES_DNS_PROBE_RESOURCE_H_
