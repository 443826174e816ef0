// Organizations and projects under the real OpenTofu CLI against the fake
// platform: create, a plan that finds nothing to do, changes in place and by
// replacement, the owner that no call changes, the default VPC asked for
// later and never taken back, import, an object that vanished, and destroy.
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/e2e/velmora_fixture.h"

namespace e2e {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;
using nlohmann::json;

// The requests of one method under `prefix`.
// The first value of a logged request's header (names in lower case).
std::string Header(const json& request, const std::string& name) {
  const json& values = request["headers"].value(name, json::array());
  return values.empty() ? std::string() : values[0].get<std::string>();
}

class PlatformTenancy : public VelmoraTest {};

// The platform answers regions sorted and an import reads them so: the
// same regions configured in another order are no change to send, for an
// organization and a project alike, nor is it when another input of the
// project changes; other regions are.
TEST_F(PlatformTenancy, ImportedRegionsInAnotherOrderAreNoChange) {
  const auto config = [](std::string_view org_regions, std::string_view project_regions,
                         std::string_view project_extra = "") {
    return fmt::format(R"(
resource "velmora_organization" "o" {{
  name    = "ordered"
  regions = {}
}}

resource "velmora_project" "p" {{
  organization_id = velmora_organization.o.id
  name            = "ordered"
  regions         = {}
{}
}}
)",
                       org_regions, project_regions, project_extra);
  };
  Configure(config(R"(["region-3", "region-1"])", R"(["region-3", "region-2", "region-1"])"));
  ASSERT_TRUE(ApplyAndSettle());
  const std::string org = State("velmora_organization.o")["id"];
  const std::string project = State("velmora_project.p")["id"];
  ASSERT_TRUE(StateRemove("velmora_project.p"));
  ASSERT_TRUE(StateRemove("velmora_organization.o"));
  ASSERT_TRUE(Import("velmora_organization.o", org));
  ASSERT_TRUE(Import("velmora_project.p", project));
  EXPECT_EQ(State("velmora_organization.o")["regions"], json::parse(R"(["region-1","region-3"])"));
  EXPECT_EQ(State("velmora_project.p")["regions"], json::parse(R"(["region-1","region-2","region-3"])"));
  ASSERT_TRUE(Plan(kPlanNoChanges));
  ASSERT_TRUE(fake().ClearRequests());
  ASSERT_TRUE(ApplyAndSettle());
  EXPECT_TRUE(Calls("PATCH", "/v1/").empty());

  // An update sends only what changed: the display name, not the regions
  // in the configured order (the tags go whole, as every update's do).
  Configure(config(R"(["region-3", "region-1"])", R"(["region-3", "region-2", "region-1"])",
                   "  display_name = \"Ordered\"\n  tags = { team = \"core\" }"));
  ASSERT_TRUE(ApplyAndSettle());
  ASSERT_TRUE(fake().ClearRequests());
  Configure(config(R"(["region-3", "region-1"])", R"(["region-3", "region-2", "region-1"])",
                   "  display_name = \"Ordered again\"\n  tags = { team = \"core\" }"));
  ASSERT_TRUE(ApplyAndSettle());
  std::vector<json> changed = Calls("PATCH", "/v1/projects/" + project);
  ASSERT_EQ(changed.size(), 1u);
  EXPECT_EQ(Body(changed[0]), json::parse(R"({"displayName":"Ordered again","tags":{"team":"core"}})"));
  ASSERT_TRUE(fake().ClearRequests());

  Configure(config(R"(["region-3", "region-2"])", R"(["region-3", "region-1"])"));
  ASSERT_TRUE(ApplyAndSettle());
  std::vector<json> patches = Calls("PATCH", "/v1/organizations/" + org);
  ASSERT_EQ(patches.size(), 1u);
  EXPECT_EQ(Body(patches[0])["regions"], json::parse(R"(["region-3","region-2"])"));
  patches = Calls("PATCH", "/v1/projects/" + project);
  ASSERT_EQ(patches.size(), 1u);
  EXPECT_EQ(Body(patches[0])["regions"], json::parse(R"(["region-3","region-1"])"));
  EXPECT_EQ(State("velmora_project.p")["regions"], json::parse(R"(["region-3","region-1"])"));
  ASSERT_TRUE(Destroy());
}

