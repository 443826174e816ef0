// The quota settings and the managed services' switches under the real
// OpenTofu CLI against the fake platform: create, changes of the limit in
// place, import in each type's form, a refresh that finds a setting gone,
// the platform's refusals, and what destroy writes back.
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/e2e/velmora_fixture.h"

namespace e2e {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using nlohmann::json;

// "METHOD path body" of every request under `prefix` but GETs.
std::vector<std::string> Writes(FakeServer& fake, std::string_view prefix = "/v1/") {
  auto all = fake.Requests(prefix);
  EXPECT_TRUE(all) << all.error().Text();
  std::vector<std::string> out;
  if (!all) return out;
  for (const auto& r : *all) {
    if (r.value("method", "") == "GET") continue;
    std::string line = r.value("method", "") + " " + r.value("path", "");
    if (!r.value("body", "").empty()) line += " " + json::parse(r.value("body", "")).dump();
    out.push_back(line);
  }
  return out;
}

std::string Settings(int ceiling, int project_default, int allocation, int override_limit, int install_default,
                     bool compute_enforced) {
  return fmt::format(R"(
resource "velmora_organization" "o" {{
  name = "quota-org"
}}

resource "velmora_project" "p" {{
  organization_id = velmora_organization.o.id
  name            = "quota-project"
}}

resource "velmora_organization_quota" "ceiling" {{
  organization_id = velmora_organization.o.id
  dimension       = "compute.vcpus"
  limit           = {}
}}

resource "velmora_organization_quota_default" "per_project" {{
  organization_id = velmora_organization.o.id
  dimension       = "compute.vcpus"
  limit           = {}
}}

resource "velmora_quota_allocation" "web" {{
  organization_id = velmora_organization.o.id
  project_id      = velmora_project.p.id
  dimension       = "compute.vcpus"
  limit           = {}
}}

resource "velmora_quota_override" "vpcs" {{
  project_id = velmora_project.p.id
  dimension  = "network.vpcs.count"
  limit      = {}
}}

resource "velmora_quota_default" "instances" {{
  dimension = "compute.instances.count"
  limit     = {}
}}

resource "velmora_quota_enforcement" "install" {{
  enforced = true
}}

resource "velmora_quota_enforcement" "compute" {{
  service  = "compute"
  enforced = {}
}}
)",
                     ceiling, project_default, allocation, override_limit, install_default, compute_enforced);
}

class PlatformSettings : public VelmoraTest {};

