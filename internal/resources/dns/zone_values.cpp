// The zone's values: the update's body and the answer as state.
#include "internal/resources/dns/zone.h"

#include <optional>
#include <string>

#include "codegen/generated/resource_dns_zone_api.h"
#include "internal/resources/common/dns_names_plan.h"
#include "internal/resources/common/kept_values.h"
#include "internal/resources/common/model_values.h"
#include "internal/velmoraclient/idempotency.h"

namespace dns {

namespace types = tf::types;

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
  if (!(types::Known(m.Name) && common::sameDottedName(m.Name.ValueString(), z.Name, false))) {
    m.Name = types::StringValue::Known(z.Name);
  }
  std::optional<std::string> visibility;
  if (z.Visibility) visibility = std::string(z.Visibility->Value());
  // A zone that is not private ignores its VPC and answers none: whatever
  // was configured means the same.
  m.VpcId = common::KeptString(m.VpcId, z.VpcId, visibility == "private" ? to : common::AnswerTo::kWrite);
}

}  // namespace dns
