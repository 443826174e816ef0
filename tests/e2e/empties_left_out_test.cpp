// Values the platform leaves out of its answers, under the real CLI: a
// configured "", {}, [] or false that a terse answer leaves out, and the
// settings a DNS probe's protocol does not use, which the platform keeps
// none of. Every plan after an apply, a refresh and an import must settle.
//
// The fake answers tersely (its terse switch: the optional members that are
// empty, false or zero left out of every answer, a create's and an
// update's too), and each scenario also takes the members out of the
// stored object, as a platform that keeps none of them holds it (what does
// not apply to a probe's protocol is not empty, so only that shows it).
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "tests/e2e/velmora_fixture.h"

namespace e2e {
namespace {

class EmptiesE2E : public VelmoraTest {
 protected:
  // The path of the stored object that the state of `address` names by its
  // id (or, for an object kept by name, its name).
  std::string StoredPath(std::string_view address) {
    const nlohmann::json state = State(address);
    const std::string id = state["id"].is_string() ? state["id"].get<std::string>() : state["id"].dump();
    const std::string name = state.value("name", "");
    auto objects = fake().Control("GET", "objects");
    EXPECT_TRUE(objects && objects->status == 200);
    if (!objects || objects->status != 200) return "";
    for (const auto& [path, object] : objects->body["objects"].items()) {
      if (!object.is_object()) continue;
      if (path.ends_with("/" + id) || (object.value("id", "") == id && path.ends_with("/" + name))) return path;
    }
    ADD_FAILURE() << "no stored object of " << address << " with id " << id;
    return "";
  }

  // Takes `members` out of the object `address` stands for, as an answer
  // that leaves them out.
  testing::AssertionResult LeaveOut(std::string_view address, const std::vector<std::string>& members) {
    const std::string path = StoredPath(address);
    if (path.empty()) return testing::AssertionFailure() << "no object of " << address;
    auto stored = fake().Object(path);
    if (!stored || !stored->has_value()) return testing::AssertionFailure() << "no object at " << path;
    nlohmann::json object = **stored;
    for (const auto& m : members) object.erase(m);
    if (!fake().PutObject(path, object)) return testing::AssertionFailure() << "cannot store " << path;
    return testing::AssertionSuccess();
  }
};

// One type's attributes set to their empty values, and the answer's
// members that stand for them.
struct EmptiesCase {
  const char* name;
  const char* address;
  const char* hcl;
  std::vector<std::string> left_out;
};

void PrintTo(const EmptiesCase& c, std::ostream* os) { *os << c.name; }

const EmptiesCase kEmptiesCases[] = {
    {"InstanceType", "velmora_instance_type.t", R"(resource "velmora_instance_type" "t" {
  name                = "c2.empties"
  vcpus               = 4
  memory_bytes        = 8589934592
  architecture        = "amd64"
  hypervisor_driver   = "libvirt-kvm"
  description         = ""
  display_name        = ""
  network_performance = ""
  tags                = {}
}
)",
     {"description", "displayName", "networkPerformance", "tags"}},
    {"KeyPair", "velmora_key_pair.k", R"(resource "velmora_key_pair" "k" {
  name         = "deploy"
  public_key   = "ssh-ed25519 AAAAC3NzaC1lZDI1NTE5AAAAID676I50z+1DsGLR0FwSJDQR8bpiQy8qkfkQzi6uZkIj deploy@example.com"
  display_name = ""
  tags         = {}
}
)",
     {"displayName", "tags"}},
    {"Instance", "velmora_instance.i", R"(resource "velmora_instance" "i" {
  name                 = "web-1"
  image_id             = "img-ubuntu-24-04-amd64"
  instance_type        = "m1.small"
  placement_group_name = ""
  agent_enabled        = false
}
)",
     {"placementGroupName", "agentEnabled"}},
    {"MetricAlarm", "velmora_alarm.a", R"(resource "velmora_alarm" "a" {
  name                 = "cpu-high"
  period_seconds       = 60
  evaluation_periods   = 3
  datapoints_to_alarm  = 2
  metric_namespace     = "compute"
  metric_name          = "cpu_percent"
  statistic            = "Average"
  comparison_operator  = "GreaterThanThreshold"
  threshold            = 0
  expression           = ""
  composite_expression = ""
}
)",
     {"expression", "compositeExpression", "threshold"}},
    {"ExpressionAlarm", "velmora_alarm.a", R"(resource "velmora_alarm" "a" {
  name                = "cpu-raw"
  period_seconds      = 60
  evaluation_periods  = 3
  datapoints_to_alarm = 2
  expression          = "avg(cpu_percent) > 80"
  metric_namespace    = ""
  metric_name         = ""
}
)",
     {"metricNamespace", "metricName"}},
    {"HealthCheck", "velmora_dns_health_check.h", R"(resource "velmora_dns_health_check" "h" {
  name     = "web"
  address  = "10.0.0.5"
  port     = 80
  protocol = "http"
  path     = ""
  region   = ""
}
)",
     {"path", "region"}},
    {"LatencyTarget", "velmora_dns_latency_target.l", R"(resource "velmora_dns_latency_target" "l" {
  name           = "edge"
  address        = "198.51.100.1"
  probe_protocol = "http"
  probe_port     = 80
  probe_path     = ""
  region         = ""
}
)",
     {"probePath", "region"}},
    {"Zone", "velmora_dns_zone.z", R"(resource "velmora_dns_zone" "z" {
  name   = "empties.example.com"
  region = ""
}
)",
     {"region"}},
};

