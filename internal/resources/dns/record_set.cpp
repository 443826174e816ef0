#include "internal/resources/dns/record_set.h"

#include <string>
#include <utility>

#include "api/gen/dns.api.gen.h"
#include "framework/log/logger.h"
#include "internal/projectscope/projectscope.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/common/create.h"
#include "internal/resources/common/read_delete.h"
#include "internal/resources/common/replacement.h"
#include "internal/resources/dns/dns.h"
#include "internal/resources/dns/planmodifiers.h"
#include "internal/resources/dns/resource_base.h"
#include "internal/velmoraclient/provider_data.h"

namespace dns {

namespace resource = tf::resource;
namespace types = tf::types;

namespace {

constexpr const char* kRecordSetDescription =
    "Manages a Velmora DNS record set (SPEC-049). name/type/ttl/routing_policy are immutable (a change recreates "
    "the set); the records list is updated in place.";

class recordSetResource final : public resourceBase, public resource::ResourceWithModifyPlan {
 public:
  using resourceBase::resourceBase;

  void Metadata(const base::Context&, const resource::MetadataRequest& req,
                resource::MetadataResponse& resp) override {
    resp.type_name = req.provider_type_name + "_dns_record_set";
  }

  void Schema(const base::Context& ctx, const resource::SchemaRequest&, resource::SchemaResponse& resp) override {
    resp.schema = resource_dns_record_set::DnsRecordSetResourceSchema(ctx);
    resp.schema.markdown_description = kRecordSetDescription;
    // No call changes either after the create: only the records are sent
    // by an update.
    common::ReplaceOnChange(resp.schema, {"vpc_id", "alias_target"});
    resp.schema.attributes.at("records").options.plan_modifiers.push_back(recordsKeepStoredOrder());
  }

  void ModifyPlan(const base::Context&, const resource::ModifyPlanRequest& req,
                  resource::ModifyPlanResponse& resp) override {
    keepPriorWhenInputsUnchanged(req, resp, {"alias_target", "name", "project_id", "records", "routing_policy", "ttl",
                                             "type", "vpc_id", "zone_id"});
  }

  void Create(const base::Context& ctx, const resource::CreateRequest& req, resource::CreateResponse& resp) override {
    DnsRecordSetModel model;
    resp.diagnostics.Append(req.plan.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    projectscope::Fill(&model.ProjectId, client->DefaultProject(), resp.diagnostics);
    if (resp.diagnostics.HasError()) return;
    auto records = recordsToInputs(ctx, model.Records, resp.diagnostics);
    if (resp.diagnostics.HasError()) return;
    const gen::CreateRecordSetRequest body = buildRecordSetCreateBody(model, std::move(records));
    const std::string project = model.ProjectId.ValueString();
    const std::string zone = model.ZoneId.ValueString();
    const auto got = common::CreateUnderKey(
        *client, logger_,
        {.what = "velmora_dns_record_set create",
         .key = recordSetCreateIdempotency(model),
         .noun = "DNS record set",
         .status = 201,
         .gone = "DNS record set {id} is gone after its create",
         .settle_failed = ""},
        [&](const gen::RequestEditorFn& editor) {
          return client->dns->CreateRecordSetWithResponse(ctx, project, zone, body, {editor});
        },
        &gen::CreateRecordSetResponse::JSON201,
        common::ReadBackBy(*client, &gen::RecordSet::Id, [&](const std::string& id) {
          return client->dns->GetRecordSetWithResponse(ctx, project, zone, id);
        }));
    common::WriteCreated(ctx, resp, "Create DNS record set", model, got,
                         [](const base::Context& c, DnsRecordSetModel& m, const gen::RecordSet& rs,
                            tf::diag::Diagnostics& diags) {
                           syncRecordSetState(c, m, rs, diags, common::AnswerTo::kWrite);
                         });
  }

  void Read(const base::Context& ctx, const resource::ReadRequest& req, resource::ReadResponse& resp) override {
    common::ReadResource<DnsRecordSetModel>(
        ctx, req, resp, client, "Read DNS record set",
        [](const base::Context& c, DnsRecordSetModel& m, const gen::RecordSet& rs, tf::diag::Diagnostics& diags) {
          syncRecordSetState(c, m, rs, diags, common::AnswerTo::kRead);
        },
        [&](const DnsRecordSetModel& m) {
          return client->dns->GetRecordSetWithResponse(ctx, m.ProjectId.ValueString(), m.ZoneId.ValueString(),
                                                       m.Id.ValueString());
        });
  }

  void Update(const base::Context& ctx, const resource::UpdateRequest& req, resource::UpdateResponse& resp) override {
    DnsRecordSetModel model;
    resp.diagnostics.Append(req.plan.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    auto records = recordsToInputs(ctx, model.Records, resp.diagnostics);
    if (resp.diagnostics.HasError()) return;
    gen::ChangeRecordSetRecordsRequest body;
    if (records) body.Records = gen::List<gen::RecordInput>(std::move(*records));
    auto answer = client->dns->ChangeRecordSetRecordsWithResponse(ctx, model.ProjectId.ValueString(),
                                                                  model.ZoneId.ValueString(), model.Id.ValueString(),
                                                                  body);
    const auto* got = common::Record(*client, answer, "Update DNS record set", resp.diagnostics);
    if (!got) return;
    syncRecordSetState(ctx, model, *got, resp.diagnostics, common::AnswerTo::kWrite);
    if (resp.diagnostics.HasError()) return;
    resp.diagnostics.Append(resp.state.Set(model));
  }

  void Delete(const base::Context& ctx, const resource::DeleteRequest& req, resource::DeleteResponse& resp) override {
    common::DeleteResource<DnsRecordSetModel>(
        req, resp, client, "Delete DNS record set",
        [&](const DnsRecordSetModel& m) {
          return client->dns->DeleteRecordSetWithResponse(ctx, m.ProjectId.ValueString(), m.ZoneId.ValueString(),
                                                          m.Id.ValueString());
        },
        common::GoneOkOrNoContent);
  }

  void ImportState(const base::Context& ctx, const resource::ImportStateRequest& req,
                   resource::ImportStateResponse& resp) override {
    projectscope::ImportComposite(ctx, req, resp, client ? client->DefaultProject() : std::string(),
                                  {"zone_id", "id"});
  }

};

}  // namespace

std::unique_ptr<resource::Resource> NewDNSRecordSetResource() { return std::make_unique<recordSetResource>(); }

std::unique_ptr<resource::Resource> NewDNSRecordSetResourceForTest(std::shared_ptr<const common::clientAPI> client,
                                                                   const velmoraclient::WaitClock& clock) {
  return std::make_unique<recordSetResource>(std::move(client), clock);
}

}  // namespace dns
