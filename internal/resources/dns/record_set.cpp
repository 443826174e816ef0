#include "internal/resources/dns/record_set.h"

#include <string>
#include <utility>

#include "api/gen/dns.api.gen.h"
#include "framework/log/logger.h"
#include "internal/projectscope/projectscope.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/common/model_values.h"
#include "internal/resources/common/read_delete.h"
#include "internal/resources/common/replacement.h"
#include "internal/resources/dns/dns.h"
#include "internal/resources/dns/planmodifiers.h"
#include "internal/resources/dns/resource_base.h"
#include "internal/velmoraclient/provider_data.h"
#include "internal/velmoraclient/replay.h"

namespace dns {

namespace resource = tf::resource;
namespace types = tf::types;

namespace {

constexpr const char* kRecordSetDescription =
    "Manages a Velmora DNS record set (SPEC-049). name/type/ttl/routing_policy are immutable (a change recreates "
    "the set); the records list is updated in place.";

// What one create under a key came to: the set as read back (none when the
// create was refused, with `error`), whether the set it named is gone, and
// an error beside a set when the read-back failed.
struct created {
  std::optional<gen::RecordSet> set;
  bool gone = false;
  std::string error;
};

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
    const auto key = recordSetCreateIdempotency(model);
    const gen::CreateRecordSetRequest body = buildRecordSetCreateBody(model, std::move(records));
    const std::string project = model.ProjectId.ValueString();
    const std::string zone = model.ZoneId.ValueString();
    created got = velmoraclient::SendIdempotent(
        {.what = "velmora_dns_record_set create", .scope = key.scope, .fingerprint = key.fingerprint,
         .revision = {}},
        logger_, [&](const gen::RequestEditorFn& editor) { return createOnce(ctx, project, zone, body, editor); },
        [](const created& c) { return c.gone ? velmoraclient::Answer::kStale : velmoraclient::Answer::kFresh; });
    if (!got.set) {
      resp.diagnostics.AddError("Create DNS record set", got.error);
      return;
    }
    syncRecordSetState(ctx, model, *got.set, resp.diagnostics, common::AnswerTo::kWrite);
    if (!got.error.empty()) resp.diagnostics.AddError("Create DNS record set", got.error);
    // The set exists: whatever went wrong after the create, it goes into
    // state with the error, so that Terraform keeps it tracked.
    if (resp.diagnostics.HasError()) {
      model.Id = types::StringValue::Known(got.set->Id);
      common::NullUnknowns(model);
    }
    resp.diagnostics.Append(resp.state.Set(model));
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
    DnsRecordSetModel model;
    resp.diagnostics.Append(req.state.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    auto answer = client->dns->DeleteRecordSetWithResponse(ctx, model.ProjectId.ValueString(),
                                                           model.ZoneId.ValueString(),
                                                           model.Id.ValueString());
    if (!answer) {
      resp.diagnostics.AddError("Delete DNS record set", answer.error().Text());
      return;
    }
    const int status = answer->StatusCode();
    if (status == 200 || status == 204 || status == 404) return;
    resp.diagnostics.AddError("Delete DNS record set", client->HTTPError(status, answer->Body).Text());
  }

  void ImportState(const base::Context& ctx, const resource::ImportStateRequest& req,
                   resource::ImportStateResponse& resp) override {
    projectscope::ImportComposite(ctx, req, resp, client ? client->DefaultProject() : std::string(),
                                  {"zone_id", "id"});
  }

 private:
  // One create under `editor`'s key and the read-back of the set it names.
  created createOnce(const base::Context& ctx, const std::string& project, const std::string& zone,
                     const gen::CreateRecordSetRequest& body, const gen::RequestEditorFn& editor) const {
    created out;
    auto answer = client->dns->CreateRecordSetWithResponse(ctx, project, zone, body, {editor});
    // An answer that came but cannot be read: the same request under the
    // same key gets the answer the platform kept, and makes nothing more.
    if (!answer ? velmoraclient::UnreadableAnswer(answer.error()) : answer->StatusCode() == 201 && !answer->JSON201) {
      answer = client->dns->CreateRecordSetWithResponse(ctx, project, zone, body, {editor});
    }
    if (!answer) {
      out.error = answer.error().Text();
      return out;
    }
    if (!answer->JSON201) {
      out.error = client->HTTPError(answer->StatusCode(), answer->Body).Text();
      return out;
    }
    out.set = *answer->JSON201;
    auto read = client->dns->GetRecordSetWithResponse(ctx, project, zone, out.set->Id);
    if (!read) {
      out.error = read.error().Text();
    } else if (read->StatusCode() == 404) {
      out.gone = true;
      out.error = "DNS record set " + out.set->Id + " is gone after its create";
      out.set.reset();
    } else if (!read->JSON200) {
      out.error = client->HTTPError(read->StatusCode(), read->Body).Text();
    } else {
      out.set = *read->JSON200;
    }
    return out;
  }
};

}  // namespace

std::unique_ptr<resource::Resource> NewDNSRecordSetResource() { return std::make_unique<recordSetResource>(); }

std::unique_ptr<resource::Resource> NewDNSRecordSetResourceForTest(std::shared_ptr<const common::clientAPI> client,
                                                                   const velmoraclient::WaitClock& clock) {
  return std::make_unique<recordSetResource>(std::move(client), clock);
}

}  // namespace dns
