/*
 * Brings a health check's answer into the model and plugs that step into the probe resource shape.
 * The traits supply the generated frame, the types, the noun and the sync; probeResource calls
 * that sync with kRead after a read and with kWrite after a create or update. Both factories build
 * the same resource, the test one on the client and clock it is given.
 */
#include "internal/resources/dns/health_check.h"

#include <utility>

#include "codegen/generated/resource_dns_health_check_api.h"
#include "internal/resources/dns/dns.h"
#include "internal/resources/dns/probe_resource.h"
#include "internal/resources/dns/values.h"

namespace dns {

void syncHealthCheckState(DnsHealthCheckModel& m, const gen::HealthCheck& h, common::AnswerTo to) {
  // The fields copied as answered are scalars, which add no diagnostics.
  tf::diag::Diagnostics ignored;
  resource_dns_health_check::Sync(m, h, ignored);
  // Each call reads the held value before the assignment replaces it. If the answer leaves out
  // `path`, a known "/up" stays after kWrite and turns null after kRead.
  m.Region = common::KeptString(m.Region, h.Region, to);
  m.Path = common::KeptString(m.Path, h.Path, to);
  m.ExpectedStatus = common::KeptInt64(m.ExpectedStatus, h.ExpectedStatus, to);
  m.FailureThreshold = common::KeptInt64(m.FailureThreshold, h.FailureThreshold, to);
  m.SuccessThreshold = common::KeptInt64(m.SuccessThreshold, h.SuccessThreshold, to);
  m.IntervalSeconds = common::KeptInt64(m.IntervalSeconds, h.IntervalSeconds, to);
  m.TimeoutSeconds = common::KeptInt64(m.TimeoutSeconds, h.TimeoutSeconds, to);
}

namespace {

struct healthCheckTraits {
  using Frame = resource_dns_health_check::Frame;
  using Model = DnsHealthCheckModel;
  using Record = gen::HealthCheck;
  // Ends the summary of a failed import: "Import DNS health check".
  static constexpr const char* kNoun = "DNS health check";
  static void Sync(Model& m, const gen::HealthCheck& h, common::AnswerTo to) { syncHealthCheckState(m, h, to); }
};

}  // namespace

std::unique_ptr<tf::resource::Resource> NewDNSHealthCheckResource() {
  return std::make_unique<probeResource<healthCheckTraits>>();
}

std::unique_ptr<tf::resource::Resource> NewDNSHealthCheckResourceForTest(
    std::shared_ptr<const common::clientAPI> client, const velmoraclient::WaitClock& clock) {
  return std::make_unique<probeResource<healthCheckTraits>>(std::move(client), clock);
}

}  // namespace dns
