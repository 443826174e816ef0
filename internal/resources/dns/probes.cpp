#include "internal/resources/dns/probes.h"

#include <cstdint>
#include <optional>
#include <string>

#include "codegen/generated/resource_dns_health_check_api.h"
#include "codegen/generated/resource_dns_latency_target_api.h"

namespace dns {
namespace {

namespace types = tf::types;

// The schemas' defaults of the settings a protocol does not use.
constexpr const char* kDefaultPath = "/";
constexpr std::int64_t kDefaultExpectedStatus = 200;

// A setting the probe's protocol does not use, which the platform keeps
// none of: the answer's when it carries one, else the held value while it
// is known (it means the same), else `fallback`.
types::StringValue Unused(const types::StringValue& held, const std::optional<std::string>& got,
                          const types::StringValue& fallback) {
  types::StringValue kept = common::KeptString(held, got, common::AnswerTo::kWrite);
  return kept.IsNull() ? fallback : kept;
}

types::Int64Value Unused(const types::Int64Value& held, const std::optional<std::int64_t>& got,
                         const types::Int64Value& fallback) {
  types::Int64Value kept = common::KeptInt64(held, got, common::AnswerTo::kWrite);
  return kept.IsNull() ? fallback : kept;
}

}  // namespace

void syncHealthCheckState(DnsHealthCheckModel& m, const gen::HealthCheck& check, common::AnswerTo to,
                          tf::diag::Diagnostics& diags) {
  const DnsHealthCheckModel held = m;
  resource_dns_health_check::SyncAnswer(m, check, to, diags);
  if (check.Protocol.Value() != "tcp") return;
  m.Path = Unused(held.Path, check.Path, types::StringValue::Known(kDefaultPath));
  m.ExpectedStatus =
      Unused(held.ExpectedStatus, check.ExpectedStatus, types::Int64Value::Known(kDefaultExpectedStatus));
}

void syncLatencyTargetState(DnsLatencyTargetModel& m, const gen::LatencyTarget& target, common::AnswerTo to,
                            tf::diag::Diagnostics& diags) {
  const DnsLatencyTargetModel held = m;
  resource_dns_latency_target::SyncAnswer(m, target, to, diags);
  const std::string& protocol = target.ProbeProtocol.Value();
  if (protocol != "icmp" && protocol != "tcp") return;
  m.ProbePath = Unused(held.ProbePath, target.ProbePath, types::StringValue::Known(kDefaultPath));
  if (protocol == "icmp") {
    m.ProbePort = Unused(held.ProbePort, target.ProbePort, types::Int64Value::Null());
  }
}

}  // namespace dns
