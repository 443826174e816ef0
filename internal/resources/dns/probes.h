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
#include "framework/resource/resource.h"
#include "internal/resources/common/kept_values.h"

namespace dns {

using resource_dns_health_check::DnsHealthCheckModel;
using resource_dns_latency_target::DnsLatencyTargetModel;

// Copies the platform's health check into `model`; an optional input the
// answer leaves out is as keptString gives it after `to`: the model's known
// value after a write, null after a read.
void syncHealthCheckState(DnsHealthCheckModel& model, const gen::HealthCheck& check, common::AnswerTo to);

// The health check's hooks: the copy above after a read and after a write,
// and the import of "<project_id>/<id>" (or "<id>" with a default project).
void syncHealthCheckRead(DnsHealthCheckModel& m, const gen::HealthCheck& check);
void syncHealthCheckWritten(DnsHealthCheckModel& m, const gen::HealthCheck& check);
void importHealthCheck(const base::Context& ctx, const tf::resource::ImportStateRequest& req,
                       tf::resource::ImportStateResponse& resp, std::string_view default_project);

// Copies the platform's latency target into `model`; an optional input the
// answer leaves out is as keptString gives it after `to`: the model's known
// value after a write, null after a read.
void syncLatencyTargetState(DnsLatencyTargetModel& model, const gen::LatencyTarget& target, common::AnswerTo to);

// The latency target's hooks, as the health check's.
void syncLatencyTargetRead(DnsLatencyTargetModel& m, const gen::LatencyTarget& target);
void syncLatencyTargetWritten(DnsLatencyTargetModel& m, const gen::LatencyTarget& target);
void importLatencyTarget(const base::Context& ctx, const tf::resource::ImportStateRequest& req,
                         tf::resource::ImportStateResponse& resp, std::string_view default_project);

}  // namespace dns

#endif  // VELMORA_INTERNAL_RESOURCES_DNS_PROBES_H_
