// The zone's values: the update's body, its keys, and the answer as state.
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
using velmoraclient::StringOrEmpty;

namespace {

std::string ttlText(const types::Int64Value& v) {
  if (v.IsUnknown()) return "<unknown>";
  if (v.IsNull()) return "<null>";
  return velmoraclient::formatInt64(v.ValueInt64());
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

common::IdempotencyInputs zoneCreateIdempotency(const DnsZoneModel& m) {
  const std::string name = common::withTrailingDot(StringOrEmpty(m.Name));
  return {
      .scope = "velmora_dns_zone/" + StringOrEmpty(m.ProjectId) + "/" + name,
      .fingerprint = velmoraclient::Fingerprint({name, StringOrEmpty(m.Visibility), StringOrEmpty(m.VpcId)},
                                                {velmoraclient::Extra("region", m.Region)}),
  };
}

common::IdempotencyInputs zoneUpdateIdempotency(const DnsZoneModel& m) {
  return {
      .scope = "velmora_dns_zone/update/" + StringOrEmpty(m.ProjectId) + "/" + StringOrEmpty(m.Id),
      .fingerprint =
          velmoraclient::Fingerprint({StringOrEmpty(m.Comment), StringOrEmpty(m.SoaRname), ttlText(m.DefaultTtl)}),
  };
}

}  // namespace dns
