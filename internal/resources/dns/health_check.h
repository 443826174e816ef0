// velmora_dns_health_check: an active prober that failover and weighted
// record sets refer to by its integer id. Create, update and delete are one
// call each, under the client's random keys; region and project_id replace
// the check; ImportState takes "<project_id>/<id>" (or "<id>" with a default
// project). The steps below are declared for tests.
#ifndef VELMORA_INTERNAL_RESOURCES_DNS_HEALTH_CHECK_H_
#define VELMORA_INTERNAL_RESOURCES_DNS_HEALTH_CHECK_H_

#include <memory>

#include "api/gen/dns.gen.h"
#include "codegen/generated/resource_dns_health_check.h"
#include "internal/resources/common/client_api.h"
#include "internal/resources/common/kept_values.h"
#include "internal/velmoraclient/wait_clock.h"

namespace dns {

using resource_dns_health_check::DnsHealthCheckModel;

// Copies the platform's health check into `model`; an optional input the
// answer leaves out is as keptString gives it after `to`: the model's known
// value after a write, null after a read.
void syncHealthCheckState(DnsHealthCheckModel& model, const gen::HealthCheck& check, common::AnswerTo to);

std::unique_ptr<tf::resource::Resource> NewDNSHealthCheckResourceForTest(
    std::shared_ptr<const common::clientAPI> client, const velmoraclient::WaitClock& clock);

}  // namespace dns

#endif  // VELMORA_INTERNAL_RESOURCES_DNS_HEALTH_CHECK_H_
