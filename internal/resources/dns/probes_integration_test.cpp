// The health check and the latency target against the fake platform over
// loopback HTTP: integer ids up to the largest int64, bodies, in-place
// updates, deletes answered otherwise and imports.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codegen/generated/resource_dns_health_check_resource.h"
#include "codegen/generated/resource_dns_latency_target_resource.h"
#include "internal/resources/dns/probes.h"
#include "internal/resources/dns/test_support.h"

namespace dns {
namespace {

namespace types = tf::types;
using testing::Json;
using types::BoolValue;
using types::Float64Value;
using types::Int64Value;
using types::StringValue;

// Builds the two resources on the fixture's client and clock, so that requests made through a
// Subject can be looked up afterwards with Sent and the stored records with fake_.Get.
class ProbesOverHTTP : public testing::DNSOverHTTP {
 protected:
  // Passing false picks the client without a default project, which the import cases need.
  Subject checks(bool default_project = true) {
    return Make(resource_dns_health_check::NewResourceForTest(default_project ? client_ : no_project_client_, clock_));
  }
  Subject targets() { return Make(resource_dns_latency_target::NewResourceForTest(client_, clock_)); }
  // A complete http check, except that `region` is left as NewPlan gives it; the tests rely on
  // that to see it omitted from the bodies and null in the state.
  DnsHealthCheckModel Check(const Subject& s) {
    DnsHealthCheckModel m = s.NewPlan<DnsHealthCheckModel>();
    m.Name = StringValue::Known("web");
    m.Address = StringValue::Known("10.0.0.5");
    m.Port = Int64Value::Known(80);
    m.Protocol = StringValue::Known("http");
    m.Enabled = BoolValue::Known(true);
    // Zero on purpose: it shows that a known 0 is sent and stored, and not taken for an unset
    // value.
    m.ExpectedStatus = Int64Value::Known(0);
    m.FailureThreshold = Int64Value::Known(3);
    m.SuccessThreshold = Int64Value::Known(2);
    m.IntervalSeconds = Int64Value::Known(30);
    m.TimeoutSeconds = Int64Value::Known(5);
    m.Path = StringValue::Known("/");
    return m;
  }
};

// Follows one check through create, update, read, several delete answers and a read after it is
// gone.
TEST_F(ProbesOverHTTP, AHealthCheckWithTheLargestIdLivesAndChangesInPlace) {
  // Makes the next id 9223372036854775807. A double has 53 bits of precision and cannot hold it,
  // so any detour of the id through floating point would show in the state or in the path.
  Control("dns/settings", {{"nextId", INT64_MAX}});
  Subject s = checks();
  auto resp = s.Create(Check(s));
  DnsHealthCheckModel got = Stored<DnsHealthCheckModel>(resp);
  // No unknown may remain after a create. Null is allowed, as `region` shows two lines on.
  EXPECT_TRUE(resp.state.Raw().IsWhollyKnown());
  EXPECT_EQ(got.Id, Int64Value::Known(INT64_MAX));
  EXPECT_TRUE(got.Region.IsNull());
  EXPECT_EQ(got.ExpectedStatus, Int64Value::Known(0));
  auto posts = Sent("POST", "/dns/health-checks");
  ASSERT_EQ(posts.size(), 1u);
  // The whole body is compared, so an extra key, such as a null `region`, fails as surely as a
  // missing one.
  EXPECT_EQ(*posts[0].JsonBody(), Json({{"name", "web"},
                                        {"address", "10.0.0.5"},
                                        {"port", 80},
                                        {"protocol", "http"},
                                        {"path", "/"},
                                        {"enabled", true},
                                        {"expectedStatus", 0},
                                        {"failureThreshold", 3},
                                        {"successThreshold", 2},
                                        {"intervalSeconds", 30},
                                        {"timeoutSeconds", 5}}));
  const std::string path = "/v1/projects/p-one/dns/health-checks/9223372036854775807";
  EXPECT_TRUE(fake_.Get(path));

  // Starts from the stored model, so the id and the other settings carry over and only protocol
  // and port change.
  DnsHealthCheckModel next = got;
  next.Protocol = StringValue::Known("tcp");
  next.Port = Int64Value::Known(5432);
  auto updated = s.Update(got, next);
  ASSERT_FALSE(updated.diagnostics.HasError()) << updated.diagnostics[0].detail;
  auto patch = Sent("PATCH", path);
  ASSERT_EQ(patch.size(), 1u);
  EXPECT_EQ(patch[0].JsonBody()->at("protocol"), "tcp");
  EXPECT_FALSE(patch[0].JsonBody()->contains("region"));
  EXPECT_EQ(fake_.Get(path)->at("port"), 5432);

  auto read = s.Read(next);
  ASSERT_FALSE(read.diagnostics.HasError());
  DnsHealthCheckModel again;
  ASSERT_FALSE(read.state.Get(again).HasError());
  EXPECT_EQ(again.Protocol, StringValue::Known("tcp"));
  EXPECT_EQ(again.Id, Int64Value::Known(INT64_MAX));

  // Each fault answers one DELETE in place of the fake, so the check still exists for the next
  // turn. 200 and 202 count as deleted; 409 must surface with the status and body in its detail.
  for (int status : {200, 202, 409}) {
    SCOPED_TRACE(status);
    fake_.AddFault({.method = "DELETE", .path_prefix = path, .times = 1, .status = status, .body = "{}"});
    auto deleted = s.Delete(again);
    ASSERT_EQ(deleted.diagnostics.HasError(), status == 409);
    if (status == 409) {
      EXPECT_EQ(deleted.diagnostics[0].summary, "Delete DNS health check");
      EXPECT_EQ(deleted.diagnostics[0].detail, "http 409: {}");
    }
  }
  // With the faults used up, the first call really deletes the check and the second finds nothing;
  // a missing check is a successful delete.
  EXPECT_FALSE(s.Delete(again).diagnostics.HasError());  // 204
  EXPECT_FALSE(s.Delete(again).diagnostics.HasError());  // 404
  // Reading a check that no longer exists yields a null state and not an error.
  EXPECT_TRUE(s.Read(again).state.Raw().IsNull());
}

TEST_F(ProbesOverHTTP, ALatencyTargetKeepsItsConfiguredAlpha) {
  Subject s = targets();
  DnsLatencyTargetModel m = s.NewPlan<DnsLatencyTargetModel>();
  m.Name = StringValue::Known("edge");
  m.Address = StringValue::Known("198.51.100.1");
  m.ProbeProtocol = StringValue::Known("icmp");
  m.Enabled = BoolValue::Known(true);
  auto alpha = tf::tftypes::Number::Parse("0.1");
  ASSERT_TRUE(alpha);
  // KnownNumber holds the parsed decimal itself, and the later comparison is on that number, so
  // the state must keep exactly what was planned.
  m.EwmaAlpha = Float64Value::KnownNumber(*alpha);
  m.IntervalSeconds = Int64Value::Known(30);
  m.TimeoutSeconds = Int64Value::Known(2);
  m.ProbePath = StringValue::Known("/");
  auto resp = s.Create(m);
  DnsLatencyTargetModel got = Stored<DnsLatencyTargetModel>(resp);
  EXPECT_TRUE(resp.state.Raw().IsWhollyKnown());
  EXPECT_EQ(got.EwmaAlpha.ValueNumber(), *alpha);
  // The port was never set in the plan: it must end as null in the state and be absent from the
  // request.
  EXPECT_TRUE(got.ProbePort.IsNull());
  auto post = Sent("POST", "/dns/latency-targets");
  ASSERT_EQ(post.size(), 1u);
  EXPECT_FALSE(post[0].JsonBody()->contains("probePort"));
  EXPECT_EQ(post[0].JsonBody()->at("ewmaAlpha"), 0.1);

  // Going from icmp to tcp brings in a port. The unchanged id at the end shows that the target was
  // updated and not replaced.
  DnsLatencyTargetModel next = got;
  next.ProbeProtocol = StringValue::Known("tcp");
  next.ProbePort = Int64Value::Known(443);
  next.EwmaAlpha = Float64Value::Known(0.5);
  auto updated = s.Update(got, next);
  ASSERT_FALSE(updated.diagnostics.HasError()) << updated.diagnostics[0].detail;
  DnsLatencyTargetModel after;
  ASSERT_FALSE(updated.state.Get(after).HasError());
  EXPECT_EQ(after.ProbePort, Int64Value::Known(443));
  EXPECT_EQ(after.EwmaAlpha, Float64Value::Known(0.5));
  EXPECT_EQ(after.Id, got.Id);
}

// Runs the same identifiers through both resources, with and without a default project.
TEST_F(ProbesOverHTTP, ImportTakesAProjectAndAnIntegerId) {
  struct Case {
    std::string id;
    bool default_project;
    std::string project;  // empty: refused with `detail`
    std::string detail;
  };
  const std::string shape = "expected `<project_id>/<id>` with an integer id, got ";
  // "42" alone works only with a default project. 9223372036854775808 is one above the largest
  // int64 and is refused just like "x", whereas a second slash or an empty id is an error of
  // shape, which quotes the identifier.
  const std::vector<Case> cases = {
      {"p-a/9223372036854775807", false, "p-a", ""},
      {"42", true, "p-one", ""},
      {"42", false, "", shape + "\"42\""},
      {"p-a/x", true, "", "id must be an integer"},
      {"p-a/9223372036854775808", true, "", "id must be an integer"},
      {"p-a/4/2", true, "", shape + "\"p-a/4/2\""},
      {"p-a/", true, "", shape + "\"p-a/\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // Both resources must give the same detail; only the noun in the summary differs.
    for (bool latency : {false, true}) {
      Subject s = latency ? Make(resource_dns_latency_target::NewResourceForTest(
                                c.default_project ? client_ : no_project_client_, clock_))
                          : checks(c.default_project);
      auto resp = s.Import(c.id);
      if (c.project.empty()) {
        ASSERT_TRUE(resp.diagnostics.HasError());
        EXPECT_EQ(resp.diagnostics[0].summary, latency ? "Import DNS latency target" : "Import DNS health check");
        EXPECT_EQ(resp.diagnostics[0].detail, c.detail);
        continue;
      }
      ASSERT_FALSE(resp.diagnostics.HasError()) << resp.diagnostics[0].detail;
      EXPECT_EQ(resp.state.Raw().Attribute("project_id"), tf::tftypes::Value::String(c.project));
      // Checks only that an id was set, not its number.
      EXPECT_TRUE(resp.state.Raw().Attribute("id").IsKnown());
    }
  }
}

}  // namespace
}  // namespace dns
