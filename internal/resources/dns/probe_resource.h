// The one shape of the two probe resources (the health check and the
// latency target): each create, read, update and delete is one call, with
// no key of its own (the client's random one), answered with the probe or
// refused; `Traits` names the resource's model, texts, bodies, sync and
// calls. Included by the two resources' units only.
#ifndef VELMORA_INTERNAL_RESOURCES_DNS_PROBE_RESOURCE_H_
#define VELMORA_INTERNAL_RESOURCES_DNS_PROBE_RESOURCE_H_

#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "internal/projectscope/projectscope.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/common/client_api.h"
#include "internal/resources/common/create.h"
#include "internal/resources/common/read_delete.h"
#include "internal/resources/dns/integer_import.h"
#include "internal/resources/dns/planmodifiers.h"
#include "internal/resources/dns/resource_base.h"
#include "internal/velmoraclient/provider_data.h"

namespace dns {

// Traits: Model; kSuffix ("_dns_health_check"); kNoun ("DNS health
// check"); kMarkdownDescription; Schema(ctx); CreateBody(model);
// UpdateBody(model); Sync(model, answer, common::AnswerTo); KeepPrior(req, resp), the
// resource's keepPriorWhenInputsUnchanged over its inputs; and Create, Get,
// Update, Delete calls over a common::clientAPI.
template <typename Traits>
class probeResource final : public resourceBase, public tf::resource::ResourceWithModifyPlan {
  template <typename Answer>
  using Record = typename decltype(Answer::JSON201)::value_type;

 public:
  using resourceBase::resourceBase;
  using Model = typename Traits::Model;

  void Metadata(const base::Context&, const tf::resource::MetadataRequest& req,
                tf::resource::MetadataResponse& resp) override {
    resp.type_name = req.provider_type_name + Traits::kSuffix;
  }

  void Schema(const base::Context& ctx, const tf::resource::SchemaRequest&,
              tf::resource::SchemaResponse& resp) override {
    resp.schema = Traits::Schema(ctx);
    resp.schema.markdown_description = Traits::kMarkdownDescription;
  }

  void ModifyPlan(const base::Context&, const tf::resource::ModifyPlanRequest& req,
                  tf::resource::ModifyPlanResponse& resp) override {
    Traits::KeepPrior(req, resp);
  }

  void Create(const base::Context& ctx, const tf::resource::CreateRequest& req,
              tf::resource::CreateResponse& resp) override {
    Model model;
    resp.diagnostics.Append(req.plan.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    projectscope::Fill(&model.ProjectId, client->DefaultProject(), resp.diagnostics);
    if (resp.diagnostics.HasError()) return;
    const std::string project = model.ProjectId.ValueString();
    const auto body = Traits::CreateBody(model);
    const auto post = [&](const gen::RequestEditorFn&) { return Traits::Create(*client, ctx, project, body); };
    using Answer = typename std::invoke_result_t<decltype(post)&, const gen::RequestEditorFn&>::value_type;
    const auto got = common::CreateUnderKey(
        *client, logger_, {.noun = Traits::kNoun, .keyed = common::KeyChoice::kClientRandom},
        post, &Answer::JSON201, common::kAsAnswered);
    common::WriteCreated(ctx, resp, std::string("Create ") + Traits::kNoun, model, got,
                         [](Model& m, const Record<Answer>& probe) {
                           Traits::Sync(m, probe, common::AnswerTo::kWrite);
                         });
  }

  void Read(const base::Context& ctx, const tf::resource::ReadRequest& req,
            tf::resource::ReadResponse& resp) override {
    common::ReadResource<Model>(
        ctx, req, resp, client, std::string("Read ") + Traits::kNoun,
        [](Model& m, const auto& probe) { Traits::Sync(m, probe, common::AnswerTo::kRead); },
        [&](const Model& m) { return Traits::Get(*client, ctx, m.ProjectId.ValueString(), m.Id.ValueInt64()); });
  }

  void Update(const base::Context& ctx, const tf::resource::UpdateRequest& req,
              tf::resource::UpdateResponse& resp) override {
    Model model;
    resp.diagnostics.Append(req.plan.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    auto answer = Traits::Update(*client, ctx, model.ProjectId.ValueString(), model.Id.ValueInt64(),
                                 Traits::UpdateBody(model));
    const auto* probe = common::Record(*client, answer, std::string("Update ") + Traits::kNoun, resp.diagnostics);
    if (!probe) return;
    Traits::Sync(model, *probe, common::AnswerTo::kWrite);
    resp.diagnostics.Append(resp.state.Set(model));
  }

  void Delete(const base::Context& ctx, const tf::resource::DeleteRequest& req,
              tf::resource::DeleteResponse& resp) override {
    common::DeleteResource<Model>(req, resp, client, std::string("Delete ") + Traits::kNoun, [&](const Model& m) {
      return Traits::Delete(*client, ctx, m.ProjectId.ValueString(), m.Id.ValueInt64());
    });
  }

  void ImportState(const base::Context&, const tf::resource::ImportStateRequest& req,
                   tf::resource::ImportStateResponse& resp) override {
    importProjectAndInteger(req, resp, client ? client->DefaultProject() : std::string(),
                            std::string("Import ") + Traits::kNoun);
  }
};

}  // namespace dns

#endif  // VELMORA_INTERNAL_RESOURCES_DNS_PROBE_RESOURCE_H_
