// velmora_compute_image_share under the real CLI against the fake platform:
// share, a plan that finds nothing to do, a changed set of projects (share
// first, then unshare), shares granted elsewhere left alone, an import that
// adopts every share, and destroy revoking the managed ones.
#include <gtest/gtest.h>

#include <string>

#include <fmt/format.h>

#include "tests/e2e/velmora_fixture.h"

namespace e2e {
namespace {

constexpr const char* kImage = "img-owned";

std::string Share(std::string_view projects) {
  return fmt::format(R"(resource "velmora_compute_image_share" "s" {{
  image_id    = "{}"
  project_ids = [{}]
}}
)",
                     kImage, projects);
}

class ImageShareE2E : public VelmoraTest {
 protected:
  nlohmann::json SharedWith() {
    auto image = fake().Object(fmt::format("/v1/projects/{}/compute/images/{}", kProject, kImage));
    EXPECT_TRUE(image && image->has_value());
    return image && image->has_value() ? (**image).value("sharedWith", nlohmann::json::array()) : nlohmann::json();
  }
};

TEST_F(ImageShareE2E, ShareChangeImportRevoke) {
  auto seeded = fake().Control("POST", "compute/images",
                               {{"id", kImage}, {"projectId", kProject}, {"sharedWith", {"p-other"}}});
  ASSERT_TRUE(seeded && seeded->status == 201);
  Configure(Share(R"("p-b", "p-a")"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  auto st = State("velmora_compute_image_share.s");
  EXPECT_EQ(st["id"], std::string(kProject) + "/" + kImage);
  EXPECT_EQ(st["project_ids"], nlohmann::json({"p-a", "p-b"}));

  Configure(Share(R"("p-b", "p-c")"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  EXPECT_EQ(SharedWith(), nlohmann::json({"p-other", "p-b", "p-c"}));

  // Imported: every share of the image is adopted, so the one granted
  // elsewhere shows as a change to make.
  ASSERT_TRUE(StateRemove("velmora_compute_image_share.s"));
  ASSERT_TRUE(Import("velmora_compute_image_share.s", std::string(kProject) + "/" + kImage)) << LastOutput();
  EXPECT_EQ(State("velmora_compute_image_share.s")["project_ids"], nlohmann::json({"p-b", "p-c", "p-other"}));
  ASSERT_TRUE(Plan(kPlanHasChanges)) << LastOutput();
  Configure(Share(R"("p-b", "p-c", "p-other")"));
  ASSERT_TRUE(Plan(kPlanNoChanges)) << LastOutput();

  ASSERT_TRUE(Destroy()) << LastOutput();
  EXPECT_EQ(SharedWith(), nlohmann::json::array());
}

}  // namespace
}  // namespace e2e