TEST_F(PlatformSettings, QuotaSettingsLifecycle) {
  Configure(Settings(100, 10, 20, 3, 50, false));
  ASSERT_TRUE(ApplyAndSettle());
  const std::string org = State("velmora_organization.o")["id"];
  const std::string project = State("velmora_project.p")["id"];
  EXPECT_EQ(State("velmora_organization_quota.ceiling")["id"], org + "/compute.vcpus");
  EXPECT_EQ(State("velmora_organization_quota.ceiling")["project_id"], "");
  EXPECT_EQ(State("velmora_quota_allocation.web")["id"], org + "/" + project + "/compute.vcpus");
  EXPECT_EQ(State("velmora_quota_override.vpcs")["id"], project + "/network.vpcs.count");
  json def = State("velmora_quota_default.instances");
  EXPECT_EQ(def["builtin_limit"], 20);
  EXPECT_EQ(def["unit"], "count");
  EXPECT_EQ(def["service"], "compute");
  EXPECT_EQ(State("velmora_quota_enforcement.install")["id"], "install");
  EXPECT_EQ(State("velmora_quota_enforcement.compute")["id"], "compute");

  // Every limit and switch changes in place with one PUT each.
  ASSERT_TRUE(fake().ClearRequests());
  Configure(Settings(200, 15, 25, 4, -1, true));
  ASSERT_TRUE(Plan(kPlanHasChanges));
  EXPECT_THAT(LastOutput(), HasSubstr("6 to change, 0 to destroy"));
  ASSERT_TRUE(ApplyAndSettle());
  std::vector<std::string> writes = Writes(fake());
  std::sort(writes.begin(), writes.end());
  EXPECT_THAT(writes, ElementsAre(
                          "PUT /v1/admin/quotas/defaults/compute.instances.count {\"limit\":-1}",
                          "PUT /v1/admin/quotas/enforcement/services/compute {\"enforced\":true}",
                          fmt::format("PUT /v1/admin/quotas/organizations/{}/compute.vcpus {{\"limit\":200}}", org),
                          fmt::format("PUT /v1/admin/quotas/projects/{}/network.vpcs.count {{\"limit\":4}}", project),
                          fmt::format("PUT /v1/organizations/{}/projects/{}/quotas/compute.vcpus {{\"limit\":25}}",
                                      org, project),
                          fmt::format("PUT /v1/organizations/{}/quotas/compute.vcpus/project-default {{\"limit\":15}}",
                                      org)));

  // Each imported in its own form.
  const std::vector<std::pair<std::string, std::string>> imports = {
      {"velmora_organization_quota.ceiling", org + "/compute.vcpus"},
      {"velmora_organization_quota_default.per_project", org + "/compute.vcpus"},
      {"velmora_quota_allocation.web", org + "/" + project + "/compute.vcpus"},
      {"velmora_quota_override.vpcs", project + "/network.vpcs.count"},
      {"velmora_quota_default.instances", "compute.instances.count"},
      {"velmora_quota_enforcement.install", "install"},
      {"velmora_quota_enforcement.compute", "compute"},
  };
  for (const auto& [address, id] : imports) {
    SCOPED_TRACE(address);
    ASSERT_TRUE(StateRemove(address));
    ASSERT_TRUE(Import(address, id));
  }
  ASSERT_TRUE(Plan(kPlanNoChanges));
  EXPECT_TRUE(State("velmora_quota_enforcement.install")["service"].is_null());

  // A setting missing from its list is gone on refresh and planned again.
  ASSERT_TRUE(fake().RemoveObject(fmt::format("/v1/admin/quotas/organizations/{}/compute.vcpus", org)));
  ASSERT_TRUE(fake().RemoveObject(fmt::format("/v1/organizations/{}/projects/{}/quotas/compute.vcpus", org, project)));
  ASSERT_TRUE(fake().RemoveObject(fmt::format("/v1/organizations/{}/quotas/compute.vcpus/project-default", org)));
  ASSERT_TRUE(fake().RemoveObject(fmt::format("/v1/admin/quotas/projects/{}/network.vpcs.count", project)));
  auto enforcement = fake().Object("/v1/admin/quotas/enforcement");
  ASSERT_TRUE(enforcement && enforcement->has_value());
  json setting = **enforcement;
  setting["services"] = json::array();
  ASSERT_TRUE(fake().PutObject("/v1/admin/quotas/enforcement", setting));
  ASSERT_TRUE(Plan(kPlanHasChanges));
  for (const char* address : {"velmora_organization_quota.ceiling", "velmora_quota_allocation.web",
                              "velmora_organization_quota_default.per_project", "velmora_quota_override.vpcs",
                              "velmora_quota_enforcement.compute"}) {
    EXPECT_THAT(LastOutput(), HasSubstr(std::string(address) + " will be created"));
  }
  EXPECT_THAT(LastOutput(), HasSubstr("Plan: 5 to add, 0 to change, 0 to destroy."));
  ASSERT_TRUE(ApplyAndSettle());

  // Destroy: the install default gets its built-in value back, the
  // service's switch is removed, the install-wide switch stays as it is.
  ASSERT_TRUE(fake().ClearRequests());
  ASSERT_TRUE(Destroy());
  writes = Writes(fake(), "/v1/admin/quotas/");
  std::sort(writes.begin(), writes.end());
  EXPECT_THAT(writes, ElementsAre(
                          "DELETE /v1/admin/quotas/enforcement/services/compute",
                          fmt::format("DELETE /v1/admin/quotas/organizations/{}/compute.vcpus", org),
                          fmt::format("DELETE /v1/admin/quotas/projects/{}/network.vpcs.count", project),
                          "PUT /v1/admin/quotas/defaults/compute.instances.count {\"limit\":20}"));
  auto restored = fake().Object("/v1/admin/quotas/defaults/compute.instances.count");
  ASSERT_TRUE(restored && restored->has_value());
  EXPECT_EQ((**restored)["limit"], 20);
}

