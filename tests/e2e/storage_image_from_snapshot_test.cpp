// velmora_compute_image_from_snapshot under the real CLI against the fake
// platform: create with a wait, a plan that finds nothing to do, a change
// in place, a replacing change, import, an image that vanished, a failed
// create left tainted, and destroy.
#include <gtest/gtest.h>

#include <string>

#include <fmt/format.h>

#include "tests/e2e/velmora_fixture.h"

namespace e2e {
namespace {

// Drives an image built from a snapshot of a volume through its life, with the fake's stored
// objects edited between CLI runs to imitate outside changes. The builder chains the three
// resources by id, so they are created in that order. Its two arguments are whole configuration
// lines, and an empty one leaves the attribute unset. The lifecycle test carries state from step
// to step, so its steps depend on their order; the failure test sets the fake's outcome before
// applying.
std::string ConfigStorageImageFromSnapshot(std::string_view architecture_line, std::string_view extra) {
  return fmt::format(R"(resource "velmora_volume" "src" {{
  name          = "src"
  size_bytes    = 1073741824
  storage_class = "standard"
}}

resource "velmora_compute_snapshot" "s" {{
  name             = "src"
  source_volume_id = velmora_volume.src.id
}}

resource "velmora_compute_image_from_snapshot" "img" {{
  name               = "golden"
  source_snapshot_id = velmora_compute_snapshot.s.id
  tags               = {{ tier = "base" }}
{}
{}
}}
)",
                     architecture_line, extra);
}

class ImageFromSnapshotE2E : public VelmoraTest {};

TEST_F(ImageFromSnapshotE2E, LifecycleInPlaceReplaceImportDestroy) {
  Configure(ConfigStorageImageFromSnapshot("", "  os_family = \"\""));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  auto created = State("velmora_compute_image_from_snapshot.img");
  const std::string id = created["id"];
  // The configuration leaves architecture out, so this value is a default that was filled in.
  EXPECT_EQ(created["architecture"], "amd64");
  EXPECT_EQ(created["os_family"], "");

  Configure(ConfigStorageImageFromSnapshot("", "  os_family = \"linux\"\n  description = \"golden base\""));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  // An unchanged id is the proof that the image was updated and not recreated.
  EXPECT_EQ(State("velmora_compute_image_from_snapshot.img")["id"], id);
  EXPECT_EQ(State("velmora_compute_image_from_snapshot.img")["os_family"], "linux");

  // Just the architecture differs from the configuration before, so the replacement can be put
  // down to it.
  Configure(ConfigStorageImageFromSnapshot("  architecture = \"arm64\"", "  os_family = \"linux\"\n  description = \"golden base\""));
  ASSERT_TRUE(Plan(kPlanHasChanges));
  EXPECT_NE(LastOutput().find("must be replaced"), std::string::npos) << LastOutput();
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  // The replacement has a new id, which the import and the object path below must use; the first
  // one is stale.
  const std::string second = State("velmora_compute_image_from_snapshot.img")["id"];
  EXPECT_NE(second, id);

  // Imported: the platform's image carries its tags and its source
  // snapshot, so nothing changes.
  ASSERT_TRUE(StateRemove("velmora_compute_image_from_snapshot.img"));
  ASSERT_TRUE(Import("velmora_compute_image_from_snapshot.img", second)) << LastOutput();
  ASSERT_TRUE(Plan(kPlanNoChanges)) << LastOutput();

  // Tags changed outside Terraform show in the plan, and the apply puts the
  // configured ones back.
  const std::string path = fmt::format("/v1/projects/{}/compute/images/{}", kProject, second);
  auto image = fake().Object(path);
  // The outer check covers the request to the fake, the inner one whether the object exists; both
  // must hold before the double dereference.
  ASSERT_TRUE(image && *image);
  // Editing a copy of the stored object leaves its other fields as they were, so the plan has the
  // tags alone to correct.
  nlohmann::json edited = **image;
  edited["tags"] = {{"tier", "edited"}};
  ASSERT_TRUE(fake().PutObject(path, edited));
  ASSERT_TRUE(Plan(kPlanHasChanges)) << LastOutput();
  EXPECT_NE(LastOutput().find("updated in-place"), std::string::npos) << LastOutput();
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  // Read again from the fake, because the state by itself would not show that the platform's tags
  // were restored.
  image = fake().Object(path);
  ASSERT_TRUE(image && *image);
  EXPECT_EQ((**image)["tags"]["tier"], "base");

  ASSERT_TRUE(fake().RemoveObject(path));
  ASSERT_TRUE(Plan(kPlanHasChanges)) << LastOutput();
  EXPECT_NE(LastOutput().find("velmora_compute_image_from_snapshot.img will be created"), std::string::npos)
      << LastOutput();
  ASSERT_TRUE(Destroy()) << LastOutput();
}

TEST_F(ImageFromSnapshotE2E, FailedCreateIsTainted) {
  auto set = fake().Control("POST", "compute/image-outcomes", {{"outcome", "error"}});
  ASSERT_TRUE(set && set->status == 201);
  Configure(ConfigStorageImageFromSnapshot("", ""));
  ASSERT_TRUE(Init()) << LastOutput();
  // The apply has to fail with exit code 1, so it is run directly, after an explicit Init.
  ASSERT_TRUE(ws().Expect({"apply", "-input=false", "-no-color", "-auto-approve"}, 1)) << LastOutput();
  EXPECT_NE(LastOutput().find("image entered `error` state during reconciliation"), std::string::npos)
      << LastOutput();
  ASSERT_TRUE(Plan(kPlanHasChanges)) << LastOutput();
  EXPECT_NE(LastOutput().find("is tainted, so it must be replaced"), std::string::npos) << LastOutput();
  ASSERT_TRUE(Destroy()) << LastOutput();
}

}  // namespace
}  // namespace e2e