TEST_F(PlatformTenancy, OrganizationLifecycle) {
  const auto config = [](std::string_view name, std::string_view body) {
    return fmt::format(R"(
resource "velmora_organization" "o" {{
  name = "{}"
{}
}}
)",
                       name, body);
  };
  // A contact address with a display name is kept as written though the
  // platform answers the bare address; regions are answered sorted.
  const std::string first = R"(
  display_name = "Acme"
  description  = ""
  regions      = ["region-2", "region-1"]
  billing_contact = {
    email = "Billing Team <billing@acme.test>"
  }
)";
  Configure(config("acme", first));
  ASSERT_TRUE(ApplyAndSettle());
  json st = State("velmora_organization.o");
  const std::string id = st["id"];
  EXPECT_THAT(id, StartsWith("o-"));
  EXPECT_EQ(st["billing_contact"]["email"], "Billing Team <billing@acme.test>");
  EXPECT_TRUE(st["billing_contact"]["name"].is_null());
  EXPECT_EQ(st["regions"], json::parse(R"(["region-2","region-1"])"));
  EXPECT_EQ(st["description"], "");
  EXPECT_EQ(st["owner_user_id"], "u-fake");
  std::vector<json> creates = Calls("POST", "/v1/organizations");
  ASSERT_EQ(creates.size(), 1u);
  EXPECT_EQ(Body(creates[0]), json::parse(R"({"billingContact":{"email":"billing@acme.test"},"description":"",
      "displayName":"Acme","name":"acme","regions":["region-2","region-1"]})"));
  auto stored = fake().Object("/v1/organizations/" + id);
  ASSERT_TRUE(stored && stored->has_value());
  EXPECT_FALSE((*stored)->contains("description"));
  EXPECT_EQ((**stored)["billingContact"], json::parse(R"({"email":"billing@acme.test"})"));

  // Every in-place attribute changes with one PATCH that carries them all.
  ASSERT_TRUE(fake().ClearRequests());
  const std::string second = R"(
  display_name = "Acme Corp"
  description  = "The Acme tenancy"
  regions      = ["region-3"]
  billing_contact = {
    email = "ap@acme.test"
    name  = "Accounts"
  }
)";
  Configure(config("acme", second));
  ASSERT_TRUE(Plan(kPlanHasChanges));
  EXPECT_THAT(LastOutput(), HasSubstr("will be updated in-place"));
  ASSERT_TRUE(ApplyAndSettle());
  std::vector<json> patches = Calls("PATCH", "/v1/organizations/" + id);
  ASSERT_EQ(patches.size(), 1u);
  EXPECT_EQ(Body(patches[0]), json::parse(R"({"billingContact":{"email":"ap@acme.test","name":"Accounts"},
      "description":"The Acme tenancy","displayName":"Acme Corp","regions":["region-3"]})"));
  EXPECT_THAT(Header(patches[0], "idempotency-key"), Not(::testing::IsEmpty()));
  st = State("velmora_organization.o");
  EXPECT_EQ(st["id"], id);
  EXPECT_EQ(st["regions"], json::parse(R"(["region-3"])"));
  EXPECT_EQ(st["billing_contact"]["name"], "Accounts");

  // No call changes the owner: refused at the attribute, nothing sent.
  ASSERT_TRUE(fake().ClearRequests());
  Configure(config("acme", second + "  owner_user_id = \"u-someone-else\"\n"));
  ASSERT_TRUE(ws().Expect({"plan", "-input=false", "-no-color"}, 1));
  EXPECT_THAT(LastOutput(), HasSubstr("Error: Owner cannot be changed"));
  EXPECT_THAT(LastOutput(), HasSubstr("owner_user_id = \"u-someone-else\""));
  EXPECT_TRUE(Calls("PATCH", "/v1/").empty());
  // The owner as it stands plans nothing.
  Configure(config("acme", second + "  owner_user_id = \"u-fake\"\n"));
  ASSERT_TRUE(Plan(kPlanNoChanges));

  // Forgotten, then imported by its identifier.
  ASSERT_TRUE(StateRemove("velmora_organization.o"));
  ASSERT_TRUE(Import("velmora_organization.o", id));
  ASSERT_TRUE(Plan(kPlanNoChanges));

  // A new name is a new organization, which may have another owner.
  Configure(config("acme-two", second + "  owner_user_id = \"u-new-owner\"\n"));
  ASSERT_TRUE(Plan(kPlanHasChanges));
  EXPECT_THAT(LastOutput(), HasSubstr("must be replaced"));
  ASSERT_TRUE(ApplyAndSettle());
  const std::string replaced = State("velmora_organization.o")["id"];
  EXPECT_NE(replaced, id);
  EXPECT_EQ(State("velmora_organization.o")["owner_user_id"], "u-new-owner");
  auto old = fake().Object("/v1/organizations/" + id);
  ASSERT_TRUE(old);
  EXPECT_FALSE(old->has_value());

  // Removed behind Terraform's back: the next plan creates it again, under
  // the same name and so the same key, which the platform answers with its
  // first reply naming the removed organization: a new one is made.
  ASSERT_TRUE(fake().RemoveObject("/v1/organizations/" + replaced));
  ASSERT_TRUE(Plan(kPlanHasChanges));
  EXPECT_THAT(LastOutput(), HasSubstr("will be created"));
  ASSERT_TRUE(ApplyAndSettle());
  EXPECT_NE(State("velmora_organization.o")["id"], replaced);
  EXPECT_EQ(State("velmora_organization.o")["name"], "acme-two");

  ASSERT_TRUE(Destroy());
  EXPECT_EQ(Calls("DELETE", "/v1/organizations/").size(), 2u);
}