TEST_F(PlatformSettings, QuotaOverrideTakesTheDefaultProject) {
  ASSERT_TRUE(fake().PutObject("/v1/projects/" + std::string(kProject), {{"id", kProject}, {"name", "e2e"}}));
  Configure(R"(
resource "velmora_quota_override" "o" {
  dimension = "compute.vcpus"
  limit     = 0
}
)");
  ASSERT_TRUE(ApplyAndSettle());
  EXPECT_EQ(State("velmora_quota_override.o")["project_id"], kProject);
  EXPECT_EQ(State("velmora_quota_override.o")["limit"], 0);
  // A negative limit is refused before any call.
  ASSERT_TRUE(fake().ClearRequests());
  Configure(R"(
resource "velmora_quota_override" "o" {
  dimension = "compute.vcpus"
  limit     = -1
}
)");
  ASSERT_TRUE(ws().Expect({"plan", "-input=false", "-no-color"}, 1));
  EXPECT_THAT(LastOutput(), HasSubstr("limit = -1"));
  EXPECT_TRUE(Writes(fake()).empty());
}

TEST_F(PlatformSettings, ServiceEnablementLifecycle) {
  const auto config = [](std::string_view key, bool enabled) {
    return fmt::format(R"(
resource "velmora_service_enablement" "s" {{
  key     = "{}"
  enabled = {}
}}
)",
                       key, enabled);
  };
  // Switched off, then on again in place.
  Configure(config("backup", false));
  ASSERT_TRUE(ApplyAndSettle());
  json st = State("velmora_service_enablement.s");
  EXPECT_EQ(st["id"], "backup");
  EXPECT_EQ(st["enabled"], false);
  EXPECT_EQ(st["reason"], "switched off by the operator");
  Configure(config("backup", true));
  ASSERT_TRUE(Plan(kPlanHasChanges));
  EXPECT_THAT(LastOutput(), HasSubstr("will be updated in-place"));
  ASSERT_TRUE(ApplyAndSettle());
  EXPECT_EQ(State("velmora_service_enablement.s")["reason"], "");

  // Imported by its key.
  ASSERT_TRUE(StateRemove("velmora_service_enablement.s"));
  ASSERT_TRUE(Import("velmora_service_enablement.s", "backup"));
  ASSERT_TRUE(Plan(kPlanNoChanges));

  // A service another enabled service requires is not switched off: the
  // platform's own words reach the user.
  ASSERT_TRUE(StateRemove("velmora_service_enablement.s"));
  Configure(config("s3", false));
  ASSERT_TRUE(Init());
  ASSERT_TRUE(ws().Expect({"apply", "-input=false", "-no-color", "-auto-approve"}, 1));
  EXPECT_THAT(LastOutput(), HasSubstr("Error: Create service enablement"));
  EXPECT_THAT(LastOutput(), HasSubstr("http 409"));
  EXPECT_THAT(LastOutput(), HasSubstr("SERVICE_REQUIRED_BY"));
  EXPECT_THAT(LastOutput(), HasSubstr("s3 is required by db, which is enabled"));
  // Nor one tenants still use.
  auto in_use = fake().Control("PUT", "platform/services-in-use", {{"keys", {"secrets"}}});
  ASSERT_TRUE(in_use && in_use->status == 200);
  Configure(config("secrets", false));
  ASSERT_TRUE(ws().Expect({"apply", "-input=false", "-no-color", "-auto-approve"}, 1));
  EXPECT_THAT(LastOutput(), HasSubstr("SERVICE_IN_USE"));

  // Switched off, then destroyed: switched back on.
  Configure(config("k8s", false));
  ASSERT_TRUE(ApplyAndSettle());
  Configure(config("client-vpn", false));
  ASSERT_TRUE(ApplyAndSettle());
  ASSERT_TRUE(fake().ClearRequests());
  ASSERT_TRUE(Destroy());
  EXPECT_THAT(Writes(fake()), ElementsAre("PATCH /v1/admin/services/client-vpn {\"enabled\":true}"));
  auto service = fake().Object("/v1/admin/services/client-vpn");
  ASSERT_TRUE(service && service->has_value());
  EXPECT_EQ((**service)["enabled"], true);
}

}  // namespace
}  // namespace e2e
