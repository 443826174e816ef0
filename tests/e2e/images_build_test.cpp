// velmora_compute_image_build under the real CLI against the fake platform:
// a build waited for to "succeeded", `wait` changed in place without a call,
// `triggers` starting a new build, import (whose null triggers replace), a
// build gone behind Terraform's back, a failed build kept (tainted) with the
// reason shown, and destroy cancelling a running build.
#include <gtest/gtest.h>

#include <string>

#include <fmt/format.h>

#include "tests/e2e/velmora_fixture.h"

namespace e2e {
namespace {

std::string Build(std::string_view extra) {
  return fmt::format(R"(resource "velmora_compute_image_build" "b" {{
  recipe_id = "irc-golden"
{}
}}
)",
                     extra);
}

class ImageBuildE2E : public VelmoraTest {
 protected:
  void SetUp() override {
    VelmoraTest::SetUp();
    if (IsSkipped()) return;
    ASSERT_TRUE(fake().PutObject(fmt::format("/v1/projects/{}/compute/image-recipes/irc-golden", kProject),
                                 {{"id", "irc-golden"}, {"projectId", kProject}, {"name", "golden"}, {"buildCount", 0}}));
  }

  int Calls(std::string_view method, std::string_view suffix) {
    auto requests = fake().Requests();
    int n = 0;
    if (!requests) return -1;
    for (const auto& r : *requests) {
      n += r["method"] == method && std::string(r["path"]).ends_with(suffix) ? 1 : 0;
    }
    return n;
  }
};

TEST_F(ImageBuildE2E, BuildRebuildImportGoneDestroy) {
  Configure(Build("  triggers = { base = \"one\" }"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  auto st = State("velmora_compute_image_build.b");
  EXPECT_EQ(st["phase"], "succeeded");
  EXPECT_EQ(st["number"], 1);
  EXPECT_TRUE(std::string(st["output_image_id"]).starts_with("img-"));
  const std::string first = st["id"];

  ASSERT_TRUE(fake().ClearRequests());
  Configure(Build("  triggers = { base = \"one\" }\n  wait = false\n  timeout_minutes = 5"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  EXPECT_EQ(State("velmora_compute_image_build.b")["id"], first);
  EXPECT_EQ(Calls("POST", ""), 0);  // in place, nothing sent

  Configure(Build("  triggers = { base = \"two\" }"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  const std::string second = State("velmora_compute_image_build.b")["id"];
  EXPECT_NE(second, first);
  EXPECT_EQ(State("velmora_compute_image_build.b")["number"], 2);

  // Imported: the triggers are not the platform's, so the configured ones
  // replace it; without triggers nothing changes.
  ASSERT_TRUE(StateRemove("velmora_compute_image_build.b"));
  ASSERT_TRUE(Import("velmora_compute_image_build.b", std::string(kProject) + "/" + second)) << LastOutput();
  ASSERT_TRUE(Plan(kPlanHasChanges)) << LastOutput();
  EXPECT_NE(LastOutput().find("must be replaced"), std::string::npos) << LastOutput();
  Configure(Build(""));
  ASSERT_TRUE(Plan(kPlanNoChanges)) << LastOutput();

  ASSERT_TRUE(fake().RemoveObject(fmt::format("/v1/projects/{}/compute/image-builds/{}", kProject, second)));
  ASSERT_TRUE(Plan(kPlanHasChanges)) << LastOutput();
  EXPECT_NE(LastOutput().find("velmora_compute_image_build.b will be created"), std::string::npos) << LastOutput();
  ASSERT_TRUE(Destroy()) << LastOutput();
}

TEST_F(ImageBuildE2E, FailedBuildIsKeptAndARunningOneCancelled) {
  auto set = fake().Control("POST", "compute/build-outcomes", {{"outcome", "failed"}, {"stateReason", "test 1 exited 2"}});
  ASSERT_TRUE(set && set->status == 201);
  Configure(Build(""));
  ASSERT_TRUE(Init()) << LastOutput();
  ASSERT_TRUE(ws().Expect({"apply", "-input=false", "-no-color", "-auto-approve"}, 1)) << LastOutput();
  EXPECT_NE(LastOutput().find("build ended failed: test 1 exited 2 during reconciliation"), std::string::npos)
      << LastOutput();
  ASSERT_TRUE(Plan(kPlanHasChanges)) << LastOutput();
  EXPECT_NE(LastOutput().find("is tainted, so it must be replaced"), std::string::npos) << LastOutput();
  ASSERT_TRUE(fake().ClearRequests());
  ASSERT_TRUE(Destroy()) << LastOutput();
  EXPECT_EQ(Calls("POST", "/actions/cancel"), 0);  // a finished build is only forgotten

  set = fake().Control("POST", "compute/build-outcomes", {{"outcome", "stuck"}});
  ASSERT_TRUE(set && set->status == 201);
  Configure(Build("  wait = false"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  EXPECT_EQ(State("velmora_compute_image_build.b")["phase"], "pending");
  ASSERT_TRUE(Destroy()) << LastOutput();
  EXPECT_EQ(Calls("POST", "/actions/cancel"), 1);
}

}  // namespace
}  // namespace e2e
