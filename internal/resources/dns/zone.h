// velmora_dns_zone: a project-scoped hosted zone. The resource is the
// generated unit (resource_dns_zone::NewResource); these are its hooks and
// what they are made of, declared for tests too.
#ifndef VELMORA_INTERNAL_RESOURCES_DNS_ZONE_H_
#define VELMORA_INTERNAL_RESOURCES_DNS_ZONE_H_

#include <string>

#include "api/gen/dns.api.gen.h"
#include "api/gen/dns.gen.h"
#include "base/context.h"
#include "base/error.h"
#include "codegen/generated/resource_dns_zone.h"
#include "framework/diag/diagnostics.h"
#include "internal/resources/common/kept_values.h"
#include "internal/resources/common/resource_frame.h"

namespace dns {

using resource_dns_zone::DnsZoneModel;

// The update body: comment and soaRName when known, defaultTtl when known.
gen::UpdateZoneRequest buildZoneUpdateBody(const DnsZoneModel& plan);

// Copies the platform's zone into `model`. `name` keeps the model's text
// while the platform's equals it but for the final dot. After a write
// (`to`), comment, region, vpc_id, visibility and default_ttl keep the
// model's known value when the answer leaves them out; after a read they
// become null, except a held "" comment (the platform keeps no empty one)
// and the vpc_id of a zone that is not private (which ignores it). Other
// absent fields become null.
void syncZoneState(DnsZoneModel& model, const gen::Zone& zone, common::AnswerTo to, tf::diag::Diagnostics& diags);

// The name in the zone's keys: with its final dot, as the create sends it,
// so that "example.com" and "example.com." are one zone.
std::string zoneKeyName(const DnsZoneModel& m);

// The default TTL in the update's key: its digits, "<null>" or "<unknown>",
// so that neither a null nor an unknown TTL is taken for 0 or for the other.
std::string zoneKeyTtl(const DnsZoneModel& m);

// The frame's update: one PATCH keyed to the zone's revision (its
// generation, else its update time), judged by the zone read back when it
// has none.
base::Result<gen::UpdateZoneResponse> updateZone(const common::frameTools& t, const base::Context& ctx,
                                                 const DnsZoneModel& plan, const DnsZoneModel& prior,
                                                 tf::diag::Diagnostics& diags);

}  // namespace dns

#endif  // VELMORA_INTERNAL_RESOURCES_DNS_ZONE_H_
