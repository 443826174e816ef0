// The identity area's creates under the real CLI against the fake platform,
// which keeps every answer by Idempotency-Key as a platform does: objects
// destroyed, deleted behind Terraform's back or replaced are created again
// from the same configuration, with the same names, as new objects.
#include <map>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/e2e/velmora_fixture.h"

namespace e2e {
namespace {

constexpr std::string_view kObjects = R"(
resource "velmora_user" "u" {
  email        = "ada@example.com"
  display_name = "Ada"
}

resource "velmora_role_binding" "u" {
  user_id    = velmora_user.u.id
  role       = "project-admin"
  scope_type = "project"
  scope_id   = "p-e2e"
}

resource "velmora_iam_group" "g" {
  name = "operators"
}

resource "velmora_iam_group_role_binding" "g" {
  group_id   = velmora_iam_group.g.id
  role       = "project-admin"
  scope_type = "project"
  scope_id   = "p-e2e"
}

resource "velmora_iam_custom_policy" "p" {
  name       = "starters"
  scope_type = "project"
  scope_id   = "p-e2e"
  statements = [{ effect = "permit", actions = ["compute:StartInstance"], resources = { kind = "scope" } }]
}

resource "velmora_iam_policy_attachment" "p" {
  policy_id   = velmora_iam_custom_policy.p.id
  target_kind = "user"
  target_ref  = velmora_user.u.id
}

resource "velmora_iam_custom_role" "r" {
  name       = "auditor"
  scope_type = "project"
  statements = [{ effect = "permit", actions = ["compute:StartInstance"], resources = { kind = "scope" } }]
}

resource "velmora_iam_service_account" "sa" {
  display_name = "workload"
}

resource "velmora_iam_instance_profile" "ip" {
  name               = "web"
  display_name       = "Web"
  service_account_id = velmora_iam_service_account.sa.id
  trust_policy       = "permit (principal, action, resource);"
}

resource "velmora_iam_oidc_provider" "o" {
  name              = "corp"
  display_name      = "Corp"
  issuer_url        = "https://id.example.com"
  client_id         = "velmora"
  client_secret_ref = "kv/data/oidc#secret"
}
)";

// Each resource, the collection its creates are posted to, and whether its
// inputs name another of the objects (so that a new one of those gives its
// create a new key).
struct Created {
  std::string address;
  std::string collection;  // "{user}" / "{group}" / "{policy}": the id of that object in state
  bool names_another = false;
};
const std::vector<Created> kCreated = {
    {"velmora_user.u", "/v1/iam/users"},
    {"velmora_role_binding.u", "/v1/iam/users/{user}/role-bindings", true},
    {"velmora_iam_group.g", "/v1/iam/groups"},
    {"velmora_iam_group_role_binding.g", "/v1/iam/groups/{group}/role-bindings", true},
    {"velmora_iam_custom_policy.p", "/v1/iam/custom-policies"},
    {"velmora_iam_policy_attachment.p", "/v1/iam/custom-policies/{policy}/attachments", true},
    {"velmora_iam_custom_role.r", "/v1/iam/custom-roles"},
    {"velmora_iam_service_account.sa", "/v1/projects/p-e2e/iam/service-accounts"},
    {"velmora_iam_instance_profile.ip", "/v1/projects/p-e2e/iam/instance-profiles", true},
    {"velmora_iam_oidc_provider.o", "/v1/iam/oidc-providers"},
};

class IAMReplay : public VelmoraTest {
 protected:
  std::map<std::string, std::string> Ids() {
    std::map<std::string, std::string> out;
    for (const Created& c : kCreated) out[c.address] = State(c.address)["id"].get<std::string>();
    return out;
  }

  std::string Collection(const Created& c) {
    std::string path = c.collection;
    for (const auto& [mark, address] : std::map<std::string, std::string>{
             {"{user}", "velmora_user.u"}, {"{group}", "velmora_iam_group.g"}, {"{policy}", "velmora_iam_custom_policy.p"}}) {
      if (auto at = path.find(mark); at != std::string::npos) {
        path.replace(at, mark.size(), State(address)["id"].get<std::string>());
      }
    }
    return path;
  }

