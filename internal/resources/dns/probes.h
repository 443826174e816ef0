// The two probe resources, velmora_dns_health_check and
// velmora_dns_latency_target, are generated units
// (resource_dns_health_check::NewResource,
// resource_dns_latency_target::NewResource); these are their hooks: their
// imports by integer id.
#ifndef VELMORA_INTERNAL_RESOURCES_DNS_PROBES_H_
#define VELMORA_INTERNAL_RESOURCES_DNS_PROBES_H_

#include <string_view>

#include "base/context.h"
#include "codegen/generated/resource_dns_health_check.h"
#include "codegen/generated/resource_dns_latency_target.h"
#include "framework/resource/resource.h"

namespace dns {

using resource_dns_health_check::DnsHealthCheckModel;
using resource_dns_latency_target::DnsLatencyTargetModel;

// The health check's import of "<project_id>/<id>" (or "<id>" with a
// default project).
void importHealthCheck(const base::Context& ctx, const tf::resource::ImportStateRequest& req,
                       tf::resource::ImportStateResponse& resp, std::string_view default_project);

// The latency target's import, as the health check's.
void importLatencyTarget(const base::Context& ctx, const tf::resource::ImportStateRequest& req,
                         tf::resource::ImportStateResponse& resp, std::string_view default_project);

}  // namespace dns

#endif  // VELMORA_INTERNAL_RESOURCES_DNS_PROBES_H_
