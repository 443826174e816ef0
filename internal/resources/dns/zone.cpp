#include "internal/resources/dns/zone.h"

#include <optional>
#include <string>
#include <utility>

#include "api/gen/dns.api.gen.h"
#include "codegen/generated/resource_dns_zone_api.h"
#include "framework/log/logger.h"
#include "internal/resources/common/replacement.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/resources/dns/dns.h"
#include "internal/resources/dns/planmodifiers.h"
#include "internal/velmoraclient/idempotency.h"
#include "internal/velmoraclient/provider_data.h"
#include "internal/velmoraclient/replay.h"
#include "internal/velmoraclient/replay_create.h"

namespace dns {

namespace resource = tf::resource;

namespace {

// What one update under a key came to: the zone as last read (none when
// the call was refused, with `error`), and whether the change is not shown.
struct zoneOutcome {
  std::optional<gen::Zone> zone;
  bool stale = false;
  std::string error;
};

// The read, create, delete and import are the description's, the create
// under a key of the zone's own.
struct zoneShape : resource_dns_zone::Frame {
  static tf::schema::Schema Schema(const base::Context& ctx) {
    auto schema = resource_dns_zone::DnsZoneResourceSchema(ctx);
    common::PlanFirst(schema, "name", trailingDotPlanModifier());
    return schema;
  }
};

// The update is the zone's own: keyed to its revision, and judged by the
// zone read back when there is none.
class zoneResource final : public common::resourceFrame<zoneShape> {
 public:
  using resourceFrame::resourceFrame;

  void Update(const base::Context& ctx, const resource::UpdateRequest& req, resource::UpdateResponse& resp) override {
    DnsZoneModel model;
    resp.diagnostics.Append(req.plan.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    const std::string project = model.ProjectId.ValueString();
    const std::string id = model.Id.ValueString();
    const auto key = zoneUpdateIdempotency(model);
    const gen::UpdateZoneRequest body = buildZoneUpdateBody(model);
    // The zone's revision keys the change, so that the same change of a
    // zone changed since is a new request.
    std::string revision;
    auto got = velmoraclient::SendAtRevision(
        {.what = "velmora_dns_zone update", .scope = key.scope, .fingerprint = key.fingerprint, .revision = {}},
        logger_, [&] { return client->dns->GetZoneWithResponse(ctx, project, id); },
        [&](const gen::GetZoneResponse& r) { return client->HTTPError(r.StatusCode(), r.Body).Text(); },
        [&](const gen::Zone& z) { return revision = revisionOf(z); },
        [&](const gen::RequestEditorFn& editor) { return updateOnce(ctx, project, id, body, revision, editor); },
        [](const zoneOutcome& o) { return o.stale ? velmoraclient::Answer::kStale : velmoraclient::Answer::kFresh; });
    if (!got) {
      resp.diagnostics.AddError("Update DNS zone", got.error().Text());
      return;
    }
    if (!got->zone || !got->error.empty()) {
      resp.diagnostics.AddError("Update DNS zone", got->error);
      return;
    }
    syncZoneState(model, *got->zone, common::AnswerTo::kWrite, resp.diagnostics);
    resp.diagnostics.Append(resp.state.Set(model));
  }

 private:
  static std::string revisionOf(const gen::Zone& z) {
    if (z.Generation) return velmoraclient::formatInt64(*z.Generation);
    if (z.UpdatedAt) return gen::FormatTime(*z.UpdatedAt);
    return {};
  }

  // One update under `editor`'s key. Without a revision to key it to, the
  // zone is read back and the answer is stale unless it shows what was sent.
  zoneOutcome updateOnce(const base::Context& ctx, const std::string& project, const std::string& id,
                         const gen::UpdateZoneRequest& body, const std::string& revision,
                         const gen::RequestEditorFn& editor) const {
    zoneOutcome out;
    auto answer = velmoraclient::SendReadable(
        [&] { return client->dns->UpdateZoneWithResponse(ctx, project, id, body, {editor}); },
        [](const gen::UpdateZoneResponse& a) { return a.StatusCode() == 200 && !a.JSON200; });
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
