// The two probe resources, velmora_dns_health_check and
// velmora_dns_latency_target, are generated units
// (resource_dns_health_check::NewResource,
// resource_dns_latency_target::NewResource), their imports by integer id
// too; their models, named in the area.
#ifndef VELMORA_INTERNAL_RESOURCES_DNS_PROBES_H_
#define VELMORA_INTERNAL_RESOURCES_DNS_PROBES_H_

#include "codegen/generated/resource_dns_health_check.h"
#include "codegen/generated/resource_dns_latency_target.h"

namespace dns {

using resource_dns_health_check::DnsHealthCheckModel;
using resource_dns_latency_target::DnsLatencyTargetModel;

}  // namespace dns

#endif  // VELMORA_INTERNAL_RESOURCES_DNS_PROBES_H_
