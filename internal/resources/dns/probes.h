// The hooks of velmora_dns_health_check and velmora_dns_latency_target, both
// generated units: the copies of their answers (SyncAnswer), and their models.
#ifndef VELMORA_INTERNAL_RESOURCES_DNS_PROBES_H_
#define VELMORA_INTERNAL_RESOURCES_DNS_PROBES_H_

#include "api/gen/declarations.gen.h"
#include "codegen/generated/resource_dns_health_check.h"
#include "codegen/generated/resource_dns_latency_target.h"
#include "framework/diag/diagnostics.h"
#include "internal/resources/common/kept_values.h"

namespace dns {

using resource_dns_health_check::DnsHealthCheckModel;
using resource_dns_latency_target::DnsLatencyTargetModel;

// Copies the platform's health check into `model` (the generated copy:
// an input the answer leaves out keeps its planned value after a write and
// is null after a read, unless the held value is empty). A tcp check sends
// no request, so the platform keeps no `path` and no `expected_status` for
// it and leaves them out: whatever the model held means the same, and
// where it held none (an import) they are the schema's defaults, "/" and
// 200.
void syncHealthCheckState(DnsHealthCheckModel& model, const gen::HealthCheck& check, common::AnswerTo to,
                          tf::diag::Diagnostics& diags);

// The same for a latency target: an icmp probe has no `probe_path` and no
// `probe_port`, a tcp probe no `probe_path`; one the answer leaves out
// keeps the held value, else the schema's default path "/" (a port has no
// default: null).
void syncLatencyTargetState(DnsLatencyTargetModel& model, const gen::LatencyTarget& target, common::AnswerTo to,
                            tf::diag::Diagnostics& diags);

}  // namespace dns

#endif  // VELMORA_INTERNAL_RESOURCES_DNS_PROBES_H_
