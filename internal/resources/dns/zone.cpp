#include "internal/resources/dns/zone.h"

#include <optional>
#include <utility>

#include "codegen/generated/resource_dns_zone_api.h"
#include "framework/log/logger.h"
#include "internal/resources/common/dns_names_plan.h"
#include "internal/resources/common/model_values.h"
#include "internal/velmoraclient/idempotency.h"
#include "internal/velmoraclient/replay.h"
#include "internal/velmoraclient/replay_create.h"

namespace dns {

namespace {

std::string revisionOf(const gen::Zone& z) {
  if (z.Generation) return velmoraclient::formatInt64(*z.Generation);
  if (z.UpdatedAt) return gen::FormatTime(*z.UpdatedAt);
  return {};
}

// Without a revision to key the update to, the zone is read back and takes
// the answer's place; the answer is stale unless it shows what was sent.
// A read that fails leaves the answer as it came.
bool readBack(const common::frameTools& t, const base::Context& ctx, const std::string& project,
              const std::string& id, const gen::UpdateZoneRequest& body, gen::UpdateZoneResponse& answer) {
  auto read = t.client.dns->GetZoneWithResponse(ctx, project, id);
  if (!read || !read->JSON200) return false;
  const gen::Zone& now = *read->JSON200;
  const bool stale = (body.Comment && now.Comment != body.Comment) ||
                     (body.DefaultTtl && now.DefaultTtl != body.DefaultTtl) ||
                     (body.SoaRName && now.SoaRName != body.SoaRName);
  answer.JSON200 = now;
  return stale;
}

}  // namespace

gen::UpdateZoneRequest buildZoneUpdateBody(const DnsZoneModel& m) {
  // Scalars only, which add no diagnostics.
  tf::diag::Diagnostics ignored;
  gen::UpdateZoneRequest body = resource_dns_zone::UpdateBody(m, ignored);
  // The plan holds the SOA contact as computed, which no generated body sends.
  body.SoaRName = common::OptionalString(m.SoaRname);
  return body;
}

std::string zoneKeyName(const DnsZoneModel& m) {
  return common::withTrailingDot(velmoraclient::StringOrEmpty(m.Name));
}

std::string zoneKeyTtl(const DnsZoneModel& m) {
  if (m.DefaultTtl.IsUnknown()) return "<unknown>";
  if (m.DefaultTtl.IsNull()) return "<null>";
  return velmoraclient::formatInt64(m.DefaultTtl.ValueInt64());
}

void syncZoneState(DnsZoneModel& m, const gen::Zone& z, common::AnswerTo to, tf::diag::Diagnostics& diags) {
  resource_dns_zone::SyncAnswer(m, z, to, diags);
  // The configured name stays while the platform's is the same name with
  // its final dot, so that the apply returns what was planned.
  if (!(tf::types::Known(m.Name) && common::sameDottedName(m.Name.ValueString(), z.Name, false))) {
    m.Name = tf::types::StringValue::Known(z.Name);
  }
  std::optional<std::string> visibility;
  if (z.Visibility) visibility = std::string(z.Visibility->Value());
  // A zone that is not private ignores its VPC and answers none: whatever
  // was configured means the same.
  m.VpcId = common::KeptString(m.VpcId, z.VpcId, visibility == "private" ? to : common::AnswerTo::kWrite);
}

base::Result<gen::UpdateZoneResponse> updateZone(const common::frameTools& t, const base::Context& ctx,
                                                 const DnsZoneModel& plan, const DnsZoneModel&,
                                                 tf::diag::Diagnostics&) {
  const std::string project = plan.ProjectId.ValueString();
  const std::string id = plan.Id.ValueString();
  const auto key = resource_dns_zone::UpdateKey(plan);
  const gen::UpdateZoneRequest body = buildZoneUpdateBody(plan);
  // The zone's revision keys the change, so that the same change of a
  // zone changed since is a new request.
  std::string revision;
  bool stale = false;
  auto sent = velmoraclient::SendAtRevision(
      {.what = "velmora_dns_zone update", .scope = key.scope, .fingerprint = key.fingerprint, .revision = {}},
      t.logger, [&] { return t.client.dns->GetZoneWithResponse(ctx, project, id); },
      [&](const gen::GetZoneResponse& r) { return t.client.HTTPError(r.StatusCode(), r.Body).Text(); },
      [&](const gen::Zone& z) { return revision = revisionOf(z); },
      [&](const gen::RequestEditorFn& editor) {
        stale = false;
        auto answer = velmoraclient::SendReadable(
            [&] { return t.client.dns->UpdateZoneWithResponse(ctx, project, id, body, {editor}); },
            [](const gen::UpdateZoneResponse& a) { return a.StatusCode() == 200 && !a.JSON200; });
        if (answer && answer->JSON200 && revision.empty()) stale = readBack(t, ctx, project, id, body, *answer);
        return answer;
      },
      [&](const auto&) { return stale ? velmoraclient::Answer::kStale : velmoraclient::Answer::kFresh; });
  if (!sent) return std::unexpected(std::move(sent.error()));
  return *std::move(sent);
}

}  // namespace dns