  // The Idempotency-Keys of the POSTs to exactly `path`.
  std::vector<std::string> PostKeys(const std::string& path) {
    std::vector<std::string> out;
    auto requests = fake().Requests(path);
    EXPECT_TRUE(requests);
    for (const auto& r : requests.value_or(std::vector<nlohmann::json>{})) {
      if (r.value("method", "") != "POST" || r.value("path", "") != path) continue;
      const auto& h = r["headers"];
      out.push_back(h.contains("idempotency-key") ? h["idempotency-key"][0].get<std::string>() : "");
    }
    return out;
  }
};

TEST_F(IAMReplay, DestroyedObjectsAreCreatedAgainWithTheSameInputs) {
  Configure(kObjects);
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  const auto first = Ids();
  ASSERT_TRUE(Destroy()) << LastOutput();

  // Every create repeats its key, and the platform replays the first
  // answer, naming an object that is gone: each is sent once more.
  ASSERT_TRUE(fake().ClearRequests());
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  const auto again = Ids();
  for (const Created& c : kCreated) {
    SCOPED_TRACE(c.address);
    EXPECT_NE(again.at(c.address), first.at(c.address));
    const auto keys = PostKeys(Collection(c));
    if (c.names_another) {
      EXPECT_EQ(keys.size(), 1u);
      continue;
    }
    ASSERT_EQ(keys.size(), 2u) << "the replayed answer, then a fresh key";
    EXPECT_NE(keys[0], keys[1]);
  }
  ASSERT_TRUE(Destroy()) << LastOutput();
}

TEST_F(IAMReplay, ObjectsDeletedBehindTerraformsBackOrReplacedAreCreatedAgain) {
  Configure(kObjects);
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  const auto first = Ids();

  // Bindings and an attachment whose principal and policy stay: their keys
  // repeat exactly.
  ASSERT_TRUE(fake().RemoveObject(Collection(kCreated[1]) + "/" + first.at("velmora_role_binding.u")));
  ASSERT_TRUE(fake().RemoveObject(Collection(kCreated[3]) + "/" + first.at("velmora_iam_group_role_binding.g")));
  ASSERT_TRUE(fake().RemoveObject(Collection(kCreated[5]) + "/" + first.at("velmora_iam_policy_attachment.p")));
  ASSERT_TRUE(fake().RemoveObject("/v1/iam/custom-roles/auditor"));
  ASSERT_TRUE(fake().RemoveObject("/v1/iam/oidc-providers/" + first.at("velmora_iam_oidc_provider.o")));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  const auto again = Ids();
  for (const std::string address : {"velmora_role_binding.u", "velmora_iam_group_role_binding.g",
                                    "velmora_iam_policy_attachment.p", "velmora_iam_custom_role.r",
                                    "velmora_iam_oidc_provider.o"}) {
    SCOPED_TRACE(address);
    EXPECT_NE(again.at(address), first.at(address));
  }
  EXPECT_EQ(again.at("velmora_user.u"), first.at("velmora_user.u"));

  // A replacement destroys and creates with the same inputs, so the same key.
  ws().SetEnv("TF_CLI_ARGS_apply", "-replace=velmora_iam_instance_profile.ip -replace=velmora_iam_group.g");
  ASSERT_TRUE(Apply()) << LastOutput();
  ws().SetEnv("TF_CLI_ARGS_apply", "");
  ASSERT_TRUE(Plan(0)) << LastOutput();
  EXPECT_NE(State("velmora_iam_instance_profile.ip")["id"], again.at("velmora_iam_instance_profile.ip"));
  EXPECT_NE(State("velmora_iam_group.g")["id"], again.at("velmora_iam_group.g"));
  auto group = fake().Object("/v1/iam/groups/" + State("velmora_iam_group.g")["id"].get<std::string>());
  ASSERT_TRUE(group && *group);
  ASSERT_TRUE(Destroy()) << LastOutput();
}

}  // namespace
}  // namespace e2e
