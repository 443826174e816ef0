// velmora_dns_health_check and velmora_dns_latency_target under the real
// CLI against the fake platform.
#include <gtest/gtest.h>

#include <string>

#include <fmt/format.h>

#include "tests/e2e/velmora_fixture.h"

namespace e2e {
namespace {

// The protocol is left to `extra`, so each caller has to give one; path, timeout_seconds and
// region stay unset unless `extra` names them.
std::string HealthCheck(std::string_view extra) {
  return fmt::format(R"(resource "velmora_dns_health_check" "web" {{
  name    = "web"
  address = "10.0.0.5"
  port    = 80
{}
}}
)",
                     extra);
}

std::string LatencyTarget(std::string_view extra) {
  return fmt::format(R"(resource "velmora_dns_latency_target" "edge" {{
  name    = "edge"
  address = "198.51.100.1"
{}
}}
)",
                     extra);
}

class DNSProbesE2E : public VelmoraTest {};

TEST_F(DNSProbesE2E, AHealthCheckWithTheLargestIdChangesInPlaceAndByReplacement) {
  // INT64_MAX is 9223372036854775807, which a double cannot hold: it would round to
  // 9223372036854775808. An id that passes through floating point anywhere on its way to the state
  // or into a request path would show up as a mismatch.
  auto set = fake().Control("POST", "dns/settings", {{"nextId", INT64_MAX}});
  ASSERT_TRUE(set && set->status == 200);
  Configure(HealthCheck(R"(  protocol        = "http"
  expected_status = 0)"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  auto created = State("velmora_dns_health_check.web");
  EXPECT_EQ(created["id"], INT64_MAX);
  // 0 is a configured value here and must not be taken for an unset one. The path and the timeout
  // below are not configured and come back as defaults.
  EXPECT_EQ(created["expected_status"], 0);
  EXPECT_EQ(created["path"], "/");
  EXPECT_EQ(created["timeout_seconds"], 5);
  const std::string path = fmt::format("/v1/projects/{}/dns/health-checks/{}", kProject, INT64_MAX);

  Configure(HealthCheck(R"(  protocol        = "tcp"
  expected_status = 0)"));
  ASSERT_TRUE(Plan(kPlanHasChanges)) << LastOutput();
  EXPECT_NE(LastOutput().find("updated in-place"), std::string::npos) << LastOutput();
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  // The same id after the apply shows that the check was updated and not replaced.
  EXPECT_EQ(State("velmora_dns_health_check.web")["id"], INT64_MAX);
  auto stored = fake().Object(path);
  ASSERT_TRUE(stored && stored->has_value());
  // The first dereference takes the fake's answer, the second the object in it, hence the
  // assertion on both above.
  EXPECT_EQ((**stored)["protocol"], "tcp");

  ASSERT_TRUE(StateRemove("velmora_dns_health_check.web")) << LastOutput();
  // The import id is the bare number, without a project; the latency target below is imported as
  // <project>/<id>.
  ASSERT_TRUE(Import("velmora_dns_health_check.web", fmt::format("{}", INT64_MAX))) << LastOutput();
  ASSERT_TRUE(Plan(kPlanNoChanges)) << LastOutput();

  // A known id for the replacement, set before the apply that creates it; the removal further down
  // builds its path from 77.
  ASSERT_TRUE(fake().Control("POST", "dns/settings", {{"nextId", 77}}));
  Configure(HealthCheck(R"(  protocol        = "tcp"
  expected_status = 0
  region          = "region-2")"));
  ASSERT_TRUE(Plan(kPlanHasChanges)) << LastOutput();
  EXPECT_NE(LastOutput().find("must be replaced"), std::string::npos) << LastOutput();
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  EXPECT_EQ(State("velmora_dns_health_check.web")["id"], 77);

  // Removed on the platform only, so the state still has the check and the next plan has to notice
  // the loss.
  ASSERT_TRUE(fake().RemoveObject(fmt::format("/v1/projects/{}/dns/health-checks/77", kProject)));
  ASSERT_TRUE(Plan(kPlanHasChanges)) << LastOutput();
  EXPECT_NE(LastOutput().find("will be created"), std::string::npos) << LastOutput();
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  ASSERT_TRUE(Destroy()) << LastOutput();
}

TEST_F(DNSProbesE2E, SettingsClearedOnThePlatformArePlannedBackAndRestored) {
  Configure(HealthCheck(R"(  protocol = "http")"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  const auto id = State("velmora_dns_health_check.web")["id"].get<std::int64_t>();
  const std::string path = fmt::format("/v1/projects/{}/dns/health-checks/{}", kProject, id);
  auto stored = fake().Object(path);
  ASSERT_TRUE(stored && stored->has_value());
  // A copy of the stored object with just two keys erased, so the rest of the check stays as the
  // platform had it. The keys are the platform's spelling, timeoutSeconds for timeout_seconds.
  nlohmann::json cleared = **stored;
  cleared.erase("path");
  cleared.erase("timeoutSeconds");
  ASSERT_TRUE(fake().PutObject(path, cleared));

  ASSERT_TRUE(Plan(kPlanHasChanges)) << LastOutput();
  // Neither setting is in the configuration, so the plan has to hold the platform to the defaults;
  // otherwise the cleared values would be accepted as they are.
  EXPECT_NE(LastOutput().find("timeout_seconds"), std::string::npos) << LastOutput();
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  auto restored = fake().Object(path);
  ASSERT_TRUE(restored && restored->has_value());
  EXPECT_EQ((**restored)["path"], "/");
  EXPECT_EQ((**restored)["timeoutSeconds"], 5);
}

TEST_F(DNSProbesE2E, ALatencyTargetChangesPortAndAlphaInPlace) {
  Configure(LatencyTarget(R"(  probe_protocol = "icmp")"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  auto created = State("velmora_dns_latency_target.edge");
  EXPECT_EQ(created["ewma_alpha"], 0.3);
  // An unset port stays null and does not turn into 0.
  EXPECT_TRUE(created["probe_port"].is_null());
  const std::int64_t id = created["id"];

  Configure(LatencyTarget(R"(  probe_protocol = "tcp"
  probe_port     = 443
  ewma_alpha     = 0.1)"));
  ASSERT_TRUE(Plan(kPlanHasChanges)) << LastOutput();
  EXPECT_NE(LastOutput().find("updated in-place"), std::string::npos) << LastOutput();
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  auto updated = State("velmora_dns_latency_target.edge");
  EXPECT_EQ(updated["id"], id);
  EXPECT_EQ(updated["probe_port"], 443);
  // The comparison is exact, so alpha has to stay a double throughout: 0.1 stored as a float would
  // come back as about 0.1000000015.
  EXPECT_EQ(updated["ewma_alpha"], 0.1);

  ASSERT_TRUE(StateRemove("velmora_dns_latency_target.edge")) << LastOutput();
  ASSERT_TRUE(Import("velmora_dns_latency_target.edge", fmt::format("{}/{}", kProject, id))) << LastOutput();
  ASSERT_TRUE(Plan(kPlanNoChanges)) << LastOutput();

  Configure(LatencyTarget(R"(  probe_protocol = "tcp"
  probe_port     = 443
  ewma_alpha     = 0.1
  region         = "region-2")"));
  ASSERT_TRUE(Plan(kPlanHasChanges)) << LastOutput();
  EXPECT_NE(LastOutput().find("must be replaced"), std::string::npos) << LastOutput();
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  EXPECT_NE(State("velmora_dns_latency_target.edge")["id"], id);
  ASSERT_TRUE(Destroy()) << LastOutput();
  // `id` belongs to the first target, the one the region change replaced, so this checks that the
  // replacement deleted the old object.
  auto gone = fake().Object(fmt::format("/v1/projects/{}/dns/latency-targets/{}", kProject, id));
  ASSERT_TRUE(gone);
  EXPECT_FALSE(gone->has_value());
}

TEST_F(DNSProbesE2E, ProtocolsOutsideTheListAreRefusedBeforeAnyCall) {
  Configure(HealthCheck(R"(  protocol = "icmp")"));
  // This holds for any other exit code too; the attribute's name in the output ties the failure to
  // the protocol.
  EXPECT_FALSE(Plan(kPlanHasChanges));
  EXPECT_NE(LastOutput().find("protocol"), std::string::npos) << LastOutput();
  Configure(LatencyTarget(R"(  probe_protocol = "udp")"));
  EXPECT_FALSE(Plan(kPlanHasChanges));
  EXPECT_NE(LastOutput().find("probe_protocol"), std::string::npos) << LastOutput();
  // Nothing is applied in this test, so the log needs no clearing and has to be empty as a whole.
  auto sent = fake().Requests();
  ASSERT_TRUE(sent);
  EXPECT_TRUE(sent->empty());
}

}  // namespace
}  // namespace e2e
