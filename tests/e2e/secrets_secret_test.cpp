// The secrets resources under the real CLI against the fake platform: a
// secret's whole life (create, a plan with nothing to do, changes in place,
// a replacement, import, a secret gone behind Terraform's back, destroy),
// its versions (a new value replaces the version; a labelled one is kept on
// the platform with a warning) and its rotation schedule (changed in place;
// a put the platform rewrote is kept as planned and shows as drift), and no
// secret value in the trace logs.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <fmt/format.h>

#include "base/crypto.h"
#include "base/text.h"
#include "tests/e2e/velmora_fixture.h"

namespace e2e {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

std::string Secret(std::string_view name, std::string_view extra) {
  return fmt::format(R"(resource "velmora_secrets_secret" "db" {{
  name = "{}"
{}
}}
)",
                     name, extra);
}

std::string Version(std::string_view value, std::string_view label = "v") {
  return fmt::format(R"(resource "velmora_secrets_secret_version" "{}" {{
  secret_id     = velmora_secrets_secret.db.id
  secret_string = "{}"
}}
)",
                     label, value);
}

std::string Rotation(std::string_view cron) {
  return fmt::format(R"(resource "velmora_secrets_rotation_schedule" "r" {{
  secret_id       = velmora_secrets_secret.db.id
  rotation_type   = "db_master"
  rotation_target = "db-orders"
  schedule_cron   = "{}"
}}
)",
                     cron);
}

class SecretsE2E : public VelmoraTest {
 protected:
  std::string SecretPath(const std::string& id) const { return fmt::format("/v1/projects/{}/secrets/{}", kProject, id); }
  testing::AssertionResult ApplyFails() {
    if (auto r = Init(); !r) return r;
    return ws().Expect({"apply", "-input=false", "-no-color", "-auto-approve"}, 1);
  }
  int Count(std::string_view method, std::string_view suffix) {
    auto requests = fake().Requests();
    EXPECT_TRUE(requests);
    int n = 0;
    for (const auto& r : requests.value_or(std::vector<nlohmann::json>{})) {
      n += r.value("method", "") == method && r.value("path", "").ends_with(suffix) ? 1 : 0;
    }
    return n;
  }
};