class EmptiesLeftOut : public EmptiesE2E, public ::testing::WithParamInterface<EmptiesCase> {};

TEST_P(EmptiesLeftOut, AConfiguredEmptyValueTheAnswerLeavesOutSettles) {
  const EmptiesCase& c = GetParam();
  ASSERT_TRUE(fake().SetTerse(true));
  Configure(c.hcl);
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  ASSERT_TRUE(LeaveOut(c.address, c.left_out));
  // The refresh reads the object without them: nothing to change, and an
  // apply calls nothing that changes it.
  ASSERT_TRUE(Plan(kPlanNoChanges)) << LastOutput();
  ASSERT_TRUE(fake().ClearRequests());
  ASSERT_TRUE(Apply()) << LastOutput();
  auto requests = fake().Requests();
  ASSERT_TRUE(requests);
  for (const auto& r : *requests) EXPECT_EQ(r["method"], "GET") << RequestLine(r);
  ASSERT_TRUE(Plan(kPlanNoChanges)) << LastOutput();
  ASSERT_TRUE(Destroy()) << LastOutput();
}

INSTANTIATE_TEST_SUITE_P(Types, EmptiesLeftOut, ::testing::ValuesIn(kEmptiesCases),
                         [](const auto& p) { return std::string(p.param.name); });

// The settings a probe's protocol does not use: an icmp target keeps no
// path and no port, a tcp check no path and no expected status. The
// platform leaves them out; the plan keeps the schema's defaults, after an
// apply, a refresh and an import alike.
TEST_F(EmptiesE2E, AnIcmpTargetsDefaultPathSettlesAfterARefreshAndAnImport) {
  ASSERT_TRUE(fake().SetTerse(true));
  Configure(R"(resource "velmora_dns_latency_target" "example" {
  name           = "edge-eu"
  address        = "198.51.100.1"
  probe_protocol = "icmp"
}
)");
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  ASSERT_TRUE(LeaveOut("velmora_dns_latency_target.example", {"probePath", "probePort"}));
  ASSERT_TRUE(Plan(kPlanNoChanges)) << LastOutput();
  EXPECT_EQ(State("velmora_dns_latency_target.example")["probe_path"], "/");

  const auto id = State("velmora_dns_latency_target.example")["id"].get<std::int64_t>();
  ASSERT_TRUE(StateRemove("velmora_dns_latency_target.example")) << LastOutput();
  ASSERT_TRUE(Import("velmora_dns_latency_target.example", fmt::format("{}/{}", kProject, id))) << LastOutput();
  ASSERT_TRUE(Plan(kPlanNoChanges)) << LastOutput();
  EXPECT_EQ(State("velmora_dns_latency_target.example")["probe_path"], "/");
  EXPECT_TRUE(State("velmora_dns_latency_target.example")["probe_port"].is_null());

  // A tcp probe has a port but no path.
  Configure(R"(resource "velmora_dns_latency_target" "example" {
  name           = "edge-eu"
  address        = "198.51.100.1"
  probe_protocol = "tcp"
  probe_port     = 443
}
)");
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  ASSERT_TRUE(LeaveOut("velmora_dns_latency_target.example", {"probePath"}));
  ASSERT_TRUE(Plan(kPlanNoChanges)) << LastOutput();
  ASSERT_TRUE(Destroy()) << LastOutput();
}

TEST_F(EmptiesE2E, AHealthCheckTurnedTcpSettlesWithoutItsPathAndExpectedStatus) {
  ASSERT_TRUE(fake().SetTerse(true));
  Configure(R"(resource "velmora_dns_health_check" "web" {
  name     = "web"
  address  = "10.0.0.5"
  port     = 80
  protocol = "http"
  path     = "/healthz"
}
)");
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  Configure(R"(resource "velmora_dns_health_check" "web" {
  name     = "web"
  address  = "10.0.0.5"
  port     = 5432
  protocol = "tcp"
}
)");
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  ASSERT_TRUE(LeaveOut("velmora_dns_health_check.web", {"path", "expectedStatus"}));
  ASSERT_TRUE(Plan(kPlanNoChanges)) << LastOutput();
  auto state = State("velmora_dns_health_check.web");
  EXPECT_EQ(state["path"], "/");
  EXPECT_EQ(state["expected_status"], 200);

  const auto id = state["id"].get<std::int64_t>();
  ASSERT_TRUE(StateRemove("velmora_dns_health_check.web")) << LastOutput();
  ASSERT_TRUE(Import("velmora_dns_health_check.web", fmt::format("{}/{}", kProject, id))) << LastOutput();
  ASSERT_TRUE(Plan(kPlanNoChanges)) << LastOutput();

  // An http check that lost its path on the platform is planned back.
  Configure(R"(resource "velmora_dns_health_check" "web" {
  name     = "web"
  address  = "10.0.0.5"
  port     = 80
  protocol = "http"
  path     = "/healthz"
}
)");
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  ASSERT_TRUE(LeaveOut("velmora_dns_health_check.web", {"path"}));
  ASSERT_TRUE(Plan(kPlanHasChanges)) << LastOutput();
  EXPECT_NE(LastOutput().find("/healthz"), std::string::npos) << LastOutput();
  ASSERT_TRUE(Destroy()) << LastOutput();
}

}  // namespace
}  // namespace e2e
