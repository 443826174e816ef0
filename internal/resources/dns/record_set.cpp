#include "internal/resources/dns/record_set.h"

#include <array>
#include <string>
#include <utility>

#include "api/gen/dns.api.gen.h"
#include "framework/log/logger.h"
#include "internal/projectscope/projectscope.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/common/create.h"
#include "internal/resources/common/read_delete.h"
#include "internal/resources/common/replacement.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/resources/dns/dns.h"
#include "internal/resources/dns/planmodifiers.h"
#include "internal/velmoraclient/provider_data.h"

namespace dns {

namespace resource = tf::resource;
namespace types = tf::types;

namespace {

constexpr const char* kRecordSetDescription =
    "Manages a Velmora DNS record set (SPEC-049). name/type/ttl/routing_policy are immutable (a change recreates "
    "the set); the records list is updated in place.";

struct recordSetShape {
  using Model = DnsRecordSetModel;
  static constexpr const char* kTypeSuffix = "_dns_record_set";
  static constexpr const char* kMarkdownDescription = kRecordSetDescription;
  static tf::schema::Schema Schema(const base::Context& ctx) {
    auto schema = resource_dns_record_set::DnsRecordSetResourceSchema(ctx);
    // No call changes either after the create: only the records are sent
    // by an update.
    common::ReplaceOnChange(schema, {"vpc_id", "alias_target"});
    schema.attributes.at("records").options.plan_modifiers.push_back(recordsKeepStoredOrder());
    return schema;
  }
  static constexpr const char* kRead = "Read DNS record set";
  static void Sync(const base::Context& ctx, Model& m, const gen::RecordSet& rs, tf::diag::Diagnostics& diags) {
    syncRecordSetState(ctx, m, rs, diags, common::AnswerTo::kRead);
  }
  static auto Get(const common::frameTools& t, const base::Context& ctx, const Model& m) {
    return t.client.dns->GetRecordSetWithResponse(ctx, m.ProjectId.ValueString(), m.ZoneId.ValueString(),
                                                  m.Id.ValueString());
  }
  static constexpr const char* kDelete = "Delete DNS record set";
  static auto Delete(const common::frameTools& t, const base::Context& ctx, const Model& m) {
    return t.client.dns->DeleteRecordSetWithResponse(ctx, m.ProjectId.ValueString(), m.ZoneId.ValueString(),
                                                     m.Id.ValueString());
  }
  static constexpr auto Gone = common::GoneOkOrNoContent;
  static constexpr std::array kImportParts = {"zone_id", "id"};
  static constexpr bool kKeepPriorWhenInputsUnchanged = true;
};

class recordSetResource final : public common::resourceFrame<recordSetShape> {
 public:
  using resourceFrame::resourceFrame;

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
};

}  // namespace

std::unique_ptr<resource::Resource> NewDNSRecordSetResource() { return std::make_unique<recordSetResource>(); }

std::unique_ptr<resource::Resource> NewDNSRecordSetResourceForTest(std::shared_ptr<const common::clientAPI> client,
                                                                   const velmoraclient::WaitClock& clock) {
  return std::make_unique<recordSetResource>(std::move(client), clock);
}

}  // namespace dns
