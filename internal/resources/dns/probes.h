// The two probe resources, velmora_dns_health_check and
// velmora_dns_latency_target, are generated units
// (resource_dns_health_check::NewResource,
// resource_dns_latency_target::NewResource); these are their hooks: the
// copies of their answers and their imports by integer id.
#ifndef VELMORA_INTERNAL_RESOURCES_DNS_PROBES_H_
#define VELMORA_INTERNAL_RESOURCES_DNS_PROBES_H_

#include <string_view>

#include "api/gen/dns.gen.h"
#include "base/context.h"
#include "codegen/generated/resource_dns_health_check.h"
#include "codegen/generated/resource_dns_latency_target.h"
#include "framework/diag/diagnostics.h"
#include "framework/resource/resource.h"
#include "internal/resources/common/kept_values.h"

namespace dns {

using resource_dns_health_check::DnsHealthCheckModel;
using resource_dns_latency_target::DnsLatencyTargetModel;

// The health check's hooks. The copy of the platform's health check into
// `model`, after a read and after a write: an optional input the answer
// leaves out is as keptString gives it after `to`, the model's known value
// after a write, null after a read. The import of "<project_id>/<id>" (or
// "<id>" with a default project).
void syncHealthCheckState(DnsHealthCheckModel& model, const gen::HealthCheck& check, common::AnswerTo to,
                          tf::diag::Diagnostics& diags);
void importHealthCheck(const base::Context& ctx, const tf::resource::ImportStateRequest& req,
                       tf::resource::ImportStateResponse& resp, std::string_view default_project);

// The latency target's hooks, as the health check's.
void syncLatencyTargetState(DnsLatencyTargetModel& model, const gen::LatencyTarget& target, common::AnswerTo to,
                            tf::diag::Diagnostics& diags);
void importLatencyTarget(const base::Context& ctx, const tf::resource::ImportStateRequest& req,
                         tf::resource::ImportStateResponse& resp, std::string_view default_project);

}  // namespace dns

#endif  // VELMORA_INTERNAL_RESOURCES_DNS_PROBES_H_
