// The one shape of the two probe resources (the health check and the
// latency target): each create, read, update and delete is one call, with
// no key of its own (the client's random one), answered with the probe or
// refused; `Traits` names the resource's model, texts, bodies, sync and
// calls. Included by the two resources' units only.
#ifndef VELMORA_INTERNAL_RESOURCES_DNS_PROBE_RESOURCE_H_
#define VELMORA_INTERNAL_RESOURCES_DNS_PROBE_RESOURCE_H_

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "internal/projectscope/projectscope.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/common/client_api.h"
#include "internal/resources/common/create.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/resources/dns/integer_import.h"
#include "internal/resources/dns/planmodifiers.h"
#include "internal/velmoraclient/provider_data.h"

namespace dns {

// Traits: Model; kSuffix ("_dns_health_check"); kNoun ("DNS health
// check"); kMarkdownDescription; Schema(ctx); CreateBody(model);
// UpdateBody(model); Sync(model, answer, common::AnswerTo); and Create, Get,
// Update, Delete calls over a common::clientAPI. The plan keeps the prior
// state while no input (what a configuration sets) changes.
template <typename Traits>
struct probeShape {
  using Model = typename Traits::Model;
  using Answer = typename std::invoke_result_t<decltype(&Traits::Get), const common::clientAPI&,
                                               const base::Context&, const std::string&, std::int64_t>::value_type;
  using Record = typename decltype(Answer::JSON200)::value_type;

  static constexpr const char* kTypeSuffix = Traits::kSuffix;
  static constexpr const char* kMarkdownDescription = Traits::kMarkdownDescription;
  static tf::schema::Schema Schema(const base::Context& ctx) { return Traits::Schema(ctx); }
  static inline const std::string kRead = std::string("Read ") + Traits::kNoun;
  static void Sync(Model& m, const Record& probe) { Traits::Sync(m, probe, common::AnswerTo::kRead); }
  static auto Get(const common::frameTools& t, const base::Context& ctx, const Model& m) {
    return Traits::Get(t.client, ctx, m.ProjectId.ValueString(), m.Id.ValueInt64());
  }
  static inline const std::string kDelete = std::string("Delete ") + Traits::kNoun;
  static auto Delete(const common::frameTools& t, const base::Context& ctx, const Model& m) {
    return Traits::Delete(t.client, ctx, m.ProjectId.ValueString(), m.Id.ValueInt64());
  }
  static void Import(const base::Context&, const tf::resource::ImportStateRequest& req,
                     tf::resource::ImportStateResponse& resp, std::string_view default_project) {
    importProjectAndInteger(req, resp, default_project, std::string("Import ") + Traits::kNoun);
  }
  static constexpr bool kKeepPriorWhenInputsUnchanged = true;
};

template <typename Traits>
class probeResource final : public common::resourceFrame<probeShape<Traits>> {
  using frame = common::resourceFrame<probeShape<Traits>>;
  template <typename Answer>
  using Record = typename decltype(Answer::JSON201)::value_type;

 public:
  using frame::frame;
  using Model = typename Traits::Model;

  void Create(const base::Context& ctx, const tf::resource::CreateRequest& req,
              tf::resource::CreateResponse& resp) override {
    Model model;
    resp.diagnostics.Append(req.plan.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(this->client, resp.diagnostics)) return;
    projectscope::Fill(&model.ProjectId, this->client->DefaultProject(), resp.diagnostics);
    if (resp.diagnostics.HasError()) return;
    const std::string project = model.ProjectId.ValueString();
    const auto body = Traits::CreateBody(model);
    const auto post = [&](const gen::RequestEditorFn&) { return Traits::Create(*this->client, ctx, project, body); };
    using Answer = typename std::invoke_result_t<decltype(post)&, const gen::RequestEditorFn&>::value_type;
    const auto got = common::CreateUnderKey(
        *this->client, this->logger_, {.noun = Traits::kNoun, .keyed = common::KeyChoice::kClientRandom},
        post, &Answer::JSON201, common::kAsAnswered);
    common::WriteCreated(ctx, resp, std::string("Create ") + Traits::kNoun, model, got,
                         [](Model& m, const Record<Answer>& probe) {
                           Traits::Sync(m, probe, common::AnswerTo::kWrite);
                         });
  }

  void Update(const base::Context& ctx, const tf::resource::UpdateRequest& req,
              tf::resource::UpdateResponse& resp) override {
    Model model;
    resp.diagnostics.Append(req.plan.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(this->client, resp.diagnostics)) return;
    auto answer = Traits::Update(*this->client, ctx, model.ProjectId.ValueString(), model.Id.ValueInt64(),
                                 Traits::UpdateBody(model));
    const auto* probe = common::Record(*this->client, answer, std::string("Update ") + Traits::kNoun, resp.diagnostics);
    if (!probe) return;
    Traits::Sync(model, *probe, common::AnswerTo::kWrite);
    resp.diagnostics.Append(resp.state.Set(model));
  }
};

}  // namespace dns

#endif  // VELMORA_INTERNAL_RESOURCES_DNS_PROBE_RESOURCE_H_
