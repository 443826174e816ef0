#include "internal/resources/dns/probes.h"

#include "codegen/generated/resource_dns_health_check_api.h"
#include "codegen/generated/resource_dns_latency_target_api.h"
#include "internal/resources/dns/integer_import.h"

namespace dns {

void syncHealthCheckState(DnsHealthCheckModel& m, const gen::HealthCheck& h, common::AnswerTo to,
                          tf::diag::Diagnostics& diags) {
  resource_dns_health_check::Sync(m, h, diags);
  m.Region = common::KeptString(m.Region, h.Region, to);
  m.Path = common::KeptString(m.Path, h.Path, to);
  m.ExpectedStatus = common::KeptInt64(m.ExpectedStatus, h.ExpectedStatus, to);
  m.FailureThreshold = common::KeptInt64(m.FailureThreshold, h.FailureThreshold, to);
  m.SuccessThreshold = common::KeptInt64(m.SuccessThreshold, h.SuccessThreshold, to);
  m.IntervalSeconds = common::KeptInt64(m.IntervalSeconds, h.IntervalSeconds, to);
  m.TimeoutSeconds = common::KeptInt64(m.TimeoutSeconds, h.TimeoutSeconds, to);
}

void importHealthCheck(const base::Context&, const tf::resource::ImportStateRequest& req,
                       tf::resource::ImportStateResponse& resp, std::string_view default_project) {
  importProjectAndInteger(req, resp, default_project, "Import DNS health check");
}

void syncLatencyTargetState(DnsLatencyTargetModel& m, const gen::LatencyTarget& t, common::AnswerTo to,
                            tf::diag::Diagnostics& diags) {
  resource_dns_latency_target::Sync(m, t, diags);
  m.Region = common::KeptString(m.Region, t.Region, to);
  m.ProbePath = common::KeptString(m.ProbePath, t.ProbePath, to);
  m.EwmaAlpha = common::KeptFloat64(m.EwmaAlpha, t.EwmaAlpha, to);
  m.ProbePort = common::KeptInt64(m.ProbePort, t.ProbePort, to);
  m.IntervalSeconds = common::KeptInt64(m.IntervalSeconds, t.IntervalSeconds, to);
  m.TimeoutSeconds = common::KeptInt64(m.TimeoutSeconds, t.TimeoutSeconds, to);
}

void importLatencyTarget(const base::Context&, const tf::resource::ImportStateRequest& req,
                         tf::resource::ImportStateResponse& resp, std::string_view default_project) {
  importProjectAndInteger(req, resp, default_project, "Import DNS latency target");
}

}  // namespace dns
