// The probe resources' own steps: the bodies they send and how an answer
// becomes their state (the generated copy, and the area's around it).
#include <gtest/gtest.h>

#include "api/gen/dns.gen.h"
#include "codegen/generated/resource_dns_health_check_api.h"
#include "codegen/generated/resource_dns_latency_target_api.h"
#include "internal/resources/dns/probes.h"

namespace dns {
namespace {

namespace types = tf::types;
using types::BoolValue;
using types::Float64Value;
using types::Int64Value;
using types::StringValue;

// A health check planned from name, address, port and protocol: the
// defaults in, region open.
DnsHealthCheckModel PlannedCheck() {
  // Id is unknown as well as Region, as before a create; the sync test below expects the answer to
  // fill it. The other values are known, so each can be told apart once it reaches a body or a
  // state.
  DnsHealthCheckModel m;
  m.Name = StringValue::Known("web");
  m.Address = StringValue::Known("10.0.0.5");
  m.Port = Int64Value::Known(443);
  m.Protocol = StringValue::Known("https");
  m.Enabled = BoolValue::Known(true);
  m.ExpectedStatus = Int64Value::Known(200);
  m.FailureThreshold = Int64Value::Known(3);
  m.SuccessThreshold = Int64Value::Known(2);
  m.IntervalSeconds = Int64Value::Known(30);
  m.TimeoutSeconds = Int64Value::Known(5);
  m.Path = StringValue::Known("/");
  m.Region = StringValue::Unknown();
  m.ProjectId = StringValue::Known("p-a");
  m.Id = Int64Value::Unknown();
  return m;
}

// The create and update bodies are built from one model that is changed halfway, so what the
// update is expected to hold depends on the assignments before it.
TEST(HealthCheckBodies, TheDefaultsAreSentAndRegionOnlyWhenSet) {
  DnsHealthCheckModel m = PlannedCheck();
  tf::diag::Diagnostics diags;
  gen::CreateHealthCheckRequest create = resource_dns_health_check::CreateBody(m, diags);
  // The whole request is compared, so fields the expected value does not name count too. Region is
  // not named: were the unknown plan value turned into a region, even an empty one, the two would
  // differ.
  EXPECT_EQ(create, (gen::CreateHealthCheckRequest{.Address = "10.0.0.5",
                                                   .Enabled = true,
                                                   .ExpectedStatus = 200,
                                                   .FailureThreshold = 3,
                                                   .IntervalSeconds = 30,
                                                   .Name = "web",
                                                   .Path = "/",
                                                   .Port = 443,
                                                   .Protocol = gen::CreateHealthCheckRequestProtocol("https"),
                                                   .SuccessThreshold = 2,
                                                   .TimeoutSeconds = 5}));
  // Zero and false are known values, not gaps, so the next body has to carry them as they are
  // instead of dropping them or falling back to 200 and true.
  m.ExpectedStatus = Int64Value::Known(0);  // any 2xx: sent
  m.Enabled = BoolValue::Known(false);
  m.Region = StringValue::Known("region-2");
  create = resource_dns_health_check::CreateBody(m, diags);
  EXPECT_EQ(create.ExpectedStatus, 0);
  EXPECT_EQ(create.Enabled, false);
  EXPECT_EQ(create.Region, "region-2");

  // The update has a protocol type of its own, so its conversion from the model's string is
  // checked apart from the create's. The expected status of 0 is the one set above.
  gen::UpdateHealthCheckRequest update = resource_dns_health_check::UpdateBody(m, diags);
  EXPECT_EQ(update.Protocol, gen::UpdateHealthCheckRequestProtocol("https"));
  EXPECT_EQ(update.Port, 443);
  EXPECT_EQ(update.ExpectedStatus, 0);
  EXPECT_EQ(update.Address, "10.0.0.5");
}

// A sparse answer: path, region, timeout, interval, thresholds and expected status are left unset,
// so a test can see what the sync does with absent fields. INT64_MAX as the id shows up a
// conversion through double, which cannot hold that value exactly.
gen::HealthCheck Check() {
  gen::HealthCheck h;
  h.Id = INT64_MAX;
  h.ProjectId = "p-a";
  h.Name = "web";
  h.Address = "10.0.0.5";
  h.Port = 443;
  h.Protocol = gen::HealthCheckProtocol("https");
  h.Enabled = true;
  return h;
}

TEST(SyncHealthCheckState, AbsentFieldsKeepThePlanAfterAWriteAndAreNullAfterARead) {
  tf::diag::Diagnostics diags;
  DnsHealthCheckModel planned = PlannedCheck();
  // After a write, an absent field leaves a known planned value alone, so the timeout stays 5.
  // Region was unknown and the answer has none, so it becomes null: Terraform accepts no unknown
  // value in the state once an apply is done.
  resource_dns_health_check::SyncAnswer(planned, Check(), common::AnswerTo::kWrite, diags);
  EXPECT_EQ(planned.Id, Int64Value::Known(INT64_MAX));
  EXPECT_EQ(planned.TimeoutSeconds, Int64Value::Known(5));  // planned, left out
  EXPECT_EQ(planned.Path, StringValue::Known("/"));
  EXPECT_TRUE(planned.Region.IsNull());

  // The same state refreshed from a platform that no longer holds them.
  DnsHealthCheckModel refreshed = planned;
  // The answer is the same as for the write and the model starts from its result, so the change
  // from 5 to null comes from kRead alone. That is how a setting lost on the platform shows up as
  // drift.
  resource_dns_health_check::SyncAnswer(refreshed, Check(), common::AnswerTo::kRead, diags);
  EXPECT_TRUE(refreshed.TimeoutSeconds.IsNull());
  EXPECT_TRUE(refreshed.Path.IsNull());

  // An import starts from little more than the ids, so there is no held value to fall back on.
  // Path is present but empty in this answer, which has to stay distinct from absent: it gives a
  // known "", while the absent timeout gives null.
  DnsHealthCheckModel imported;
  imported.ProjectId = StringValue::Known("p-a");
  imported.Id = Int64Value::Known(INT64_MAX);
  gen::HealthCheck h = Check();
  h.Path = "";
  resource_dns_health_check::SyncAnswer(imported, h, common::AnswerTo::kRead, diags);
  EXPECT_TRUE(imported.TimeoutSeconds.IsNull());  // not 0
  EXPECT_EQ(imported.Path, StringValue::Known(""));
  EXPECT_EQ(imported.Protocol, StringValue::Known("https"));
  EXPECT_FALSE(diags.HasError());
}

// The port is open here together with the region and the id, since the planned protocol is icmp.
DnsLatencyTargetModel PlannedTarget() {
  DnsLatencyTargetModel m;
  m.Name = StringValue::Known("edge");
  m.Address = StringValue::Known("198.51.100.1");
  m.ProbeProtocol = StringValue::Known("icmp");
  m.Enabled = BoolValue::Known(true);
  m.EwmaAlpha = Float64Value::Known(0.3);
  m.IntervalSeconds = Int64Value::Known(30);
  m.TimeoutSeconds = Int64Value::Known(2);
  m.ProbePath = StringValue::Known("/");
  m.ProbePort = Int64Value::Unknown();
  m.Region = StringValue::Unknown();
  m.ProjectId = StringValue::Known("p-a");
  m.Id = Int64Value::Unknown();
  return m;
}

TEST(LatencyTargetBodies, TheDefaultsAreSentAndOpenInputsLeftOut) {
  DnsLatencyTargetModel m = PlannedTarget();
  tf::diag::Diagnostics diags;
  // ProbePort and Region are missing from the expected request, so the comparison also fails if
  // either unknown is sent as 0 or "".
  EXPECT_EQ(resource_dns_latency_target::CreateBody(m, diags),
            (gen::CreateLatencyTargetRequest{.Address = "198.51.100.1",
                                             .Enabled = true,
                                             .EwmaAlpha = 0.3,
                                             .IntervalSeconds = 30,
                                             .Name = "edge",
                                             .ProbePath = "/",
                                             .ProbeProtocol = gen::CreateLatencyTargetRequestProbeProtocol("icmp"),
                                             .TimeoutSeconds = 2}));
  // Both values must pass through the create and the update unchanged. 0.0 also shows that a zero
  // is not taken for unset, and 1.5 that nothing is clamped to 1.
  for (double alpha : {0.0, 1.5}) {  // only the platform judges the range
    m.EwmaAlpha = Float64Value::Known(alpha);
    EXPECT_EQ(resource_dns_latency_target::CreateBody(m, diags).EwmaAlpha, alpha);
    EXPECT_EQ(resource_dns_latency_target::UpdateBody(m, diags).EwmaAlpha, alpha);
  }
  // The port was open until now; once known, it has to appear in the body along with the changed
  // protocol.
  m.ProbePort = Int64Value::Known(443);
  m.ProbeProtocol = StringValue::Known("tcp");
  gen::UpdateLatencyTargetRequest update = resource_dns_latency_target::UpdateBody(m, diags);
  EXPECT_EQ(update.ProbePort, 443);
  EXPECT_EQ(update.ProbeProtocol, gen::UpdateLatencyTargetRequestProbeProtocol("tcp"));
}

// The answer leaves out the alpha, path, port, interval, timeout and region, the fields whose
// handling differs between a write and a read.
gen::LatencyTarget Target() {
  gen::LatencyTarget t;
  t.Id = 7;
  t.ProjectId = "p-a";
  t.Name = "edge";
  t.Address = "198.51.100.1";
  t.ProbeProtocol = gen::LatencyTargetProbeProtocol("icmp");
  t.Enabled = true;
  return t;
}

TEST(SyncLatencyTargetState, AbsentFieldsKeepThePlanAfterAWriteAndAreNullAfterARead) {
  gen::LatencyTarget t = Target();
  tf::diag::Diagnostics diags;
  DnsLatencyTargetModel planned = PlannedTarget();
  resource_dns_latency_target::SyncAnswer(planned, t, common::AnswerTo::kWrite, diags);
  EXPECT_EQ(planned.EwmaAlpha, Float64Value::Known(0.3));
  EXPECT_TRUE(planned.ProbePort.IsNull());  // open in the plan, none in the answer
  DnsLatencyTargetModel refreshed = planned;
  resource_dns_latency_target::SyncAnswer(refreshed, t, common::AnswerTo::kRead, diags);
  EXPECT_TRUE(refreshed.EwmaAlpha.IsNull());
  EXPECT_TRUE(refreshed.ProbePath.IsNull());

  DnsLatencyTargetModel imported;
  resource_dns_latency_target::SyncAnswer(imported, t, common::AnswerTo::kRead, diags);
  EXPECT_TRUE(imported.EwmaAlpha.IsNull());  // not 0
  // The model holds null from the read before. An answered value replaces it, so a null once
  // stored does not stick.
  t.EwmaAlpha = 0.25;
  resource_dns_latency_target::SyncAnswer(imported, t, common::AnswerTo::kRead, diags);
  EXPECT_EQ(imported.EwmaAlpha, Float64Value::Known(0.25));
  EXPECT_FALSE(diags.HasError());
}

// The settings a probe's protocol does not use are left out of every
// answer: the held value stands, else the schema's default; a protocol
// that uses them reads them as the generated copy does.
TEST(SyncProbeState, SettingsTheProtocolDoesNotUseKeepTheHeldValueElseTheDefault) {
  // These calls go through the area's own sync functions, not the generated SyncAnswer used in the
  // tests above.
  tf::diag::Diagnostics diags;
  gen::HealthCheck tcp = Check();
  tcp.Protocol = gen::HealthCheckProtocol("tcp");
  // The held model still says https while the answer says tcp, and the path is kept all the same:
  // the answer's protocol decides which settings are unused. "/healthz" and 204 differ from the
  // defaults "/" and 200, so a kept value cannot be mistaken for a default.
  DnsHealthCheckModel held = PlannedCheck();
  held.Path = StringValue::Known("/healthz");
  held.ExpectedStatus = Int64Value::Known(204);
  syncHealthCheckState(held, tcp, common::AnswerTo::kRead, diags);
  EXPECT_EQ(held.Path, StringValue::Known("/healthz"));
  EXPECT_EQ(held.ExpectedStatus, Int64Value::Known(204));
  EXPECT_TRUE(held.TimeoutSeconds.IsNull());  // a setting tcp uses: cleared on the platform
  // Nothing is held here, so the two unused settings take the schema's defaults instead of null,
  // and a configuration that relies on those defaults sees no difference after an import.
  DnsHealthCheckModel imported;
  syncHealthCheckState(imported, tcp, common::AnswerTo::kRead, diags);
  EXPECT_EQ(imported.Path, StringValue::Known("/"));
  EXPECT_EQ(imported.ExpectedStatus, Int64Value::Known(200));
  // Keeping applies to absent fields. A path that the answer does hold wins over the held "/",
  // even for tcp.
  tcp.Path = "/answered";
  syncHealthCheckState(imported, tcp, common::AnswerTo::kRead, diags);
  EXPECT_EQ(imported.Path, StringValue::Known("/answered"));
  // An https check that lost its path shows it.
  DnsHealthCheckModel https = PlannedCheck();
  syncHealthCheckState(https, Check(), common::AnswerTo::kRead, diags);
  EXPECT_TRUE(https.Path.IsNull());

  const gen::LatencyTarget icmp = Target();
  DnsLatencyTargetModel target = PlannedTarget();
  // A known port in place of the plan's unknown one makes it visible that icmp, which uses no
  // port, keeps it through a read.
  target.ProbePort = Int64Value::Known(7);
  syncLatencyTargetState(target, icmp, common::AnswerTo::kRead, diags);
  EXPECT_EQ(target.ProbePath, StringValue::Known("/"));
  EXPECT_EQ(target.ProbePort, Int64Value::Known(7));
  // With nothing held, the path falls back to its default "/", while the port ends as null.
  DnsLatencyTargetModel imported_target;
  syncLatencyTargetState(imported_target, icmp, common::AnswerTo::kRead, diags);
  EXPECT_EQ(imported_target.ProbePath, StringValue::Known("/"));
  EXPECT_TRUE(imported_target.ProbePort.IsNull());
  // tcp divides the two settings: the path is unused and keeps "/", the port is used, so its
  // absence turns 443 into null.
  gen::LatencyTarget tcp_target = icmp;
  tcp_target.ProbeProtocol = gen::LatencyTargetProbeProtocol("tcp");
  DnsLatencyTargetModel with_port = PlannedTarget();
  with_port.ProbePort = Int64Value::Known(443);
  syncLatencyTargetState(with_port, tcp_target, common::AnswerTo::kRead, diags);
  EXPECT_EQ(with_port.ProbePath, StringValue::Known("/"));
  EXPECT_TRUE(with_port.ProbePort.IsNull());  // tcp uses its port: cleared on the platform
  gen::LatencyTarget http_target = icmp;
  http_target.ProbeProtocol = gen::LatencyTargetProbeProtocol("http");
  // For http the path is a used setting, so the planned "/" gives way to null, where icmp and tcp
  // kept it.
  DnsLatencyTargetModel http = PlannedTarget();
  syncLatencyTargetState(http, http_target, common::AnswerTo::kRead, diags);
  EXPECT_TRUE(http.ProbePath.IsNull());
  EXPECT_FALSE(diags.HasError());
}

}  // namespace
}  // namespace dns
