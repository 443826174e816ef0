// The identity area's service accounts and their signing keys under the
// real OpenTofu CLI against the fake platform.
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

constexpr std::string_view kAccounts = "/v1/projects/p-e2e/iam/service-accounts";

class IAMAccounts : public VelmoraTest {};

std::string Account(std::string_view extra) {
  return fmt::format(R"(
resource "velmora_iam_service_account" "sa" {{
{}
}}
)",
                     extra);
}

TEST_F(IAMAccounts, ServiceAccountLifecycle) {
  // Created disabled: the create, then the update that sets the state.
  Configure(Account("  display_name = \"ci\"\n  description = \"pipelines\"\n  state = \"disabled\""));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  nlohmann::json st = State("velmora_iam_service_account.sa");
  const std::string id = st["id"];
  EXPECT_THAT(id, ::testing::StartsWith("sa-"));
  EXPECT_EQ(st["project_id"], kProject);
  EXPECT_EQ(st["state"], "disabled");
  std::vector<nlohmann::json> creates = Calls("POST", kAccounts);
  ASSERT_EQ(creates.size(), 1u);
  EXPECT_EQ(Body(creates[0]), nlohmann::json({{"description", "pipelines"}, {"displayName", "ci"}}));
  std::vector<nlohmann::json> patches = Calls("PATCH", kAccounts);
  ASSERT_EQ(patches.size(), 1u);
  EXPECT_EQ(Body(patches[0]), nlohmann::json({{"state", "disabled"}}));

  // A new name, with the description removed and the state left to the
  // platform: the name is sent and the description cleared, and the
  // platform's state stays.
  ASSERT_TRUE(fake().ClearRequests());
  Configure(Account("  display_name = \"ci-2\""));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  patches = Calls("PATCH", kAccounts);
  ASSERT_EQ(patches.size(), 1u);
  EXPECT_EQ(Body(patches[0]), nlohmann::json({{"description", ""}, {"displayName", "ci-2"}}));
  st = State("velmora_iam_service_account.sa");
  EXPECT_TRUE(st["description"].is_null());
  EXPECT_EQ(st["state"], "disabled");

  // Imported with and without the project part.
  for (const std::string& import_id : {id, fmt::format("{}/{}", kProject, id)}) {
    SCOPED_TRACE(import_id);
    ASSERT_TRUE(StateRemove("velmora_iam_service_account.sa"));
    ASSERT_TRUE(Import("velmora_iam_service_account.sa", import_id)) << LastOutput();
    ASSERT_TRUE(Plan(kPlanNoChanges)) << LastOutput();
  }

  // Another project is another account.
  Configure(Account("  display_name = \"ci-2\"\n  project_id = \"p-other\""));
  ASSERT_TRUE(Plan(kPlanHasChanges));
  EXPECT_THAT(LastOutput(), HasSubstr("must be replaced"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  const std::string other = State("velmora_iam_service_account.sa")["id"];

  // Gone behind Terraform's back: planned as a create.
  ASSERT_TRUE(fake().RemoveObject("/v1/projects/p-other/iam/service-accounts/" + other));
  ASSERT_TRUE(Plan(kPlanHasChanges));
  EXPECT_THAT(LastOutput(), HasSubstr("will be created"));
  ASSERT_TRUE(Destroy()) << LastOutput();
}

TEST_F(IAMAccounts, AFailedFollowUpKeepsTheAccountTainted) {
  ASSERT_TRUE(fake().AddFault(
      {{"action", "status"}, {"method", "PATCH"}, {"pathPrefix", std::string(kAccounts)}, {"times", 1}, {"status", 500},
       {"body", R"({"code":"INTERNAL","detail":"state change failed","status":500,"title":"Internal"})"}}));
  ASSERT_TRUE(fake().AddFault(
      {{"action", "status"}, {"method", "PATCH"}, {"pathPrefix", std::string(kAccounts)}, {"times", 4}, {"status", 500}}));
  Configure(Account("  display_name = \"ci\"\n  state = \"disabled\""));
  ASSERT_TRUE(Init());
  ASSERT_TRUE(ws().Expect({"apply", "-input=false", "-no-color", "-auto-approve"}, 1)) << LastOutput();
  EXPECT_THAT(LastOutput(), HasSubstr("Create service account"));
  EXPECT_EQ(State("velmora_iam_service_account.sa")["state"], "active");
  ASSERT_TRUE(fake().ClearFaults());
  ASSERT_TRUE(Plan(kPlanHasChanges));
  EXPECT_THAT(LastOutput(), HasSubstr("is tainted, so it must be replaced"));
  ASSERT_TRUE(Destroy()) << LastOutput();
}

std::string Key(std::string_view label) {
  return fmt::format(R"(
resource "velmora_iam_service_account" "sa" {{
  display_name = "deployer"
}}

resource "velmora_iam_service_account_key" "k" {{
  service_account_id = velmora_iam_service_account.sa.id
  label              = {}
}}
)",
                     HCLQuote(label));
}

TEST_F(IAMAccounts, SigningKeyLifecycle) {
  Configure(Key("first"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  nlohmann::json st = State("velmora_iam_service_account_key.k");
  const std::string account = State("velmora_iam_service_account.sa")["id"];
  const std::string id = st["id"];
  const std::string secret = st["secret"];
  EXPECT_THAT(id, ::testing::StartsWith("sak-"));
  EXPECT_THAT(secret, ::testing::StartsWith("vsk_"));
  EXPECT_EQ(st["ttl"], "");
  EXPECT_THAT(LastOutput(), Not(HasSubstr(secret)));
  // The platform never shows the secret again; the state keeps it.
  ASSERT_TRUE(ws().Expect({"apply", "-refresh-only", "-input=false", "-no-color", "-auto-approve"}));
  EXPECT_EQ(State("velmora_iam_service_account_key.k")["secret"], secret);

  // Imported: no secret, and no ttl, comes back.
  ASSERT_TRUE(StateRemove("velmora_iam_service_account_key.k"));
  ASSERT_TRUE(Import("velmora_iam_service_account_key.k", account + "/" + id)) << LastOutput();
  ASSERT_TRUE(Plan(kPlanNoChanges)) << LastOutput();
  st = State("velmora_iam_service_account_key.k");
  EXPECT_TRUE(st["secret"].is_null());
  EXPECT_TRUE(st["ttl"].is_null());
  EXPECT_EQ(st["label"], "first");
  ASSERT_TRUE(Init());
  ASSERT_TRUE(ws().Expect({"import", "-input=false", "-no-color", "velmora_iam_service_account_key.x", id}, 1));

  // A new label is a new key with a new secret; the old one is revoked.
  ASSERT_TRUE(fake().ClearRequests());
  Configure(Key("second"));
  ASSERT_TRUE(Plan(kPlanHasChanges));
  EXPECT_THAT(LastOutput(), HasSubstr("must be replaced"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  st = State("velmora_iam_service_account_key.k");
  EXPECT_NE(st["id"], id);
  EXPECT_THAT(st["secret"].get<std::string>(), ::testing::StartsWith("vsk_"));
  std::vector<nlohmann::json> revokes = Calls("DELETE", kAccounts);
  ASSERT_EQ(revokes.size(), 1u);
  EXPECT_EQ(revokes[0]["path"], fmt::format("{}/{}/keys/{}", kAccounts, account, id));
  // A revoked key still reads; it stays in the state of whoever holds it.
  auto revoked = fake().Object(fmt::format("{}/{}/keys/{}", kAccounts, account, id));
  ASSERT_TRUE(revoked && revoked->has_value());
  EXPECT_TRUE((*revoked)->contains("revokedAt"));

  // Gone behind Terraform's back: planned as a create.
  ASSERT_TRUE(fake().RemoveObject(fmt::format("{}/{}/keys/{}", kAccounts, account, st["id"].get<std::string>())));
  ASSERT_TRUE(Plan(kPlanHasChanges));
  EXPECT_THAT(LastOutput(), HasSubstr("velmora_iam_service_account_key.k will be created"));
  ASSERT_TRUE(Destroy()) << LastOutput();
}

TEST_F(IAMAccounts, AKeyAnsweredWithoutASecretStoresNone) {
  Configure(R"(
resource "velmora_iam_service_account" "sa" {
  display_name = "deployer"
}
)");
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  // The key the answer names is there to read back, as the key a platform
  // made is; only the answer lacks the secret.
  const nlohmann::json bare = {{"createdAt", "2026-01-01T00:00:00Z"}, {"id", "sak-bare"}, {"kind", "sak"}};
  ASSERT_TRUE(fake().PutObject(
      fmt::format("{}/{}/keys/sak-bare", kAccounts, State("velmora_iam_service_account.sa")["id"].get<std::string>()),
      bare));
  ASSERT_TRUE(fake().AddFault({{"action", "malformed-body"},
                               {"method", "POST"},
                               {"pathPrefix", std::string(kAccounts) + "/"},
                               {"times", 1},
                               {"contentType", "application/json"},
                               {"body", bare.dump()}}));
  Configure(Key("bare"));
  ASSERT_TRUE(Apply()) << LastOutput();
  nlohmann::json st = State("velmora_iam_service_account_key.k");
  EXPECT_EQ(st["id"], "sak-bare");
  EXPECT_TRUE(st["secret"].is_null());
  EXPECT_EQ(st["label"], "bare");
  ASSERT_TRUE(Destroy()) << LastOutput();
}

}  // namespace
}  // namespace e2e
