#include "internal/resources/dns/latency_target.h"

#include <string>
#include <utility>

#include "api/gen/dns.api.gen.h"
#include "internal/resources/common/model_values.h"
#include "internal/resources/dns/dns.h"
#include "internal/resources/dns/probe_resource.h"
#include "internal/resources/dns/values.h"

namespace dns {

namespace types = tf::types;

gen::CreateLatencyTargetRequest buildLatencyTargetCreateBody(const DnsLatencyTargetModel& m) {
  gen::CreateLatencyTargetRequest body;
  body.Name = m.Name.ValueString();
  body.Address = m.Address.ValueString();
  body.ProbeProtocol = gen::CreateLatencyTargetRequestProbeProtocol(m.ProbeProtocol.ValueString());
  body.Region = common::OptionalString(m.Region);
  body.ProbePath = common::OptionalString(m.ProbePath);
  body.Enabled = common::OptionalBool(m.Enabled);
  body.EwmaAlpha = common::OptionalFloat64(m.EwmaAlpha);
  body.ProbePort = common::OptionalInt64(m.ProbePort);
  body.IntervalSeconds = common::OptionalInt64(m.IntervalSeconds);
  body.TimeoutSeconds = common::OptionalInt64(m.TimeoutSeconds);
  return body;
}

gen::UpdateLatencyTargetRequest buildLatencyTargetUpdateBody(const DnsLatencyTargetModel& m) {
  gen::UpdateLatencyTargetRequest body;
  body.Address = common::OptionalString(m.Address);
  body.Name = common::OptionalString(m.Name);
  body.ProbePath = common::OptionalString(m.ProbePath);
  if (auto p = common::OptionalString(m.ProbeProtocol)) body.ProbeProtocol = gen::UpdateLatencyTargetRequestProbeProtocol(*p);
  body.Enabled = common::OptionalBool(m.Enabled);
  body.EwmaAlpha = common::OptionalFloat64(m.EwmaAlpha);
  body.ProbePort = common::OptionalInt64(m.ProbePort);
  body.IntervalSeconds = common::OptionalInt64(m.IntervalSeconds);
  body.TimeoutSeconds = common::OptionalInt64(m.TimeoutSeconds);
  return body;
}

void syncLatencyTargetState(DnsLatencyTargetModel& m, const gen::LatencyTarget& t, common::AnswerTo to) {
  m.Id = types::Int64Value::Known(t.Id);
  m.ProjectId = types::StringValue::Known(t.ProjectId);
  m.Name = types::StringValue::Known(t.Name);
  m.Address = types::StringValue::Known(t.Address);
  m.ProbeProtocol = types::StringValue::Known(std::string(t.ProbeProtocol.Value()));
  m.Enabled = types::BoolValue::Known(t.Enabled);
  m.Region = common::KeptString(m.Region, t.Region, to);
  m.ProbePath = common::KeptString(m.ProbePath, t.ProbePath, to);
  m.EwmaAlpha = common::KeptFloat64(m.EwmaAlpha, t.EwmaAlpha, to);
  m.ProbePort = common::KeptInt64(m.ProbePort, t.ProbePort, to);
  m.IntervalSeconds = common::KeptInt64(m.IntervalSeconds, t.IntervalSeconds, to);
  m.TimeoutSeconds = common::KeptInt64(m.TimeoutSeconds, t.TimeoutSeconds, to);
}

namespace {

struct latencyTargetTraits {
  using Model = DnsLatencyTargetModel;
  using Record = gen::LatencyTarget;
  static constexpr const char* kSuffix = "_dns_latency_target";
  static constexpr const char* kNoun = "DNS latency target";
  static constexpr const char* kMarkdownDescription =
      "Manages a Velmora DNS latency target (SPEC-049) — a probe measuring latency to an endpoint, used by "
      "latency-based record sets. All fields except region are updatable in place; the measured result is a "
      "read-only output not managed here.";
  static tf::schema::Schema Schema(const base::Context& ctx) {
    return resource_dns_latency_target::DnsLatencyTargetResourceSchema(ctx);
  }
  static gen::CreateLatencyTargetRequest CreateBody(const Model& m) { return buildLatencyTargetCreateBody(m); }
  static gen::UpdateLatencyTargetRequest UpdateBody(const Model& m) { return buildLatencyTargetUpdateBody(m); }
  static void Sync(Model& m, const gen::LatencyTarget& t, common::AnswerTo to) { syncLatencyTargetState(m, t, to); }
  static constexpr auto kCreateCall = &gen::DnsAPI::CreateLatencyTargetWithResponse;
  static constexpr auto kGetCall = &gen::DnsAPI::GetLatencyTargetWithResponse;
  static constexpr auto kUpdateCall = &gen::DnsAPI::UpdateLatencyTargetWithResponse;
  static constexpr auto kDeleteCall = &gen::DnsAPI::DeleteLatencyTargetWithResponse;
};

}  // namespace

std::unique_ptr<tf::resource::Resource> NewDNSLatencyTargetResource() {
  return std::make_unique<probeResource<latencyTargetTraits>>();
}

std::unique_ptr<tf::resource::Resource> NewDNSLatencyTargetResourceForTest(
    std::shared_ptr<const common::clientAPI> client, const velmoraclient::WaitClock& clock) {
  return std::make_unique<probeResource<latencyTargetTraits>>(std::move(client), clock);
}

}  // namespace dns