TEST_F(PlatformTenancy, ProjectLifecycle) {
  const auto config = [](std::string_view name, std::string_view body) {
    return fmt::format(R"(
resource "velmora_organization" "o" {{
  name = "tenant"
}}

resource "velmora_project" "p" {{
  organization_id = velmora_organization.o.id
  name            = "{}"
{}
}}
)",
                       name, body);
  };
  // An empty description and an empty tag map are sent, and kept though
  // the platform leaves both out of its answer.
  Configure(config("web", R"(
  description = ""
  tags        = {}
  regions     = ["region-2", "region-1"]
)"));
  ASSERT_TRUE(ApplyAndSettle());
  json st = State("velmora_project.p");
  const std::string id = st["id"];
  EXPECT_THAT(id, StartsWith("p-"));
  EXPECT_EQ(st["default_vpc"], true);
  EXPECT_EQ(st["description"], "");
  EXPECT_EQ(st["tags"], json::object());
  EXPECT_EQ(st["regions"], json::parse(R"(["region-2","region-1"])"));
  EXPECT_EQ(st["display_name"], "web");
  const std::string org = State("velmora_organization.o")["id"];
  std::vector<json> creates = Calls("POST", "/v1/organizations/" + org + "/projects");
  ASSERT_EQ(creates.size(), 1u);
  EXPECT_EQ(Body(creates[0]),
            json::parse(R"({"description":"","name":"web","regions":["region-2","region-1"],"tags":{}})"));

  // Display name, description, regions and tags change with one PATCH.
  ASSERT_TRUE(fake().ClearRequests());
  const std::string second = R"(
  display_name = "Web"
  description  = "Front end"
  tags         = { env = "prod" }
  regions      = ["region-1"]
)";
  Configure(config("web", second));
  ASSERT_TRUE(Plan(kPlanHasChanges));
  EXPECT_THAT(LastOutput(), HasSubstr("will be updated in-place"));
  ASSERT_TRUE(ApplyAndSettle());
  std::vector<json> patches = Calls("PATCH", "/v1/projects/" + id);
  ASSERT_EQ(patches.size(), 1u);
  EXPECT_EQ(Body(patches[0]), json::parse(R"({"description":"Front end","displayName":"Web","regions":["region-1"],
      "tags":{"env":"prod"}})"));
  st = State("velmora_project.p");
  EXPECT_EQ(st["tags"], json::parse(R"({"env":"prod"})"));
  EXPECT_EQ(st["default_vpc"], true);

  // No call changes the owner.
  Configure(config("web", second + "  owner_user_id = \"u-other\"\n"));
  ASSERT_TRUE(ws().Expect({"plan", "-input=false", "-no-color"}, 1));
  EXPECT_THAT(LastOutput(), HasSubstr("Error: Owner cannot be changed"));
  EXPECT_THAT(LastOutput(), HasSubstr("owner_user_id = \"u-other\""));

  // No call takes a default VPC away: true to false is refused at the
  // attribute. Once the VPC itself is deleted, its record reads so, and
  // false plans nothing.
  Configure(config("web", second + "  default_vpc = false\n"));
  ASSERT_TRUE(ws().Expect({"plan", "-input=false", "-no-color"}, 1));
  EXPECT_THAT(LastOutput(), HasSubstr("Error: Default VPC cannot be removed"));
  EXPECT_THAT(LastOutput(), HasSubstr("default_vpc = false"));
  const std::string record = "/v1/projects/" + id + "/network/default-vpc";
  auto held = fake().Object(record);
  ASSERT_TRUE(held && *held);
  json deleted = **held;
  deleted["state"] = "deleted";
  ASSERT_TRUE(fake().PutObject(record, deleted));
  ASSERT_TRUE(Plan(kPlanNoChanges));

  // Asked for again, false to true reaches the platform through the
  // network API's call, and the plan after it finds nothing to do.
  ASSERT_TRUE(fake().ClearRequests());
  Configure(config("web", second + "  default_vpc = true\n"));
  ASSERT_TRUE(Plan(kPlanHasChanges));
  EXPECT_THAT(LastOutput(), HasSubstr("will be updated in-place"));
  ASSERT_TRUE(ApplyAndSettle());
  EXPECT_EQ(Calls("POST", "/v1/projects/" + id + "/network/actions/create-default-vpc").size(), 1u);
  EXPECT_EQ(State("velmora_project.p")["default_vpc"], true);
  held = fake().Object(record);
  ASSERT_TRUE(held && *held);
  EXPECT_EQ((**held)["state"], "available");

  // Imported: default_vpc is read from the record, so the configured value
  // plans nothing, and left out it plans nothing either.
  ASSERT_TRUE(StateRemove("velmora_project.p"));
  ASSERT_TRUE(Import("velmora_project.p", id));
  EXPECT_EQ(State("velmora_project.p")["default_vpc"], true);
  ASSERT_TRUE(Plan(kPlanNoChanges));
  Configure(config("web", second));
  ASSERT_TRUE(Plan(kPlanNoChanges));

  // A new name replaces the project; default_vpc = false is sent.
  ASSERT_TRUE(fake().ClearRequests());
  Configure(config("web-two", second + "  default_vpc = false\n"));
  ASSERT_TRUE(Plan(kPlanHasChanges));
  EXPECT_THAT(LastOutput(), HasSubstr("must be replaced"));
  ASSERT_TRUE(ApplyAndSettle());
  creates = Calls("POST", "/v1/organizations/" + org + "/projects");
  ASSERT_EQ(creates.size(), 1u);
  EXPECT_EQ(Body(creates[0])["defaultVpc"], false);
  st = State("velmora_project.p");
  EXPECT_EQ(st["default_vpc"], false);
  const std::string replaced = st["id"];
  EXPECT_NE(replaced, id);

  // Removed behind Terraform's back: the next plan creates it again, under
  // the same name (and key) as a new project.
  ASSERT_TRUE(fake().RemoveObject("/v1/projects/" + replaced));
  ASSERT_TRUE(Plan(kPlanHasChanges));
  EXPECT_THAT(LastOutput(), HasSubstr("will be created"));
  ASSERT_TRUE(ApplyAndSettle());
  EXPECT_NE(State("velmora_project.p")["id"], replaced);
  EXPECT_EQ(State("velmora_project.p")["name"], "web-two");

  ASSERT_TRUE(Destroy());
  EXPECT_EQ(Calls("DELETE", "/v1/projects/").size(), 2u);
  EXPECT_EQ(Calls("DELETE", "/v1/organizations/").size(), 1u);
}

TEST_F(PlatformTenancy, OrganizationThatStillHoldsAProjectIsNotDeleted) {
  Configure(R"(resource "velmora_organization" "o" { name = "busy" })");
  ASSERT_TRUE(ApplyAndSettle());
  const std::string id = State("velmora_organization.o")["id"];
  ASSERT_TRUE(fake().PutObject("/v1/projects/p-outside",
                               {{"id", "p-outside"}, {"name", "outside"}, {"organizationId", id}}));
  ASSERT_TRUE(Init());
  ASSERT_TRUE(ws().Expect({"destroy", "-input=false", "-no-color", "-auto-approve"}, 1));
  EXPECT_THAT(LastOutput(), HasSubstr("Error: Delete organization"));
  EXPECT_THAT(LastOutput(), HasSubstr("http 409"));
  EXPECT_THAT(LastOutput(), HasSubstr("ORGANIZATION_NOT_EMPTY"));
  EXPECT_EQ(State("velmora_organization.o")["id"], id);
}

}  // namespace
}  // namespace e2e
