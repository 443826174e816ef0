// velmora_asg_launch_template and velmora_asg_launch_template_version under
// the real CLI against the fake platform.
#include <gtest/gtest.h>

#include <string>

#include <fmt/format.h>

#include "tests/e2e/asg_support.h"

namespace e2e {
namespace {

// Runs launch templates and their separately managed versions through create, update, import,
// replacement and destroy. Each scenario writes HCL with Configure, applies it, then compares
// three views: the Terraform state, the request bodies the fake platform logged, and the objects
// it holds. Steps build on one another, so ids captured early are compared with later ones to tell
// an update in place from a replacement. Objects are also removed or altered directly on the
// platform to see how the next plan reacts.
constexpr const char* kTemplate = "velmora_asg_launch_template.lt";
constexpr const char* kVersion = "velmora_asg_launch_template_version.v";

TEST_F(AsgE2E, LaunchTemplateVersionsOnlyForBlueprintChanges) {
  Configure(Template("web", R"(    key_pair_name = "ops"
    user_data     = "#cloud-config\n"
    metadata_options = { http_endpoint = "enabled" })",
                     R"(  description = "web tier"
  tags        = { team = "web" })"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  auto created = State(kTemplate);
  const std::string id = created["id"];
  EXPECT_TRUE(id.starts_with("lt-"));
  // The first version, made along with the template, is both latest and default; the two ids part
  // only after the blueprint change below.
  EXPECT_EQ(created["latest_version_id"], created["default_version_id"]);
  EXPECT_EQ(created["version"]["agent_enabled"], true);
  EXPECT_EQ(created["version"]["subnet_id_strategy"], "inherited");
  EXPECT_EQ(created["version"]["metadata_options"]["http_tokens"], "required");

  // Tags alone: the template is patched, no version is made.
  Configure(Template("web", R"(    key_pair_name = "ops"
    user_data     = "#cloud-config\n"
    metadata_options = { http_endpoint = "enabled" })",
                     R"(  description = "web tier"
  tags        = { team = "web", env = "test" })"));
  // Empties the request log so that the bodies read below come from this apply and not from the
  // create.
  ASSERT_TRUE(fake().ClearRequests());
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  EXPECT_TRUE(Bodies("POST", "/versions").empty());
  auto patches = Bodies("PATCH", id);
  ASSERT_EQ(patches.size(), 1u);
  // The whole body is compared: the unchanged description goes along and tags are sent as the full
  // map, not just the added env. An extra field would fail the test.
  EXPECT_EQ(patches[0], (nlohmann::json{{"description", "web tier"}, {"tags", {{"team", "web"}, {"env", "test"}}}}));
  EXPECT_EQ(State(kTemplate)["latest_version_id"], created["latest_version_id"]);

  // A blueprint change: a new version, latest moves, default stays. The
  // plan never shows the user data, which may carry secrets.
  Configure(Template("web", R"(    key_pair_name = "ops2"
    user_data     = "#cloud-config\nruncmd: []\n"
    metadata_options = { http_endpoint = "enabled" })",
                     R"(  description = "web tier"
  tags        = { team = "web", env = "test" })"));
  ASSERT_TRUE(Plan(kPlanHasChanges)) << LastOutput();
  EXPECT_NE(LastOutput().find("user_data"), std::string::npos) << LastOutput();
  EXPECT_NE(LastOutput().find("(sensitive value)"), std::string::npos) << LastOutput();
  // Both the old and the new user data contain "cloud-config", so a leak from either side of the
  // diff is caught.
  EXPECT_EQ(LastOutput().find("cloud-config"), std::string::npos) << LastOutput();
  ASSERT_TRUE(fake().ClearRequests());
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  auto versions = Bodies("POST", "/versions");
  ASSERT_EQ(versions.size(), 1u);
  EXPECT_EQ(versions[0]["keyPairName"], "ops2");
  // The state holds "inherited" for this attribute although the configuration never set it, and a
  // value that was not configured must stay out of the request.
  EXPECT_FALSE(versions[0].contains("subnetIdStrategy"));
  auto changed = State(kTemplate);
  EXPECT_NE(changed["latest_version_id"], created["latest_version_id"]);
  // Compared with the id captured at creation: a new version does not promote itself to default.
  EXPECT_EQ(changed["default_version_id"], created["default_version_id"]);
  EXPECT_EQ(changed["version"]["key_pair_name"], "ops2");

  // Imported as <project>/<id>: the latest version is read, nothing to do.
  ASSERT_TRUE(StateRemove(kTemplate)) << LastOutput();
  ASSERT_TRUE(Import(kTemplate, fmt::format("{}/{}", kProject, id))) << LastOutput();
  EXPECT_EQ(State(kTemplate)["project_id"], kProject);
  EXPECT_EQ(State(kTemplate)["version"]["key_pair_name"], "ops2");
  ASSERT_TRUE(Plan(kPlanNoChanges)) << LastOutput();

  // Another name replaces the template.
  Configure(Template("web2", R"(    key_pair_name = "ops2")"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  const std::string renamed = State(kTemplate)["id"];
  EXPECT_NE(renamed, id);
  // Object gives null for a missing path, so this shows that the replacement deleted the old
  // template.
  EXPECT_TRUE(Object(AsgPath("launch-templates/" + id)).is_null());

  ASSERT_TRUE(Destroy()) << LastOutput();
  EXPECT_TRUE(Object(AsgPath("launch-templates/" + renamed)).is_null());
}

TEST_F(AsgE2E, LaunchTemplateKeepsConfiguredEmptyValuesAndComesBackWhenGone) {
  // Empty string, list and map are set on purpose. Terraform rejects an apply whose result differs
  // from the configured value, so none of them may come back as null.
  Configure(Template("web", R"(    description        = ""
    security_group_ids = []
    tags_at_launch     = {})",
                     R"(  description = ""
  tags        = {})"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  auto created = State(kTemplate);
  EXPECT_EQ(created["description"], "");
  // An empty JSON object is not equal to null, so this fails if the map was dropped on the way.
  EXPECT_EQ(created["tags"], nlohmann::json::object());
  EXPECT_EQ(created["version"]["description"], "");
  EXPECT_EQ(created["version"]["security_group_ids"], nlohmann::json::array());
  EXPECT_EQ(created["version"]["tags_at_launch"], nlohmann::json::object());

  // Gone on the platform: planned again, and made again with the same name
  // (the stale replay of the first create is not taken for it).
  ASSERT_TRUE(fake().RemoveObject(AsgPath("launch-templates/" + std::string(created["id"]))));
  ASSERT_TRUE(Plan(kPlanHasChanges)) << LastOutput();
  EXPECT_NE(LastOutput().find(std::string(kTemplate) + " will be created"), std::string::npos) << LastOutput();
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  // A new id proves that a second object was made, not that the answer to the first create was
  // used again.
  EXPECT_NE(State(kTemplate)["id"], created["id"]);
  ASSERT_TRUE(Destroy()) << LastOutput();
}

TEST_F(AsgE2E, LaunchTemplateRefusedByTheImageStoragePoolCheck) {
  // The configuration is well formed; the refusal comes from the platform during the create, so
  // the output must carry both the failed operation and the platform's code.
  Configure(Template("web", R"(    root_storage_class = "nolaunch-cold")"));
  ASSERT_TRUE(ApplyFails()) << LastOutput();
  EXPECT_NE(LastOutput().find("Create launch template"), std::string::npos) << LastOutput();
  EXPECT_NE(LastOutput().find("IMAGE_POOL_MISMATCH"), std::string::npos) << LastOutput();
}

// Appends a version resource to the plain template. The reference to the template's id makes
// Terraform create the template first and delete the version first. Doubled braces become single
// ones in fmt, while `extra` is passed as an argument, so its own braces need no doubling.
std::string WithVersion(std::string_view instance_type, std::string_view extra = "") {
  return AsgE2E::Template("web", "") + fmt::format(R"(
resource "velmora_asg_launch_template_version" "v" {{
  launch_template_id = velmora_asg_launch_template.lt.id
  image_id           = "img-2"
  instance_type      = "{}"
{}
}}
)",
                                                    instance_type, extra);
}

TEST_F(AsgE2E, LaunchTemplateVersionReplacesImportsAndIsKeptWhenStillNeeded) {
  Configure(WithVersion("m1.large", R"(  agent_enabled = false
  metadata_options = { http_tokens = "required" })"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  auto v = State(kVersion);
  const std::string template_id = State(kTemplate)["id"];
  const std::string version_id = v["id"];
  EXPECT_TRUE(version_id.starts_with("ltv-"));
  // The template's create already made version 1, so the separate resource gets 2.
  EXPECT_EQ(v["version_number"], 2);
  EXPECT_EQ(v["agent_enabled"], false);
  // Not configured here; the default is filled in beside the configured http_tokens.
  EXPECT_EQ(v["metadata_options"]["http_endpoint"], "enabled");
  // The template sees its new latest version on its next read.
  EXPECT_EQ(Object(AsgPath("launch-templates/" + template_id))["latestVersionId"], version_id);

  ASSERT_TRUE(StateRemove(kVersion)) << LastOutput();
  // A version lives under its template, so its import ID has three parts: project, template and
  // version.
  ASSERT_TRUE(Import(kVersion, fmt::format("{}/{}/{}", kProject, template_id, version_id))) << LastOutput();
  EXPECT_EQ(State(kVersion)["version_number"], 2);
  ASSERT_TRUE(Plan(kPlanNoChanges)) << LastOutput();

  // A change of the metadata options alone replaces the version.
  Configure(WithVersion("m1.large", R"(  agent_enabled = false
  metadata_options = { http_tokens = "optional" })"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  const std::string replaced = State(kVersion)["id"];
  EXPECT_NE(replaced, version_id);
  // The replaced version's number 2 is not given out again.
  EXPECT_EQ(State(kVersion)["version_number"], 3);
  EXPECT_TRUE(Object(AsgPath("launch-templates/" + template_id + "/versions/" + version_id)).is_null());

  // Deleted on the platform: planned again.
  ASSERT_TRUE(fake().RemoveObject(AsgPath("launch-templates/" + template_id + "/versions/" + replaced)));
  ASSERT_TRUE(Plan(kPlanHasChanges)) << LastOutput();
  EXPECT_NE(LastOutput().find(std::string(kVersion) + " will be created"), std::string::npos) << LastOutput();
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();

  // Made the template's default outside Terraform: its delete is refused,
  // and it leaves the state with a warning.
  auto t = Object(AsgPath("launch-templates/" + template_id));
  // Only this field of the fetched object is changed before it is put back whole, so the rest of
  // the template stays as it was.
  t["defaultVersionId"] = State(kVersion)["id"];
  ASSERT_TRUE(fake().PutObject(AsgPath("launch-templates/" + template_id), t));
  // The version resource is gone from the configuration, which makes Terraform plan its delete.
  Configure(AsgE2E::Template("web", ""));
  // The apply has to succeed: the refused delete is reported as a warning, not an error.
  ASSERT_TRUE(Apply()) << LastOutput();
  EXPECT_NE(LastOutput().find("Launch template version kept"), std::string::npos) << LastOutput();
  ASSERT_TRUE(Plan(kPlanNoChanges)) << LastOutput();
  // The id comes from `t` because the state no longer knows the version.
  EXPECT_FALSE(Object(AsgPath("launch-templates/" + template_id + "/versions/" +
                              std::string(t["defaultVersionId"])))
                   .is_null());
  ASSERT_TRUE(Destroy()) << LastOutput();
}

}  // namespace
}  // namespace e2e
