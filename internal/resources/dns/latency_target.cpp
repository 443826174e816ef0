/*
 * Carries a latency target's answer into the model and hands that copy, through the traits, to the
 * probe resource shape. The shape picks the AnswerTo: kRead when refreshing, kWrite after a create
 * or update, so the sync itself needs no knowledge of the call it follows.
 */
#include "internal/resources/dns/latency_target.h"

#include <utility>

#include "codegen/generated/resource_dns_latency_target_api.h"
#include "internal/resources/dns/dns.h"
#include "internal/resources/dns/probe_resource.h"
#include "internal/resources/dns/values.h"

namespace dns {

void syncLatencyTargetState(DnsLatencyTargetModel& m, const gen::LatencyTarget& t, common::AnswerTo to) {
  // The fields copied as answered are scalars, which add no diagnostics.
  tf::diag::Diagnostics ignored;
  resource_dns_latency_target::Sync(m, t, ignored);
  // These run after the generated copy and settle what an omitted input becomes. With `probe_port`
  // missing from the answer, a held 443 survives a write, while a read makes it null.
  m.Region = common::KeptString(m.Region, t.Region, to);
  m.ProbePath = common::KeptString(m.ProbePath, t.ProbePath, to);
  m.EwmaAlpha = common::KeptFloat64(m.EwmaAlpha, t.EwmaAlpha, to);
  m.ProbePort = common::KeptInt64(m.ProbePort, t.ProbePort, to);
  m.IntervalSeconds = common::KeptInt64(m.IntervalSeconds, t.IntervalSeconds, to);
  m.TimeoutSeconds = common::KeptInt64(m.TimeoutSeconds, t.TimeoutSeconds, to);
}

namespace {

struct latencyTargetTraits {
  using Frame = resource_dns_latency_target::Frame;
  using Model = DnsLatencyTargetModel;
  using Record = gen::LatencyTarget;
  static constexpr const char* kNoun = "DNS latency target";
  static void Sync(Model& m, const gen::LatencyTarget& t, common::AnswerTo to) { syncLatencyTargetState(m, t, to); }
};

}  // namespace

std::unique_ptr<tf::resource::Resource> NewDNSLatencyTargetResource() {
  return std::make_unique<probeResource<latencyTargetTraits>>();
}

// The client is moved into the resource, which then shares its ownership with the caller.
std::unique_ptr<tf::resource::Resource> NewDNSLatencyTargetResourceForTest(
    std::shared_ptr<const common::clientAPI> client, const velmoraclient::WaitClock& clock) {
  return std::make_unique<probeResource<latencyTargetTraits>>(std::move(client), clock);
}

}  // namespace dns
