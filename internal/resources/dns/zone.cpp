#include "internal/resources/dns/zone.h"

#include <optional>
#include <string>
#include <utility>

#include "api/gen/dns.api.gen.h"
#include "framework/log/logger.h"
#include "internal/projectscope/projectscope.h"
#include "internal/resources/common/model_values.h"
#include "internal/resources/common/read_delete.h"
#include "internal/resources/dns/dns.h"
#include "internal/resources/dns/planmodifiers.h"
#include "internal/resources/dns/resource_base.h"
#include "internal/velmoraclient/idempotency.h"
#include "internal/velmoraclient/provider_data.h"
#include "internal/velmoraclient/replay.h"

namespace dns {

namespace resource = tf::resource;

namespace {

constexpr const char* kZoneMarkdownDescription =
    "Manages a Velmora DNS hosted zone (SPEC-049). Zones are project-scoped; a private zone (visibility=private) "
    "must set vpc_id.";

// What one create or update under a key came to: the zone as last read
// (none when the call was refused, with `error`), whether the zone it named
// is gone or the change is not shown, and an error beside a zone when a
// later read failed.
struct zoneOutcome {
  std::optional<gen::Zone> zone;
  bool stale = false;
  std::string error;
};

class zoneResource final : public resourceBase, public resource::ResourceWithModifyPlan {
 public:
  using resourceBase::resourceBase;

  void Metadata(const base::Context&, const resource::MetadataRequest& req,
                resource::MetadataResponse& resp) override {
    resp.type_name = req.provider_type_name + "_dns_zone";
  }

  void Schema(const base::Context& ctx, const resource::SchemaRequest&, resource::SchemaResponse& resp) override {
    resp.schema = resource_dns_zone::DnsZoneResourceSchema(ctx);
    resp.schema.markdown_description = kZoneMarkdownDescription;
    auto& name = resp.schema.attributes.at("name").options.plan_modifiers;
    name.insert(name.begin(), trailingDotPlanModifier());
  }

  void ModifyPlan(const base::Context&, const resource::ModifyPlanRequest& req,
                  resource::ModifyPlanResponse& resp) override {
    keepPriorWhenInputsUnchanged(req, resp,
                                 {"comment", "default_ttl", "name", "project_id", "region", "visibility", "vpc_id"});
  }

