// velmora_compute_image_recipe under the real CLI against the fake platform:
// a recipe with empty lists and maps the platform leaves out, a plan that
// finds nothing to do, a change in place, a replacing change, import, a
// recipe gone behind Terraform's back, and destroy; the steps' and tests'
// sudo flags that the platform leaves out of its answers.
#include <gtest/gtest.h>

#include <string>

#include <fmt/format.h>

#include "tests/e2e/velmora_fixture.h"

namespace e2e {
namespace {

std::string Recipe(std::string_view name, std::string_view description) {
  return fmt::format(R"(resource "velmora_compute_image_recipe" "r" {{
  name        = "{}"
  description = "{}"
  base = {{
    image_id = "img-ubuntu-24-04-amd64"
    latest   = false
  }}
  build_instance = {{
    instance_type      = "m1.small"
    security_group_ids = []
  }}
  step = [
    {{ name = "packages", run_command = "apt-get install -y nginx", sudo = true, timeout_seconds = 300 }},
    {{ name = "config", cloud_init = "#cloud-config\nruncmd: []" }},
  ]
  test = []
  output = {{
    keep_last   = 0
    shared_with = []
    tags        = {{}}
  }}
  distribution = {{
    launch_template = []
  }}
  tags = {{ team = "images" }}
}}
)",
                     name, description);
}

class ImageRecipeE2E : public VelmoraTest {};

TEST_F(ImageRecipeE2E, EmptyListsInPlaceReplaceImportGoneDestroy) {
  Configure(Recipe("golden", "first"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  auto st = State("velmora_compute_image_recipe.r");
  const std::string id = st["id"];
  EXPECT_EQ(st["test"], nlohmann::json::array());
  EXPECT_EQ(st["build_instance"]["security_group_ids"], nlohmann::json::array());
  EXPECT_EQ(st["output"]["keep_last_action"], "deprecate");
  EXPECT_EQ(st["output"]["visibility"], "private");
  EXPECT_EQ(st["step"][1]["sudo"], nullptr);
  auto sent = fake().Requests(fmt::format("/v1/projects/{}/compute/image-recipes", kProject));
  ASSERT_TRUE(sent && !sent->empty());
  const auto body = nlohmann::json::parse(std::string((*sent)[0]["body"]));
  EXPECT_FALSE(body.contains("tests"));  // an empty list is not sent
  EXPECT_EQ(body["output"]["keepLast"], 0);

  Configure(Recipe("golden", "second"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  EXPECT_EQ(State("velmora_compute_image_recipe.r")["id"], id);

  Configure(Recipe("golden-2", "second"));
  ASSERT_TRUE(Plan(kPlanHasChanges));
  EXPECT_NE(LastOutput().find("must be replaced"), std::string::npos) << LastOutput();
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  const std::string second = State("velmora_compute_image_recipe.r")["id"];
  EXPECT_NE(second, id);

  // Imported: the read fills everything the platform holds; what it leaves
  // out (the empty lists) is written by the next apply, in place.
  ASSERT_TRUE(StateRemove("velmora_compute_image_recipe.r"));
  ASSERT_TRUE(Import("velmora_compute_image_recipe.r", std::string(kProject) + "/" + second)) << LastOutput();
  EXPECT_EQ(State("velmora_compute_image_recipe.r")["step"][0]["sudo"], true);
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  EXPECT_EQ(State("velmora_compute_image_recipe.r")["id"], second);

  ASSERT_TRUE(fake().RemoveObject(fmt::format("/v1/projects/{}/compute/image-recipes/{}", kProject, second)));
  ASSERT_TRUE(Plan(kPlanHasChanges)) << LastOutput();
  EXPECT_NE(LastOutput().find("velmora_compute_image_recipe.r will be created"), std::string::npos) << LastOutput();
  ASSERT_TRUE(Destroy()) << LastOutput();
}

// The platform leaves a false flag out of a step or a test: the configured
// sudo stays, and the plan finds nothing to do, whichever flag is left out.
TEST_F(ImageRecipeE2E, ASudoTheAnswerLeavesOutKeepsTheConfiguredOne) {
  Configure(R"(resource "velmora_compute_image_recipe" "r" {
  name = "terse"
  base = { image_id = "img-ubuntu-24-04-amd64" }
  build_instance = { instance_type = "m1.small" }
  step = [
    { name = "root", run_command = "apt-get update", sudo = true },
    { name = "user", run_command = "make", sudo = false },
  ]
  test = [
    { name = "smoke", run_command = "curl -f localhost", sudo = false },
  ]
}
)");
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  const std::string path = fmt::format("/v1/projects/{}/compute/image-recipes/{}", kProject,
                                       State("velmora_compute_image_recipe.r")["id"].get<std::string>());
  auto stored = fake().Object(path);
  ASSERT_TRUE(stored && stored->has_value());
  nlohmann::json terse = **stored;
  ASSERT_EQ(terse["steps"].size(), 2u);
  ASSERT_EQ(terse["tests"].size(), 1u);
  struct Case {
    const char* list;
    std::size_t element;
  };
  for (const Case c : {Case{"steps", 1}, Case{"tests", 0}}) {
    ASSERT_EQ(terse[c.list][c.element]["sudo"], false) << c.list;
    terse[c.list][c.element].erase("sudo");
  }
  ASSERT_TRUE(fake().PutObject(path, terse));

  ASSERT_TRUE(Plan(kPlanNoChanges)) << LastOutput();
  ASSERT_TRUE(ws().Expect({"apply", "-input=false", "-no-color", "-auto-approve", "-refresh-only"}, 0))
      << LastOutput();
  auto st = State("velmora_compute_image_recipe.r");
  EXPECT_EQ(st["step"][0]["sudo"], true);
  EXPECT_EQ(st["step"][1]["sudo"], false);
  EXPECT_EQ(st["test"][0]["sudo"], false);
  ASSERT_TRUE(Plan(kPlanNoChanges)) << LastOutput();

  // A flag the platform now holds otherwise is shown as it holds it.
  terse["steps"][0]["sudo"] = false;
  ASSERT_TRUE(fake().PutObject(path, terse));
  ASSERT_TRUE(Plan(kPlanHasChanges)) << LastOutput();
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  auto restored = fake().Object(path);
  ASSERT_TRUE(restored && restored->has_value());
  EXPECT_EQ((**restored)["steps"][0]["sudo"], true);
  ASSERT_TRUE(Destroy()) << LastOutput();
}

}  // namespace
}  // namespace e2e
