// The one shape of the two probe resources (the health check and the
// latency target): each create, read, update and delete is one call, with
// no key of its own (the client's random one), answered with the probe or
// refused, and the frame takes every step; `Traits` names the resource's
// model, texts, bodies, sync and calls. Included by the two resources'
// units only.
#ifndef VELMORA_INTERNAL_RESOURCES_DNS_PROBE_RESOURCE_H_
#define VELMORA_INTERNAL_RESOURCES_DNS_PROBE_RESOURCE_H_

#include <string>
#include <string_view>
#include <type_traits>

#include "api/gen/dns.api.gen.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/common/client_api.h"
#include "internal/resources/common/create.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/resources/dns/integer_import.h"
#include "internal/resources/dns/planmodifiers.h"

namespace dns {

// Traits: Model; Record, the probe as the platform answers it; kSuffix
// ("_dns_health_check"); kNoun ("DNS health check"); Schema(ctx);
// CreateBody(model, diags); UpdateBody(model, diags); Sync(model, answer,
// common::AnswerTo); and the gen::DnsAPI members of its calls, kCreateCall,
// kGetCall, kUpdateCall and kDeleteCall. The plan keeps the prior state
// while no input (what a configuration sets) changes.
template <typename Traits>
struct probeShape {
  using Model = typename Traits::Model;
  using Record = typename Traits::Record;

  static constexpr const char* kTypeSuffix = Traits::kSuffix;
  static constexpr auto Schema = Traits::Schema;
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

  static inline const std::string kCreate = std::string("Create ") + Traits::kNoun;
  static constexpr auto kProject = &Model::ProjectId;
  static auto Create(const common::frameTools& t, const base::Context& ctx, Model& m, tf::diag::Diagnostics& diags) {
    const std::string project = m.ProjectId.ValueString();
    const auto body = Traits::CreateBody(m, diags);
    const auto post = [&](const gen::RequestEditorFn&) {
      return (t.client.dns->*Traits::kCreateCall)(ctx, project, body, {});
    };
    using Created = typename std::invoke_result_t<decltype(post)&, const gen::RequestEditorFn&>::value_type;
    return common::CreateUnderKey(t.client, t.logger,
                                  {.noun = Traits::kNoun, .keyed = common::KeyChoice::kClientRandom}, post,
                                  &Created::JSON201, common::kAsAnswered);
  }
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
