// The tenancy and catalog data sources under the real OpenTofu CLI against
// the fake platform: each lookup, the platform's order, and a 404 that is
// an error rather than an empty answer.
#include <string>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/e2e/velmora_fixture.h"

namespace e2e {
namespace {

using ::testing::HasSubstr;
using nlohmann::json;

class PlatformLookups : public VelmoraTest {
 protected:
  // The outputs of the last apply, by name.
  json Outputs() {
    RunResult out = ws().Run({"output", "-json"});
    EXPECT_EQ(out.exit_code, 0) << out.Describe();
    return json::parse(out.stdout_text, nullptr, false);
  }
};

TEST_F(PlatformLookups, OrganizationProjectAndQuotas) {
  Configure(R"(
resource "velmora_organization" "o" {
  name        = "lookup-org"
  description = "Looked up"
}

resource "velmora_project" "p" {
  organization_id = velmora_organization.o.id
  name            = "lookup-project"
}

data "velmora_organization" "o" {
  id = velmora_organization.o.id
}

data "velmora_project" "p" {
  id = velmora_project.p.id
}

data "velmora_project_quotas" "q" {
  project_id = velmora_project.p.id
}

output "org" { value = data.velmora_organization.o }
output "project" { value = data.velmora_project.p }
output "quotas" { value = data.velmora_project_quotas.q.quotas }
)");
  ASSERT_TRUE(ApplyAndSettle());
  const json out = Outputs();
  const json org = out["org"]["value"];
  EXPECT_EQ(org["name"], "lookup-org");
  EXPECT_EQ(org["description"], "Looked up");
  EXPECT_EQ(org["state"], "active");
  EXPECT_THAT(org["created_at"].get<std::string>(), ::testing::EndsWith("Z"));
  EXPECT_EQ(org["created_at"].get<std::string>().find('.'), std::string::npos) << "whole seconds";
  const json project = out["project"]["value"];
  EXPECT_EQ(project["organization_id"], org["id"]);
  EXPECT_EQ(project["tags"], json::object()) << "no tags: an empty map";
  EXPECT_TRUE(project["description"].is_null());
  const json quotas = out["quotas"]["value"];
  ASSERT_TRUE(quotas.is_array());
  ASSERT_EQ(quotas.size(), 4u);
  EXPECT_EQ(quotas[0]["dimension"], "compute.instances.count");
  EXPECT_EQ(quotas[0]["source"], "builtin");
  EXPECT_TRUE(quotas[0]["usage"].is_null());
}

TEST_F(PlatformLookups, QuotasReportUsageAndOverrides) {
  ASSERT_TRUE(fake().PutObject("/v1/projects/p-usage", {{"id", "p-usage"}, {"name", "usage"}}));
  auto usage = fake().Control("PUT", "platform/usage",
                              {{"projectId", "p-usage"}, {"dimension", "compute.vcpus"}, {"usage", 6}});
  ASSERT_TRUE(usage && usage->status == 200);
  Configure(R"(
resource "velmora_quota_override" "vcpus" {
  project_id = "p-usage"
  dimension  = "compute.vcpus"
  limit      = 8
}

data "velmora_project_quotas" "q" {
  project_id = "p-usage"
  depends_on = [velmora_quota_override.vcpus]
}

output "vcpus" {
  value = [for q in data.velmora_project_quotas.q.quotas : q if q.dimension == "compute.vcpus"][0]
}
)");
  ASSERT_TRUE(ApplyAndSettle());
  const json vcpus = Outputs()["vcpus"]["value"];
  EXPECT_EQ(vcpus["limit"], 8);
  EXPECT_EQ(vcpus["source"], "override");
  EXPECT_EQ(vcpus["usage"], 6);
}

TEST_F(PlatformLookups, RegionsAndZonesInThePlatformsOrder) {
  Configure(R"(
data "velmora_regions" "all" {}

data "velmora_availability_zones" "one" {
  region = "region-1"
}

data "velmora_availability_zones" "none" {
  region = "region-3"
}

output "regions" { value = data.velmora_regions.all.items }
output "zones" { value = data.velmora_availability_zones.one.items }
output "none" { value = data.velmora_availability_zones.none.items }
)");
  ASSERT_TRUE(ApplyAndSettle());
  const json out = Outputs();
  ASSERT_TRUE(out.contains("regions") && out.contains("zones")) << out.dump();
  EXPECT_EQ(out["regions"]["value"], json::parse(R"([
      {"display_name":"Region One","name":"region-1","state":"active"},
      {"display_name":"Region Three","name":"region-3","state":"active"},
      {"display_name":"Region Two","name":"region-2","state":"draining"}])"));
  const json zones = out["zones"]["value"];
  ASSERT_EQ(zones.size(), 3u);
  EXPECT_EQ(zones[0]["name"], "region-1b");
  EXPECT_EQ(zones[1]["name"], "region-1a");
  EXPECT_EQ(zones[2]["state"], "unavailable") << "every state is listed";
  EXPECT_EQ(zones[0]["region"], "region-1");
  const json none = State("data.velmora_availability_zones.none");
  EXPECT_EQ(none["region"], "region-3");
  EXPECT_TRUE(none.contains("items") && none["items"].is_null()) << "a region without zones lists null: " << none.dump();
}

TEST_F(PlatformLookups, UnknownObjectsAndFailedListsAreErrors) {
  struct Case {
    const char* hcl;
    const char* summary;
    const char* detail;
  };
  const Case cases[] = {
      {R"(data "velmora_organization" "x" { id = "o-nosuch" })", "Error: Read organization", "http 404: "},
      {R"(data "velmora_project" "x" { id = "p-nosuch" })", "Error: Read project", "http 404: "},
      {R"(data "velmora_project_quotas" "x" { project_id = "p-nosuch" })", "Error: Read project quotas",
       "http 404: "},
      {R"(data "velmora_availability_zones" "x" { region = "region-9" })", "Error: Read availability zones",
       "http 404: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.summary);
    Configure(c.hcl);
    ASSERT_TRUE(Init());
    ASSERT_TRUE(ws().Expect({"plan", "-input=false", "-no-color"}, 1));
    EXPECT_THAT(LastOutput(), HasSubstr(c.summary));
    EXPECT_THAT(LastOutput(), HasSubstr(c.detail));
    EXPECT_THAT(LastOutput(), HasSubstr("NOT_FOUND"));
  }
  // The regions list declares no error answer: any other status is shown.
  ASSERT_TRUE(fake().AddFault({{"action", "status"}, {"method", "GET"}, {"pathPrefix", "/v1/regions"}, {"status", 403},
                               {"times", -1}}));
  Configure(R"(data "velmora_regions" "all" {})");
  ASSERT_TRUE(ws().Expect({"plan", "-input=false", "-no-color"}, 1));
  EXPECT_THAT(LastOutput(), HasSubstr("Error: Read regions"));
  EXPECT_THAT(LastOutput(), HasSubstr("http 403: "));
}

}  // namespace
}  // namespace e2e
