// velmora_dns_latency_target: a latency probe that latency-based record
// sets refer to by its integer id. Create, update and delete are one
// call each, under the client's random keys; region and project_id replace
// the target; ImportState takes "<project_id>/<id>" (or "<id>" with a default
// project). The steps below are declared for tests.
#ifndef VELMORA_INTERNAL_RESOURCES_DNS_LATENCY_TARGET_H_
#define VELMORA_INTERNAL_RESOURCES_DNS_LATENCY_TARGET_H_

#include <memory>

#include "api/gen/dns.gen.h"
#include "codegen/generated/resource_dns_latency_target.h"
#include "internal/resources/common/client_api.h"
#include "internal/resources/common/kept_values.h"
#include "internal/velmoraclient/wait_clock.h"

namespace dns {

using resource_dns_latency_target::DnsLatencyTargetModel;

// Copies the platform's latency target into `model`; an optional input the
// answer leaves out is as keptString gives it after `to`: the model's known
// value after a write, null after a read.
void syncLatencyTargetState(DnsLatencyTargetModel& model, const gen::LatencyTarget& target, common::AnswerTo to);

std::unique_ptr<tf::resource::Resource> NewDNSLatencyTargetResourceForTest(
    std::shared_ptr<const common::clientAPI> client,
                                                                         const velmoraclient::WaitClock& clock);

}  // namespace dns

#endif  // VELMORA_INTERNAL_RESOURCES_DNS_LATENCY_TARGET_H_
