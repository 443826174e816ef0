// velmora_db_snapshot under the real CLI against the fake platform, of an
// instance made in the same configuration. Each create and delete waits a
// pause.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <fmt/format.h>

#include "tests/e2e/velmora_fixture.h"

namespace e2e {
namespace {

// Each configuration below repeats this instance unchanged, so the planned differences come from
// the snapshots alone. Snapshot() refers to it as velmora_db_instance.main, so its label has to
// stay "main".
constexpr const char* kInstance = R"(resource "velmora_db_instance" "main" {
  name                 = "orders"
  engine               = "postgres"
  engine_version       = "16"
  instance_class       = "db.m5.large"
  master_username      = "app"
  db_subnet_group_name = "db-subnets"
  allocated_storage    = 20
  skip_final_snapshot  = true
}
)";

// `label` makes the state address and `name` the platform's name, so two snapshots in one
// configuration need different labels. `extra` is pasted in as raw HCL, and the doubled braces are
// fmt's escape for literal ones.
std::string Snapshot(std::string_view label, std::string_view name, std::string_view extra) {
  return fmt::format(R"(resource "velmora_db_snapshot" "{}" {{
  name           = "{}"
  db_instance_id = velmora_db_instance.main.id
{}
}}
)",
                     label, name, extra);
}

class SnapshotE2E : public VelmoraTest {
 protected:
  static std::string SnapshotPath(const std::string& id) {
    return fmt::format("/v1/projects/{}/db/snapshots/{}", kProject, id);
  }
  // A failed init is returned as it is, so it cannot pass for the expected refusal. Exit code 1
  // fits any apply error, which is why callers also look for the reason in LastOutput().
  testing::AssertionResult ApplyFails() {
    if (auto r = Init(); !r) return r;
    return ws().Expect({"apply", "-input=false", "-no-color", "-auto-approve"}, 1);
  }
};

TEST_F(SnapshotE2E, LifecycleTagsRefusedImportReplaceAndAFailedOneKept) {
  Configure(std::string(kInstance) + Snapshot("before", "before-upgrade", R"(  tags = { why = "upgrade" })"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  auto snap = State("velmora_db_snapshot.before");
  const std::string id = snap["id"];
  EXPECT_EQ(snap["status"], "available");
  EXPECT_EQ(snap["type"], "manual");
  // The instance is configured with "16", while the snapshot reports the full version, "16.4".
  EXPECT_EQ(snap["engine_version"], "16.4");
  EXPECT_EQ(snap["db_instance_name"], "orders");
  EXPECT_FALSE(snap["snapshot_time"].is_null());
  EXPECT_TRUE(snap["expires_at"].is_null());

  // Tags are set at creation: a change is refused.
  Configure(std::string(kInstance) + Snapshot("before", "before-upgrade", R"(  tags = { why = "other" })"));
  ASSERT_TRUE(ApplyFails()) << LastOutput();
  EXPECT_NE(LastOutput().find("Snapshot tags are immutable"), std::string::npos) << LastOutput();

  // Imported as <project>/<id>.
  Configure(std::string(kInstance) + Snapshot("before", "before-upgrade", R"(  tags = { why = "upgrade" })"));
  // Removing the state entry leaves the snapshot on the platform; the import needs both, a free
  // address and an existing object.
  ASSERT_TRUE(StateRemove("velmora_db_snapshot.before")) << LastOutput();
  ASSERT_TRUE(Import("velmora_db_snapshot.before", fmt::format("{}/{}", kProject, id))) << LastOutput();
  EXPECT_EQ(State("velmora_db_snapshot.before")["id"], id);
  EXPECT_EQ(State("velmora_db_snapshot.before")["project_id"], kProject);
  ASSERT_TRUE(Plan(kPlanNoChanges)) << LastOutput();

  // A new name replaces it.
  Configure(std::string(kInstance) + Snapshot("before", "before-upgrade-2", R"(  tags = { why = "upgrade" })"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  EXPECT_NE(State("velmora_db_snapshot.before")["id"], id);
  // The outer result tells whether the fake answered, the inner one whether the object exists.
  // Asserting the outer first keeps a failed query from passing as a deletion.
  auto old_one = fake().Object(SnapshotPath(id));
  ASSERT_TRUE(old_one);
  EXPECT_FALSE(old_one->has_value());

  // A snapshot that fails stays tracked, tainted.
  auto failing = fake().Control("POST", "db/snapshot-failures", {{"statusReason", "disk full"}});
  ASSERT_TRUE(failing && failing->status == 201);
  Configure(std::string(kInstance) + Snapshot("before", "before-upgrade-2", R"(  tags = { why = "upgrade" })") +
            Snapshot("nightly", "nightly", ""));
  ASSERT_TRUE(ApplyFails()) << LastOutput();
  EXPECT_NE(LastOutput().find("Create db snapshot"), std::string::npos) << LastOutput();
  EXPECT_NE(LastOutput().find("the snapshot failed: disk full"), std::string::npos) << LastOutput();
  EXPECT_EQ(State("velmora_db_snapshot.nightly")["status"], "failed");
  ASSERT_TRUE(Plan(kPlanHasChanges)) << LastOutput();
  EXPECT_NE(LastOutput().find(fmt::format("velmora_db_snapshot.nightly {}", TaintedReplaced())), std::string::npos)
      << LastOutput();

  // Gone from the platform: planned again.
  const std::string second = State("velmora_db_snapshot.before")["id"];
  ASSERT_TRUE(fake().RemoveObject(SnapshotPath(second)));
  ASSERT_TRUE(Plan(kPlanHasChanges)) << LastOutput();
  EXPECT_NE(LastOutput().find("velmora_db_snapshot.before will be created"), std::string::npos) << LastOutput();

  // The state still lists both snapshots, one already gone from the platform and one failed, and
  // destroy has to cope with each.
  ASSERT_TRUE(Destroy()) << LastOutput();
}

}  // namespace
}  // namespace e2e
