// The one shape of the two probe resources (the health check and the
// latency target): each create, read, update and delete is one call, with
// no key of its own, answered with the probe or refused; `Traits` names the
// resource's model, texts, bodies, sync and calls. Included by the two
// resources' units only.
#ifndef VELMORA_INTERNAL_RESOURCES_DNS_PROBE_RESOURCE_H_
#define VELMORA_INTERNAL_RESOURCES_DNS_PROBE_RESOURCE_H_

#include <memory>
#include <string>
#include <utility>

#include "internal/projectscope/projectscope.h"
#include "internal/resources/common/client_api.h"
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
    const std::string summary = std::string("Create ") + Traits::kNoun;
    auto answer = Traits::Create(*client, ctx, model.ProjectId.ValueString(), Traits::CreateBody(model));
    if (!answer) {
      resp.diagnostics.AddError(summary, answer.error().Text());
      return;
    }
    if (!answer->JSON201) {
      resp.diagnostics.AddError(summary, client->HTTPError(answer->StatusCode(), answer->Body).Text());
      return;
    }
    Traits::Sync(model, *answer->JSON201, common::AnswerTo::kWrite);
    resp.diagnostics.Append(resp.state.Set(model));
  }

  void Read(const base::Context& ctx, const tf::resource::ReadRequest& req,
            tf::resource::ReadResponse& resp) override {
    Model model;
    resp.diagnostics.Append(req.state.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    const std::string summary = std::string("Read ") + Traits::kNoun;
    auto answer = Traits::Get(*client, ctx, model.ProjectId.ValueString(), model.Id.ValueInt64());
    if (!answer) {
      resp.diagnostics.AddError(summary, answer.error().Text());
      return;
    }
    if (answer->StatusCode() == 404) {
      resp.state.RemoveResource();
      return;
    }
    if (!answer->JSON200) {
      resp.diagnostics.AddError(summary, client->HTTPError(answer->StatusCode(), answer->Body).Text());
      return;
    }
    Traits::Sync(model, *answer->JSON200, common::AnswerTo::kRead);
    resp.diagnostics.Append(resp.state.Set(model));
  }

  void Update(const base::Context& ctx, const tf::resource::UpdateRequest& req,
              tf::resource::UpdateResponse& resp) override {
    Model model;
    resp.diagnostics.Append(req.plan.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    const std::string summary = std::string("Update ") + Traits::kNoun;
    auto answer = Traits::Update(*client, ctx, model.ProjectId.ValueString(), model.Id.ValueInt64(),
                                 Traits::UpdateBody(model));
    if (!answer) {
      resp.diagnostics.AddError(summary, answer.error().Text());
      return;
    }
    if (!answer->JSON200) {
      resp.diagnostics.AddError(summary, client->HTTPError(answer->StatusCode(), answer->Body).Text());
      return;
    }
    Traits::Sync(model, *answer->JSON200, common::AnswerTo::kWrite);
    resp.diagnostics.Append(resp.state.Set(model));
  }

  void Delete(const base::Context& ctx, const tf::resource::DeleteRequest& req,
              tf::resource::DeleteResponse& resp) override {
    Model model;
    resp.diagnostics.Append(req.state.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    auto answer = Traits::Delete(*client, ctx, model.ProjectId.ValueString(), model.Id.ValueInt64());
    const std::string summary = std::string("Delete ") + Traits::kNoun;
    if (!answer) {
      resp.diagnostics.AddError(summary, answer.error().Text());
      return;
    }
    const int status = answer->StatusCode();
    if (status == 404 || status < 300) return;
    resp.diagnostics.AddError(summary, client->HTTPError(status, answer->Body).Text());
  }

  void ImportState(const base::Context&, const tf::resource::ImportStateRequest& req,
                   tf::resource::ImportStateResponse& resp) override {
    importProjectAndInteger(req, resp, client ? client->DefaultProject() : std::string(),
                            std::string("Import ") + Traits::kNoun);
  }
};

}  // namespace dns

#endif  // VELMORA_INTERNAL_RESOURCES_DNS_PROBE_RESOURCE_H_
