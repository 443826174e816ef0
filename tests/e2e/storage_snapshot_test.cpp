// velmora_compute_snapshot under the real CLI against the fake platform:
// create with a wait, a plan that finds nothing to do, a change in place, a
// replacing change, import, a snapshot that vanished, a failed create left
// tainted, and destroy.
#include <gtest/gtest.h>

#include <string>

#include <fmt/format.h>

#include "tests/e2e/velmora_fixture.h"

namespace e2e {
namespace {

// Takes a volume snapshot through create, update, replacement, import and loss, then through a
// create that ends in error. The builder places the name and a block of extra lines into a
// configuration whose snapshot refers to its source volume, so the volume is created first.
// Comparing ids between steps tells an update from a replacement, and the id from the replacement
// is the one later steps import and remove.
std::string ConfigStorageSnapshot(std::string_view name, std::string_view extra) {
  return fmt::format(R"(resource "velmora_volume" "src" {{
  name          = "src"
  size_bytes    = 1073741824
  storage_class = "standard"
}}

resource "velmora_compute_snapshot" "s" {{
  name             = "{}"
  source_volume_id = velmora_volume.src.id
{}
}}
)",
                     name, extra);
}

class SnapshotE2E : public VelmoraTest {};

TEST_F(SnapshotE2E, LifecycleInPlaceReplaceImportDestroy) {
  // Description and tags are set but empty, which differs from leaving them out: the state must
  // hold "" and not null.
  Configure(ConfigStorageSnapshot("nightly", "  description = \"\"\n  tags = {}"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  auto created = State("velmora_compute_snapshot.s");
  const std::string id = created["id"];
  EXPECT_EQ(created["description"], "");
  // No display name is configured, so it takes the value of the name.
  EXPECT_EQ(created["display_name"], "nightly");

  Configure(ConfigStorageSnapshot("nightly", "  description = \"before the upgrade\"\n  tags = { keep = \"yes\" }"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  EXPECT_EQ(State("velmora_compute_snapshot.s")["id"], id);
  EXPECT_EQ(State("velmora_compute_snapshot.s")["description"], "before the upgrade");

  // Description and tags stay as they were, so the new name alone forces the replacement.
  Configure(ConfigStorageSnapshot("weekly", "  description = \"before the upgrade\"\n  tags = { keep = \"yes\" }"));
  ASSERT_TRUE(Plan(kPlanHasChanges));
  EXPECT_NE(LastOutput().find("must be replaced"), std::string::npos) << LastOutput();
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  const std::string second = State("velmora_compute_snapshot.s")["id"];
  EXPECT_NE(second, id);

  ASSERT_TRUE(StateRemove("velmora_compute_snapshot.s"));
  // The import identifier here is the project and the snapshot id joined by a slash.
  ASSERT_TRUE(Import("velmora_compute_snapshot.s", std::string(kProject) + "/" + second)) << LastOutput();
  ASSERT_TRUE(Plan(kPlanNoChanges)) << LastOutput();

  // With the object gone from the fake but still in the state, the plan must offer a create
  // instead of failing on the read.
  ASSERT_TRUE(fake().RemoveObject(fmt::format("/v1/projects/{}/compute/snapshots/{}", kProject, second)));
  ASSERT_TRUE(Plan(kPlanHasChanges)) << LastOutput();
  EXPECT_NE(LastOutput().find("velmora_compute_snapshot.s will be created"), std::string::npos) << LastOutput();

  ASSERT_TRUE(Destroy()) << LastOutput();
}

TEST_F(SnapshotE2E, FailedCreateIsTainted) {
  // The outcome has to be set before the apply whose create it should affect.
  auto set = fake().Control("POST", "compute/snapshot-outcomes", {{"outcome", "error"}});
  ASSERT_TRUE(set && set->status == 201);
  Configure(ConfigStorageSnapshot("nightly", ""));
  ASSERT_TRUE(Init()) << LastOutput();
  ASSERT_TRUE(ws().Expect({"apply", "-input=false", "-no-color", "-auto-approve"}, 1)) << LastOutput();
  EXPECT_NE(LastOutput().find("entered `error` state during reconciliation"), std::string::npos) << LastOutput();
  // The failed snapshot stays in the state marked as tainted, so the unchanged configuration still
  // yields a plan with changes.
  ASSERT_TRUE(Plan(kPlanHasChanges)) << LastOutput();
  EXPECT_NE(LastOutput().find("is tainted, so it must be replaced"), std::string::npos) << LastOutput();
  ASSERT_TRUE(Destroy()) << LastOutput();
}

}  // namespace
}  // namespace e2e
