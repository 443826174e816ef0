// velmora_backup_vault under the real CLI against the fake platform.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <fmt/format.h>

#include "tests/e2e/velmora_fixture.h"

namespace e2e {
namespace {

// Checks that a backup vault is replaced on a change of tags or display name, can be imported, and
// is planned again after vanishing. Vault writes the HCL, and each test moves one state through
// successive configurations. Comparing ids between steps shows the replacements, and lookups in
// the fake confirm that old objects are gone.
std::string Vault(std::string_view name, std::string_view extra = "") {
  return fmt::format(R"(resource "velmora_backup_vault" "main" {{
  name = "{}"
{}
}}
)",
                     name, extra);
}

class BackupVaultE2E : public VelmoraTest {
 protected:
  static std::string Collection() { return fmt::format("/v1/projects/{}/backup/vaults", kProject); }
};

TEST_F(BackupVaultE2E, LifecycleReplaceImportDestroy) {
  // An empty tag map is not sent and stays empty.
  Configure(Vault("weekly", "  tags = {}"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  auto created = State("velmora_backup_vault.main");
  const std::string id = created["id"];
  EXPECT_EQ(id.rfind("bv-", 0), 0u);
  EXPECT_EQ(created["project_id"], kProject);
  EXPECT_EQ(created["display_name"], "weekly");
  EXPECT_EQ(created["tags"], nlohmann::json::object());
  auto creates = Bodies("POST", Collection());
  ASSERT_EQ(creates.size(), 1u);
  // Comparing the whole body shows that neither the empty tags nor the display name is sent,
  // though the state holds "weekly" for the latter, the same as the name.
  EXPECT_EQ(creates[0], (nlohmann::json{{"name", "weekly"}}));

  // Any change replaces the vault.
  Configure(Vault("weekly", R"(  tags = { env = "prod" })"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  auto retagged = State("velmora_backup_vault.main");
  EXPECT_NE(retagged["id"], id);
  EXPECT_EQ(retagged["tags"], (nlohmann::json{{"env", "prod"}}));
  EXPECT_EQ(retagged["display_name"], "weekly");
  auto old_vault = fake().Object(Collection() + "/" + id);
  // The lookup itself must succeed; the empty optional after it is what shows that the old vault
  // was deleted.
  ASSERT_TRUE(old_vault);
  EXPECT_FALSE(old_vault->has_value());

  Configure(Vault("weekly", R"(  tags         = { env = "prod" }
  display_name = "")"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  auto renamed = State("velmora_backup_vault.main");
  EXPECT_NE(renamed["id"], retagged["id"]);
  // A configured empty display name is kept and does not fall back to "weekly" as an unset one
  // does.
  EXPECT_EQ(renamed["display_name"], "");

  const std::string current = renamed["id"];
  ASSERT_TRUE(StateRemove("velmora_backup_vault.main")) << LastOutput();
  ASSERT_TRUE(Import("velmora_backup_vault.main", fmt::format("{}/{}", kProject, current))) << LastOutput();
  ASSERT_TRUE(Plan(kPlanNoChanges)) << LastOutput();
  ASSERT_TRUE(StateRemove("velmora_backup_vault.main")) << LastOutput();
  // The bare id lacks the project part and is refused, so the vault has to be imported once more
  // for Destroy to reach it.
  EXPECT_FALSE(Import("velmora_backup_vault.main", current));
  EXPECT_NE(LastOutput().find("import ID must be <project-id>/<bv-id>"), std::string::npos) << LastOutput();
  ASSERT_TRUE(Import("velmora_backup_vault.main", fmt::format("{}/{}", kProject, current))) << LastOutput();

  ASSERT_TRUE(Destroy()) << LastOutput();
  auto gone = fake().Object(Collection() + "/" + current);
  ASSERT_TRUE(gone);
  EXPECT_FALSE(gone->has_value());
}

TEST_F(BackupVaultE2E, AVanishedVaultIsPlannedAgainAndTheReservedNameIsRefused) {
  Configure(Vault("weekly"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  // Tags that are not configured are null, unlike the configured empty map in the test above,
  // which stays {}.
  EXPECT_TRUE(State("velmora_backup_vault.main")["tags"].is_null());
  ASSERT_TRUE(fake().RemoveObject(Collection() + "/" + State("velmora_backup_vault.main")["id"].get<std::string>()));
  ASSERT_TRUE(Plan(kPlanHasChanges)) << LastOutput();
  EXPECT_NE(LastOutput().find("velmora_backup_vault.main will be created"), std::string::npos) << LastOutput();

  // The reserved name gets through planning and is refused at the create, as the error title
  // shows.
  Configure(Vault("default"));
  EXPECT_FALSE(Apply());
  EXPECT_NE(LastOutput().find("Create backup vault"), std::string::npos) << LastOutput();
  // The capital letter, by contrast, already fails the plan.
  Configure(Vault("Weekly"));
  EXPECT_TRUE(Plan(1));
}

}  // namespace
}  // namespace e2e