TEST_F(SecretsE2E, SecretLifecycleInPlaceReplaceImportGoneDestroy) {
  // An empty description and empty tags: the platform keeps neither.
  Configure(Secret("prod/db/password", "  description = \"\"\n  tags = {}"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  auto created = State("velmora_secrets_secret.db");
  const std::string id = created["id"];
  EXPECT_TRUE(id.starts_with("s-"));
  EXPECT_EQ(created["project_id"], kProject);
  EXPECT_EQ(created["description"], "");
  EXPECT_EQ(created["tags"], nlohmann::json::object());
  EXPECT_EQ(created["recovery_window_days"], 30);
  EXPECT_EQ(created["arn"], fmt::format("arn:velmora:secrets:region-1:{}:secret/{}", kProject, id));

  // In place: description, window and tags in one PATCH.
  Configure(Secret("prod/db/password", "  description = \"orders\"\n  recovery_window_days = 7\n  tags = { team = \"db\" }"));
  ASSERT_TRUE(fake().ClearRequests());
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  auto updated = State("velmora_secrets_secret.db");
  EXPECT_EQ(updated["id"], id);
  EXPECT_EQ(updated["description"], "orders");
  EXPECT_EQ(updated["recovery_window_days"], 7);
  EXPECT_EQ(updated["tags"], nlohmann::json({{"team", "db"}}));
  EXPECT_EQ(Count("PATCH", "/secrets/" + id), 1);

  // Imported by project and identifier, nothing to change.
  ASSERT_TRUE(StateRemove("velmora_secrets_secret.db"));
  ASSERT_TRUE(Import("velmora_secrets_secret.db", fmt::format("{}/{}", kProject, id))) << LastOutput();
  EXPECT_EQ(State("velmora_secrets_secret.db")["id"], id);
  ASSERT_TRUE(Plan(kPlanNoChanges)) << LastOutput();

  // A new name is a new secret.
  Configure(Secret("prod/db/password-2", "  description = \"orders\"\n  recovery_window_days = 7\n  tags = { team = \"db\" }"));
  ASSERT_TRUE(Plan(kPlanHasChanges));
  EXPECT_THAT(LastOutput(), HasSubstr("must be replaced"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  const std::string second = State("velmora_secrets_secret.db")["id"];
  EXPECT_NE(second, id);
  auto first = fake().Object(SecretPath(id));
  ASSERT_TRUE(first);
  EXPECT_FALSE(first->has_value());

  // Gone behind Terraform's back: planned again, and created again under
  // the same inputs although the platform still holds the first answer.
  ASSERT_TRUE(fake().RemoveObject(SecretPath(second)));
  ASSERT_TRUE(Plan(kPlanHasChanges)) << LastOutput();
  EXPECT_THAT(LastOutput(), HasSubstr("velmora_secrets_secret.db will be created"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  EXPECT_NE(State("velmora_secrets_secret.db")["id"], second);

  ASSERT_TRUE(Destroy()) << LastOutput();
  auto held = fake().Control("GET", "objects");
  ASSERT_TRUE(held);
  for (const auto& [path, object] : held->body["objects"].items()) EXPECT_FALSE(path.find("/secrets/") != std::string::npos) << path;
}

TEST_F(SecretsE2E, VersionsAndRotationSchedules) {
  Configure(Secret("orders/master", "") + Version("hunter2-Velmora-first") + Rotation("0 3 1 * *"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  auto version = State("velmora_secrets_secret_version.v");
  const std::string first = version["id"];
  EXPECT_EQ(version["value_kind"], "string");
  EXPECT_EQ(version["version_stage"], "CURRENT");
  EXPECT_EQ(version["version_stages"], nlohmann::json::array({"CURRENT"}));
  EXPECT_EQ(version["value_bytes"], 21);
  auto rotation = State("velmora_secrets_rotation_schedule.r");
  EXPECT_EQ(rotation["enabled"], true);
  EXPECT_EQ(rotation["rotation_window_hours"], 6);
  EXPECT_TRUE(rotation["id"].get<std::string>().starts_with("rot-"));

  // A new value replaces the version. The old one is still CURRENT when it
  // is destroyed, so the platform keeps it, with a warning.
  Configure(Secret("orders/master", "") + Version("hunter2-Velmora-second") + Rotation("0 3 1 * *"));
  ASSERT_TRUE(Apply()) << LastOutput();
  EXPECT_THAT(LastOutput(), HasSubstr("Secret version kept on the platform"));
  EXPECT_THAT(LastOutput(), HasSubstr(first));
  ASSERT_TRUE(Plan(kPlanNoChanges)) << LastOutput();
  EXPECT_NE(State("velmora_secrets_secret_version.v")["id"], first);
  const std::string secret = State("velmora_secrets_secret.db")["id"];
  auto kept = fake().Object(SecretPath(secret) + "/versions/" + first);
  ASSERT_TRUE(kept && kept->has_value());
  EXPECT_EQ((**kept)["versionStages"], nlohmann::json::array({"PREVIOUS"}));

  // The schedule changes in place. A platform that rewrites the target on
  // the put: the apply holds the plan, the next refresh shows the drift,
  // and one more apply puts it right.
  auto rewrite = fake().Control("POST", "secrets/rotation-rewrites", {{"rotationTarget", "db-orders-primary"}});
  ASSERT_TRUE(rewrite && rewrite->status == 201);
  Configure(Secret("orders/master", "") + Version("hunter2-Velmora-second") + Rotation("30 2 * * 0"));
  ASSERT_TRUE(fake().ClearRequests());
  ASSERT_TRUE(Apply()) << LastOutput();
  EXPECT_EQ(Count("POST", "/rotation"), 1);
  EXPECT_EQ(State("velmora_secrets_rotation_schedule.r")["rotation_target"], "db-orders");
  ASSERT_TRUE(Plan(kPlanHasChanges)) << LastOutput();
  EXPECT_THAT(LastOutput(), HasSubstr("updated in-place"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();

  // A version gone behind Terraform's back is planned again.
  const std::string current = State("velmora_secrets_secret_version.v")["id"];
  ASSERT_TRUE(fake().RemoveObject(SecretPath(secret) + "/versions/" + current));
  ASSERT_TRUE(Plan(kPlanHasChanges)) << LastOutput();
  EXPECT_THAT(LastOutput(), HasSubstr("velmora_secrets_secret_version.v will be created"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();

  // The schedule moved to another secret is a new schedule.
  const std::string other = R"(resource "velmora_secrets_secret" "other" {
  name = "orders/replica"
}
)";
  std::string moved = Rotation("30 2 * * 0");
  moved.replace(moved.find("velmora_secrets_secret.db.id"), 28, "velmora_secrets_secret.other.id");
  Configure(Secret("orders/master", "") + other + Version("hunter2-Velmora-second") + moved);
  ASSERT_TRUE(Plan(kPlanHasChanges));
  EXPECT_THAT(LastOutput(), HasSubstr("must be replaced"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  auto old_schedule = fake().Object(SecretPath(secret) + "/rotation");
  ASSERT_TRUE(old_schedule);
  EXPECT_FALSE(old_schedule->has_value());
  Configure(Secret("orders/master", "") + Version("hunter2-Velmora-second") + Rotation("30 2 * * 0"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();

  // Neither can be imported.
  for (const std::string address : {"velmora_secrets_secret_version.v", "velmora_secrets_rotation_schedule.r"}) {
    SCOPED_TRACE(address);
    ASSERT_TRUE(StateRemove(address));
    EXPECT_FALSE(Import(address, secret));
    EXPECT_THAT(LastOutput(), HasSubstr("Import Not Implemented"));
  }

  // Values refused before anything is sent.
  struct Case {
    std::string hcl;
    std::string says;
  };
  const std::vector<Case> refused = {
      {Secret("orders/master", "") + Version(""), "secret_string"},
      {Secret("orders/master", "") + R"(resource "velmora_secrets_rotation_schedule" "r" {
  secret_id             = velmora_secrets_secret.db.id
  rotation_type         = "db-master"
  rotation_target       = "db-orders"
  schedule_cron         = "0 3 * * *"
  rotation_window_hours = 169
})",
       "rotation_type"},
  };
  for (const Case& c : refused) {
    Configure(c.hcl);
    ASSERT_TRUE(fake().ClearRequests());
    EXPECT_FALSE(Plan(kPlanNoChanges));
    EXPECT_THAT(LastOutput(), HasSubstr(c.says));
    EXPECT_EQ(Count("POST", "/value") + Count("POST", "/rotation"), 0);
  }

  // Gone behind Terraform's back: the schedule is planned again.
  Configure(Secret("orders/master", "") + Rotation("30 2 * * 0"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  ASSERT_TRUE(fake().RemoveObject(SecretPath(secret) + "/rotation"));
  ASSERT_TRUE(Plan(kPlanHasChanges)) << LastOutput();
  EXPECT_THAT(LastOutput(), HasSubstr("velmora_secrets_rotation_schedule.r will be created"));
  ASSERT_TRUE(Destroy()) << LastOutput();
}

TEST_F(SecretsE2E, FaultsLeaveThePlatformHoldingWhatTheStateTracks) {
  const std::string secrets = fmt::format("/v1/projects/{}/secrets", kProject);
  // The secret, then its version, then its schedule, each applied under the
  // fault; afterwards the platform holds exactly what the state tracks.
  const std::vector<std::string> stages = {
      Secret("faulty", ""), Secret("faulty", "") + Version("hunter2-Velmora-fault"),
      Secret("faulty", "") + Version("hunter2-Velmora-fault") + Rotation("0 3 * * *")};
  struct Fault {
    std::string name;
    nlohmann::json body;
  };
  const std::vector<Fault> faults = {
      {"an answer lost after the platform acted", {{"action", "drop-answer"}, {"method", "POST"}, {"times", 2}}},
      {"a malformed body", {{"action", "malformed-body"}, {"method", "POST"}, {"times", 1}}},
      {"a wrong content type", {{"action", "content-type"}, {"method", "POST"}, {"times", 1}}},
      {"503 then success", {{"method", "POST"}, {"status", 503}, {"retryAfter", "1"}, {"times", 2}}},
  };
  for (const Fault& f : faults) {
    SCOPED_TRACE(f.name);
    for (const std::string& hcl : stages) {
      Configure(hcl);
      ASSERT_TRUE(fake().AddFault(f.body));
      ASSERT_TRUE(Apply()) << LastOutput();
      ASSERT_TRUE(fake().ClearFaults());
      ASSERT_TRUE(Plan(kPlanNoChanges)) << LastOutput();
    }
    // One secret, one version, one schedule: those the state tracks.
    const std::string id = State("velmora_secrets_secret.db")["id"];
    std::vector<std::string> held;
    auto objects = fake().Control("GET", "objects");
    ASSERT_TRUE(objects);
    for (const auto& [path, object] : objects->body["objects"].items()) {
      if (path.starts_with(secrets + "/")) held.push_back(path.substr(secrets.size() + 1));
    }
    EXPECT_EQ(held, (std::vector<std::string>{
                        id, id + "/rotation",
                        id + "/versions/" + State("velmora_secrets_secret_version.v")["id"].get<std::string>()}));
    ASSERT_TRUE(Destroy()) << LastOutput();
  }
}

// Every form in which the provider could write a value: plain, quoted as
// JSON or Go would, and Base64 at each of the three alignments.
std::vector<std::string> Encodings(const std::string& secret) {
  std::vector<std::string> out = {secret, base::Quote(secret)};
  for (const std::string& lead : {std::string(), std::string("x"), std::string("xx")}) {
    std::string b64 = base::Base64Encode(lead + secret);
    const std::size_t skip = lead.empty() ? 0 : 4;  // the leading group holds the lead
    while (!b64.empty() && b64.back() == '=') b64.pop_back();
    if (b64.size() > skip + 4) out.push_back(b64.substr(skip, b64.size() - skip - 4));
  }
  return out;
}

TEST_F(SecretsE2E, NoSecretValueInTheLogsAtTrace) {
  const std::string value = "hunter2-Velmora-9c1e-value";
  Configure(Secret("trace/value", "") + Version(value));
  ws().SetEnv("TF_LOG", "trace");
  ASSERT_TRUE(Apply()) << LastOutput();
  std::string logs = ws().last().stdout_text + ws().last().stderr_text;
  ASSERT_TRUE(Plan(kPlanNoChanges)) << LastOutput();
  logs += ws().last().stdout_text + ws().last().stderr_text;
  // A refused value: the provider's error text, which is at value_kind,
  // so that the CLI's quote of the configuration shows no secret.
  Configure(Secret("trace/value", "") + Version(value) +
            R"(resource "velmora_secrets_secret_version" "json" {
  secret_id     = velmora_secrets_secret.db.id
  secret_string = "hunter2-Velmora-9c1e-value{"
  value_kind    = "key_value_json"
})");
  ASSERT_TRUE(ApplyFails());
  logs += ws().last().stdout_text + ws().last().stderr_text;
  EXPECT_THAT(LastOutput(), HasSubstr("must hold one JSON object"));
  Configure(Secret("trace/value", "") + Version(value));
  ASSERT_TRUE(Destroy()) << LastOutput();
  logs += ws().last().stdout_text + ws().last().stderr_text;
  ASSERT_THAT(logs, HasSubstr("[TRACE]")) << "the run logged at trace";
  for (const std::string& form : Encodings(value)) EXPECT_THAT(logs, Not(HasSubstr(form))) << form;
}

}  // namespace
}  // namespace e2e