  void Create(const base::Context& ctx, const resource::CreateRequest& req, resource::CreateResponse& resp) override {
    DnsZoneModel model;
    resp.diagnostics.Append(req.plan.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    projectscope::Fill(&model.ProjectId, client->DefaultProject(), resp.diagnostics);
    if (resp.diagnostics.HasError()) return;
    const auto key = zoneCreateIdempotency(model);
    const gen::CreateZoneRequest body = buildZoneCreateBody(model);
    const std::string project = model.ProjectId.ValueString();
    zoneOutcome got = velmoraclient::SendIdempotent(
        {.what = "velmora_dns_zone create", .scope = key.scope, .fingerprint = key.fingerprint, .revision = {}},
        logger_, [&](const gen::RequestEditorFn& editor) { return createOnce(ctx, project, body, editor); },
        [](const zoneOutcome& o) { return o.stale ? velmoraclient::Answer::kStale : velmoraclient::Answer::kFresh; });
    if (!got.zone) {
      resp.diagnostics.AddError("Create DNS zone", got.error);
      return;
    }
    syncZoneState(model, *got.zone, common::AnswerTo::kWrite);
    if (!got.error.empty()) {
      // The zone exists: it goes into state with the error, so that
      // Terraform keeps it tracked and replaces it.
      resp.diagnostics.AddError("Create DNS zone", got.error);
      common::NullUnknowns(model);
    }
    resp.diagnostics.Append(resp.state.Set(model));
  }

  void Read(const base::Context& ctx, const resource::ReadRequest& req, resource::ReadResponse& resp) override {
    common::ReadResource<DnsZoneModel>(
        ctx, req, resp, client, "Read DNS zone",
        [](DnsZoneModel& m, const gen::Zone& z) { syncZoneState(m, z, common::AnswerTo::kRead); },
        [&](const DnsZoneModel& m) {
          return client->dns->GetZoneWithResponse(ctx, m.ProjectId.ValueString(), m.Id.ValueString());
        });
  }

  void Update(const base::Context& ctx, const resource::UpdateRequest& req, resource::UpdateResponse& resp) override {
    DnsZoneModel model;
    resp.diagnostics.Append(req.plan.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    const std::string project = model.ProjectId.ValueString();
    const std::string id = model.Id.ValueString();
    // The zone's revision keys the change, so that the same change of a
    // zone changed since is a new request.
    auto current = client->dns->GetZoneWithResponse(ctx, project, id);
    if (!current) {
      resp.diagnostics.AddError("Update DNS zone", current.error().Text());
      return;
    }
    if (!current->JSON200) {
      resp.diagnostics.AddError("Update DNS zone", client->HTTPError(current->StatusCode(), current->Body).Text());
      return;
    }
    const auto key = zoneUpdateIdempotency(model);
    const gen::UpdateZoneRequest body = buildZoneUpdateBody(model);
    const std::string revision = revisionOf(*current->JSON200);
    zoneOutcome got = velmoraclient::SendIdempotent(
        {.what = "velmora_dns_zone update", .scope = key.scope, .fingerprint = key.fingerprint, .revision = revision},
        logger_,
        [&](const gen::RequestEditorFn& editor) { return updateOnce(ctx, project, id, body, revision, editor); },
        [](const zoneOutcome& o) { return o.stale ? velmoraclient::Answer::kStale : velmoraclient::Answer::kFresh; });
    if (!got.zone || !got.error.empty()) {
      resp.diagnostics.AddError("Update DNS zone", got.error);
      return;
    }
    syncZoneState(model, *got.zone, common::AnswerTo::kWrite);
    resp.diagnostics.Append(resp.state.Set(model));
  }

  void Delete(const base::Context& ctx, const resource::DeleteRequest& req, resource::DeleteResponse& resp) override {
    DnsZoneModel model;
    resp.diagnostics.Append(req.state.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    auto answer = client->dns->DeleteZoneWithResponse(ctx, model.ProjectId.ValueString(), model.Id.ValueString());
    if (!answer) {
      resp.diagnostics.AddError("Delete DNS zone", answer.error().Text());
      return;
    }
    const int status = answer->StatusCode();
    if (status == 200 || status == 204 || status == 404) return;
    resp.diagnostics.AddError("Delete DNS zone", client->HTTPError(status, answer->Body).Text());
  }

  void ImportState(const base::Context& ctx, const resource::ImportStateRequest& req,
                   resource::ImportStateResponse& resp) override {
    projectscope::ImportComposite(ctx, req, resp, client ? client->DefaultProject() : std::string(), {"id"});
  }

 private:
  static std::string revisionOf(const gen::Zone& z) {
    if (z.Generation) return velmoraclient::formatInt64(*z.Generation);
    if (z.UpdatedAt) return gen::FormatTime(*z.UpdatedAt);
    return {};
  }

  // One create under `editor`'s key and the read-back of the zone it names.
  zoneOutcome createOnce(const base::Context& ctx, const std::string& project, const gen::CreateZoneRequest& body,
                         const gen::RequestEditorFn& editor) const {
    zoneOutcome out;
    auto answer = client->dns->CreateZoneWithResponse(ctx, project, body, {editor});
    // An answer that came but cannot be read: the same request under the
    // same key gets the answer the platform kept, and makes nothing more.
    if (!answer ? velmoraclient::UnreadableAnswer(answer.error()) : answer->StatusCode() == 201 && !answer->JSON201) {
      answer = client->dns->CreateZoneWithResponse(ctx, project, body, {editor});
    }
    if (!answer) {
      out.error = answer.error().Text();
      return out;
    }
    if (!answer->JSON201) {
      out.error = client->HTTPError(answer->StatusCode(), answer->Body).Text();
      return out;
    }
    out.zone = *answer->JSON201;
    auto read = client->dns->GetZoneWithResponse(ctx, project, out.zone->Id);
    if (!read) {
      out.error = read.error().Text();
    } else if (read->StatusCode() == 404 || (read->JSON200 && velmoraclient::IsGoneState(read->JSON200->State))) {
      out.stale = true;
      out.error = "DNS zone " + out.zone->Id + " is gone after its create";
      out.zone.reset();
    } else if (!read->JSON200) {
      out.error = client->HTTPError(read->StatusCode(), read->Body).Text();
    } else {
      out.zone = *read->JSON200;
    }
    return out;
  }

  // One update under `editor`'s key. Without a revision to key it to, the
  // zone is read back and the answer is stale unless it shows what was sent.
  zoneOutcome updateOnce(const base::Context& ctx, const std::string& project, const std::string& id,
                         const gen::UpdateZoneRequest& body, const std::string& revision,
                         const gen::RequestEditorFn& editor) const {
    zoneOutcome out;
    auto answer = client->dns->UpdateZoneWithResponse(ctx, project, id, body, {editor});
    if (!answer ? velmoraclient::UnreadableAnswer(answer.error()) : answer->StatusCode() == 200 && !answer->JSON200) {
      answer = client->dns->UpdateZoneWithResponse(ctx, project, id, body, {editor});
    }
    if (!answer) {
      out.error = answer.error().Text();
      return out;
    }
    if (!answer->JSON200) {
      out.error = client->HTTPError(answer->StatusCode(), answer->Body).Text();
      return out;
    }
    out.zone = *answer->JSON200;
    if (!revision.empty()) return out;
    auto read = client->dns->GetZoneWithResponse(ctx, project, id);
    if (!read || !read->JSON200) return out;
    const gen::Zone& now = *read->JSON200;
    out.stale = (body.Comment && now.Comment != body.Comment) ||
                (body.DefaultTtl && now.DefaultTtl != body.DefaultTtl) ||
                (body.SoaRName && now.SoaRName != body.SoaRName);
    out.zone = now;
    return out;
  }
};

}  // namespace

std::unique_ptr<resource::Resource> NewDNSZoneResource() { return std::make_unique<zoneResource>(); }

std::unique_ptr<resource::Resource> NewDNSZoneResourceForTest(std::shared_ptr<const common::clientAPI> client,
                                                              const velmoraclient::WaitClock& clock) {
  return std::make_unique<zoneResource>(std::move(client), clock);
}

}  // namespace dns
