// velmora_backup_plan (with velmora_backup_vault) under the real CLI against
// the fake platform.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <fmt/format.h>

#include "tests/e2e/velmora_fixture.h"

namespace e2e {
namespace {

// Takes backup plans through create, update in place, replacement, import and destroy, and checks
// how they depend on vaults. PlanHCL writes the configuration, with `extra` carrying the
// attributes a step varies. After each apply the tests compare the request bodies, the state and
// the fake's stored objects, which may differ on purpose, as with the order of volumes. The steps
// share one state and run in sequence, so later checks rely on ids and requests from earlier ones.
std::string PlanHCL(std::string_view name, std::string_view extra, int retention = 7) {
  return fmt::format(R"(resource "velmora_backup_plan" "main" {{
  name            = "{}"
  schedule_cron   = "0 3 * * *"
  retention_count = {}
{}
}}
)",
                     name, retention, extra);
}

class BackupPlanE2E : public VelmoraTest {
 protected:
  static std::string Plans() { return fmt::format("/v1/projects/{}/backup/plans", kProject); }
  static std::string Vaults() { return fmt::format("/v1/projects/{}/backup/vaults", kProject); }
};

TEST_F(BackupPlanE2E, LifecycleInPlaceReplaceImportDestroy) {
  Configure(PlanHCL("nightly", R"(  tag_selector = { backup = "nightly" })"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  auto created = State("velmora_backup_plan.main");
  const std::string id = created["id"];
  // No vault is configured, so this id is filled in from the platform.
  EXPECT_EQ(created["vault_id"].get<std::string>().rfind("bv-", 0), 0u);
  EXPECT_EQ(created["display_name"], "nightly");
  EXPECT_EQ(created["enabled"], true);
  // Attributes left out of the configuration stay null and do not turn into empty collections.
  EXPECT_TRUE(created["volume_ids"].is_null());
  EXPECT_TRUE(created["tags"].is_null());
  auto creates = Bodies("POST", Plans());
  ASSERT_EQ(creates.size(), 1u);
  // nlohmann::json keeps object keys sorted, so the dumped text is stable. Comparing all of it
  // also shows that the unset vault, volumes and tags are not sent.
  EXPECT_EQ(creates[0].dump(),
            R"({"enabled":true,"name":"nightly","retentionCount":7,"scheduleCron":"0 3 * * *",)"
            R"("tagSelector":{"backup":"nightly"}})");

  // In place: volumes the platform keeps sorted (the configured order
  // stays), the switch and the schedule, in one call.
  Configure(PlanHCL("nightly", R"(  tag_selector = { backup = "nightly" }
  volume_ids   = ["vol-b", "vol-a"]
  enabled      = false
  tags         = { team = "ops" })"));
  ASSERT_TRUE(fake().ClearRequests());
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  auto patches = Bodies("PATCH", Plans() + "/" + id);
  ASSERT_EQ(patches.size(), 1u);
  // Schedule and retention are sent again though unchanged, while the name is left out. The
  // volumes go in the configured order.
  EXPECT_EQ(patches[0], nlohmann::json::parse(R"({"enabled":false,"retentionCount":7,"scheduleCron":"0 3 * * *",
      "tagSelector":{"backup":"nightly"},"tags":{"team":"ops"},"volumeIds":["vol-b","vol-a"]})"));
  auto updated = State("velmora_backup_plan.main");
  EXPECT_EQ(updated["id"], id);
  // The state keeps b before a, although the import below reads a before b from the platform;
  // otherwise the reordering would look like a change.
  EXPECT_EQ(updated["volume_ids"], nlohmann::json::array({"vol-b", "vol-a"}));
  EXPECT_EQ(updated["enabled"], false);
  // Imported, it holds the platform's order of the same volumes: nothing to
  // change.
  ASSERT_TRUE(StateRemove("velmora_backup_plan.main")) << LastOutput();
  ASSERT_TRUE(Import("velmora_backup_plan.main", fmt::format("{}/{}", kProject, id))) << LastOutput();
  EXPECT_EQ(State("velmora_backup_plan.main")["volume_ids"], nlohmann::json::array({"vol-a", "vol-b"}));
  ASSERT_TRUE(Plan(kPlanNoChanges)) << LastOutput();

  // Removed from the configuration, the volumes, selector and tags are
  // cleared on the platform.
  Configure(PlanHCL("nightly", R"(  volume_ids = []
  enabled    = false)"));
  // Cleared once for the two applies that follow, so exactly two patches are expected, one from
  // each.
  ASSERT_TRUE(fake().ClearRequests());
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  Configure(PlanHCL("nightly", R"(  tag_selector = { backup = "weekly" }
  enabled      = false)"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  patches = Bodies("PATCH", Plans() + "/" + id);
  ASSERT_EQ(patches.size(), 2u);
  // Clearing needs explicit empty values in the patch, for the selector and tags that were left
  // out as well as for the volumes set to [].
  EXPECT_EQ(patches[0]["volumeIds"], nlohmann::json::array());
  EXPECT_EQ(patches[0]["tagSelector"], nlohmann::json::object());
  EXPECT_EQ(patches[0]["tags"], nlohmann::json::object());
  // Here volume_ids went from [] to not set, and the patch still sends an empty list.
  EXPECT_EQ(patches[1]["volumeIds"], nlohmann::json::array());
  auto stored = fake().Object(Plans() + "/" + id);
  ASSERT_TRUE(stored && stored->has_value());
  EXPECT_EQ((**stored)["volumeIds"], nlohmann::json::array());
  EXPECT_EQ((**stored)["tagSelector"], (nlohmann::json{{"backup", "weekly"}}));
  // The platform stores [] but the configuration has no volume_ids, so the state must hold null.
  EXPECT_TRUE(State("velmora_backup_plan.main")["volume_ids"].is_null());

  // A vault of its own replaces the plan.
  Configure(R"(resource "velmora_backup_vault" "v" {
  name = "offsite"
}
)" + PlanHCL("nightly", R"(  tag_selector = { backup = "weekly" }
  vault_id     = velmora_backup_vault.v.id)"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  auto replaced = State("velmora_backup_plan.main");
  EXPECT_NE(replaced["id"], id);
  EXPECT_EQ(replaced["vault_id"], State("velmora_backup_vault.v")["id"]);

  ASSERT_TRUE(StateRemove("velmora_backup_plan.main")) << LastOutput();
  ASSERT_TRUE(Import("velmora_backup_plan.main", fmt::format("{}/{}", kProject, replaced["id"].get<std::string>())))
      << LastOutput();
  ASSERT_TRUE(Plan(kPlanNoChanges)) << LastOutput();
  ASSERT_TRUE(StateRemove("velmora_backup_plan.main")) << LastOutput();
  // A vault's prefix in a plan's import ID is refused. The address was freed just before, so the
  // failure cannot come from a resource already tracked there.
  EXPECT_FALSE(Import("velmora_backup_plan.main", fmt::format("{}/bv-1", kProject)));
  EXPECT_NE(LastOutput().find("import ID must be <project-id>/<bp-id>"), std::string::npos) << LastOutput();
  // Tracked again so that the Destroy below reaches the plan.
  ASSERT_TRUE(Import("velmora_backup_plan.main", fmt::format("{}/{}", kProject, replaced["id"].get<std::string>())))
      << LastOutput();

  ASSERT_TRUE(Destroy()) << LastOutput();
  auto gone = fake().Object(Plans() + "/" + replaced["id"].get<std::string>());
  // Two layers: the call to the fake must succeed, and only then does the empty optional mean that
  // the plan is gone.
  ASSERT_TRUE(gone);
  EXPECT_FALSE(gone->has_value());
}

TEST_F(BackupPlanE2E, AVaultAPlanStillTargetsIsNotDeletedAndAVanishedPlanIsPlannedAgain) {
  Configure(R"(resource "velmora_backup_vault" "v" {
  name = "offsite"
}
)" + PlanHCL("nightly", R"(  volume_ids = ["vol-a"]
  vault_id   = velmora_backup_vault.v.id)"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  const std::string plan_id = State("velmora_backup_plan.main")["id"];
  ASSERT_TRUE(fake().RemoveObject(Plans() + "/" + plan_id));
  ASSERT_TRUE(Plan(kPlanHasChanges)) << LastOutput();
  EXPECT_NE(LastOutput().find("velmora_backup_plan.main will be created"), std::string::npos) << LastOutput();
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();

  // A plan made outside the configuration still targets the vault.
  const std::string vault = State("velmora_backup_vault.v")["id"];
  // Put straight into the fake, so Terraform does not know about it and cannot delete it before
  // the vault.
  ASSERT_TRUE(fake().PutObject(Plans() + "/bp-outside", {{"id", "bp-outside"}, {"vaultId", vault}, {"name", "x"}}));
  // The configured plan refers to the vault and is deleted first; the vault's own delete then
  // meets the conflict.
  EXPECT_FALSE(Destroy());
  EXPECT_NE(LastOutput().find("Delete backup vault"), std::string::npos) << LastOutput();
  EXPECT_NE(LastOutput().find("409"), std::string::npos) << LastOutput();
  // With the outside plan removed, a second destroy can finish.
  ASSERT_TRUE(fake().RemoveObject(Plans() + "/bp-outside"));
  ASSERT_TRUE(Destroy()) << LastOutput();

  // Three configurations with one bad value each: a retention of 0, a volume id without the vol-
  // prefix and a vault id in upper case. All must fail while planning.
  Configure(PlanHCL("nightly", R"(  volume_ids = ["vol-a"])", 0));
  EXPECT_TRUE(Plan(1));
  Configure(PlanHCL("nightly", R"(  volume_ids = ["disk-1"])"));
  EXPECT_TRUE(Plan(1));
  Configure(PlanHCL("nightly", R"(  vault_id = "bv-UPPER")"));
  EXPECT_TRUE(Plan(1));
}

}  // namespace
}  // namespace e2e
