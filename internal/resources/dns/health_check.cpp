#include "internal/resources/dns/health_check.h"

#include <string>
#include <utility>

#include "api/gen/dns.api.gen.h"
#include "internal/resources/common/model_values.h"
#include "internal/resources/dns/dns.h"
#include "internal/resources/dns/probe_resource.h"
#include "internal/resources/dns/values.h"

namespace dns {

namespace types = tf::types;

gen::CreateHealthCheckRequest buildHealthCheckCreateBody(const DnsHealthCheckModel& m) {
  gen::CreateHealthCheckRequest body;
  body.Name = m.Name.ValueString();
  body.Address = m.Address.ValueString();
  body.Protocol = gen::CreateHealthCheckRequestProtocol(m.Protocol.ValueString());
  body.Port = m.Port.ValueInt64();
  body.Region = common::OptionalString(m.Region);
  body.Path = common::OptionalString(m.Path);
  body.Enabled = common::OptionalBool(m.Enabled);
  body.ExpectedStatus = common::OptionalInt64(m.ExpectedStatus);
  body.FailureThreshold = common::OptionalInt64(m.FailureThreshold);
  body.SuccessThreshold = common::OptionalInt64(m.SuccessThreshold);
  body.IntervalSeconds = common::OptionalInt64(m.IntervalSeconds);
  body.TimeoutSeconds = common::OptionalInt64(m.TimeoutSeconds);
  return body;
}

gen::UpdateHealthCheckRequest buildHealthCheckUpdateBody(const DnsHealthCheckModel& m) {
  gen::UpdateHealthCheckRequest body;
  body.Address = common::OptionalString(m.Address);
  body.Name = common::OptionalString(m.Name);
  body.Path = common::OptionalString(m.Path);
  if (auto p = common::OptionalString(m.Protocol)) body.Protocol = gen::UpdateHealthCheckRequestProtocol(*p);
  body.Enabled = common::OptionalBool(m.Enabled);
  body.Port = common::OptionalInt64(m.Port);
  body.ExpectedStatus = common::OptionalInt64(m.ExpectedStatus);
  body.FailureThreshold = common::OptionalInt64(m.FailureThreshold);
  body.SuccessThreshold = common::OptionalInt64(m.SuccessThreshold);
  body.IntervalSeconds = common::OptionalInt64(m.IntervalSeconds);
  body.TimeoutSeconds = common::OptionalInt64(m.TimeoutSeconds);
  return body;
}

void syncHealthCheckState(DnsHealthCheckModel& m, const gen::HealthCheck& h, common::AnswerTo to) {
  m.Id = types::Int64Value::Known(h.Id);
  m.ProjectId = types::StringValue::Known(h.ProjectId);
  m.Name = types::StringValue::Known(h.Name);
  m.Address = types::StringValue::Known(h.Address);
  m.Port = types::Int64Value::Known(h.Port);
  m.Protocol = types::StringValue::Known(std::string(h.Protocol.Value()));
  m.Enabled = types::BoolValue::Known(h.Enabled);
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
  using Model = DnsHealthCheckModel;
  using Record = gen::HealthCheck;
  static constexpr const char* kSuffix = "_dns_health_check";
  static constexpr const char* kNoun = "DNS health check";
  static constexpr const char* kMarkdownDescription =
      "Manages a Velmora DNS health check (SPEC-049) — an active prober attached to failover/weighted record "
      "sets. All fields except region are updatable in place; the live probe result is a read-only output not "
      "managed here.";
  static tf::schema::Schema Schema(const base::Context& ctx) {
    return resource_dns_health_check::DnsHealthCheckResourceSchema(ctx);
  }
  static gen::CreateHealthCheckRequest CreateBody(const Model& m) { return buildHealthCheckCreateBody(m); }
  static gen::UpdateHealthCheckRequest UpdateBody(const Model& m) { return buildHealthCheckUpdateBody(m); }
  static void Sync(Model& m, const gen::HealthCheck& h, common::AnswerTo to) { syncHealthCheckState(m, h, to); }
  static constexpr auto kCreateCall = &gen::DnsAPI::CreateHealthCheckWithResponse;
  static constexpr auto kGetCall = &gen::DnsAPI::GetHealthCheckWithResponse;
  static constexpr auto kUpdateCall = &gen::DnsAPI::UpdateHealthCheckWithResponse;
  static constexpr auto kDeleteCall = &gen::DnsAPI::DeleteHealthCheckWithResponse;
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
