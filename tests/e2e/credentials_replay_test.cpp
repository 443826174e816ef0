// The creates of credentials and other objects that carry a secret (an
// access key, a DNS provider's token, a private certificate and an imported
// one, a service account's signing key, a secret's value) under the real
// CLI against the fake platform, which keeps every answer by
// Idempotency-Key as a platform does. A create whose answer never arrives
// (the provider killed while it waits, or every answer lost) is found again
// by the next apply under the same key: exactly one object, tracked, and
// none left by destroy. The key of a create whose inputs hold a secret is
// sealed under the provider's token: the same provider sends the same key,
// another token another one.
#include <signal.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "tests/e2e/provider_processes.h"
#include "tests/e2e/velmora_fixture.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;

constexpr std::string_view kOwners = R"(
resource "velmora_secrets_secret" "s" {
  name = "db-password"
}

resource "velmora_iam_service_account" "sa" {
  display_name = "ci"
}
)";

constexpr const char* kVersionValue = "hunter2-Velmora-secret-7f3a";

// One type under test: its address in the configuration and where the fake
// keeps its objects (directly under `collection`).
struct Made {
  std::string address;
  std::string collection;
  std::string post;  // the path its create is posted to
};

class CredentialReplay : public VelmoraTest {
 protected:
  void SetUp() override {
    VelmoraTest::SetUp();
    if (IsSkipped()) return;
    Configure(kOwners);
    ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
    secret_ = State("velmora_secrets_secret.s")["id"];
    account_ = State("velmora_iam_service_account.sa")["id"];
    auto pem = fake().Control("POST", "acm/pem");
    ASSERT_TRUE(pem && pem->status == 201);
    pem_ = pem->body;
  }

  // The owners and one object of each of the five types.
  std::string Objects() const {
    return std::string(kOwners) + fmt::format(R"(
resource "velmora_s3_access_key" "k" {{
  display_name = "backup"
}}

resource "velmora_acm_dns_credential" "cf" {{
  name         = "cloudflare-main"
  dns_provider = "cloudflare"
  token        = "cf-token-7f3a"
  zones        = ["example.com"]
}}

resource "velmora_certificate" "private" {{
  type            = "private"
  domain_name     = "api.example.com"
  wait_for_issued = false
}}

resource "velmora_certificate" "imported" {{
  type            = "imported"
  name            = "edge"
  certificate_pem = {}
  private_key_pem = {}
}}

resource "velmora_iam_service_account_key" "sak" {{
  service_account_id = velmora_iam_service_account.sa.id
  label              = "deploy"
}}

resource "velmora_secrets_secret_version" "v" {{
  secret_id     = velmora_secrets_secret.s.id
  secret_string = "{}"
}}
)",
                                              HCLQuote(pem_["certificatePem"].get<std::string>()),
                                              HCLQuote(pem_["privateKeyPem"].get<std::string>()), kVersionValue);
  }

  std::vector<Made> Types() const {
    const std::string p = fmt::format("/v1/projects/{}", kProject);
    const std::string keys = fmt::format("{}/iam/service-accounts/{}/keys", p, account_);
    const std::string versions = fmt::format("{}/secrets/{}/versions", p, secret_);
    return {
        {"velmora_s3_access_key.k", p + "/objectstorage/access-keys/", p + "/objectstorage/access-keys"},
        {"velmora_acm_dns_credential.cf", p + "/acm/dns-credentials/", p + "/acm/dns-credentials"},
        {"velmora_certificate.private", p + "/acm/certificates/", p + "/acm/certificates"},
        {"velmora_certificate.imported", p + "/acm/certificates/", p + "/acm/certificates/actions/import"},
        {"velmora_iam_service_account_key.sak", keys + "/", keys},
        {"velmora_secrets_secret_version.v", versions + "/", fmt::format("{}/secrets/{}/value", p, secret_)},
    };
  }

  // The live objects directly under `collection`: a revoked signing key
  // counts as gone. Their ids, or their access key ids.
  std::set<std::string> Held(const std::string& collection) {
    std::set<std::string> out;
    auto got = fake().Control("GET", "objects");
    EXPECT_TRUE(got) << (got ? "" : got.error().Text());
    if (!got) return out;
    for (const auto& [path, object] : got->body["objects"].items()) {
      if (!path.starts_with(collection) || path.find('/', collection.size()) != std::string::npos) continue;
      if (object.contains("revokedAt")) continue;
      out.insert(object.value("id", object.value("accessKeyId", "")));
    }
    return out;
  }

  // What the state tracks of `made`, by the id the fake keeps it under.
  std::string Tracked(const Made& made) {
    const nlohmann::json st = State(made.address);
    return st.contains("access_key_id") ? st["access_key_id"].get<std::string>() : st["id"].get<std::string>();
  }

  // The certificates live in one collection: the two of the state, and no more.
  void ExpectOneEachTracked() {
    std::set<std::string> certificates;
    for (const Made& made : Types()) {
      SCOPED_TRACE(made.address);
      const std::string id = Tracked(made);
      if (made.collection.ends_with("/acm/certificates/")) {
        certificates.insert(id);
        continue;
      }
      EXPECT_EQ(Held(made.collection), std::set<std::string>{id});
    }
    EXPECT_EQ(Held(Types()[2].collection), certificates);
  }

  void ExpectNoneLeft() {
    for (const Made& made : Types()) EXPECT_THAT(Held(made.collection), ::testing::IsEmpty()) << made.address;
  }

  // Waits until the platform holds an object for each of the five types
  // (the six objects): the creates it was working on when the provider died.
  bool AwaitEveryCreateMade() {
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (std::chrono::steady_clock::now() < deadline) {
      bool all = Held(Types()[2].collection).size() == 2;
      for (const Made& made : Types()) all = all && !Held(made.collection).empty();
      if (all) return true;
      std::this_thread::sleep_for(100ms);
    }
    return false;
  }

  // The Idempotency-Keys of the POSTs to exactly `path`, oldest first.
  std::vector<std::string> PostKeys(const std::string& path) {
    std::vector<std::string> out;
    for (const auto& r : Calls("POST", path)) {
      if (r.value("path", "") != path) continue;
      const auto& h = r["headers"];
      out.push_back(h.contains("idempotency-key") ? h["idempotency-key"][0].get<std::string>() : "");
    }
    return out;
  }

  std::string secret_;
  std::string account_;
  nlohmann::json pem_;
};

// The provider killed after every create was sent and before any answer:
// the platform makes the objects, the CLI saves none, and the next apply's
// creates, under the same keys, are answered with them.
TEST_F(CredentialReplay, AProviderKilledBeforeTheAnswersLeavesNoSecondObject) {
  for (const Made& made : Types()) {
    // Each create waits before the platform acts on it, long enough for the
    // provider to be killed while it waits; the platform acts all the same.
    // Every time, not once: the certificates' two paths share a prefix, so
    // whichever create came first would use up the other's single delay.
    ASSERT_TRUE(fake().AddFault(
        {{"action", "delay"}, {"method", "POST"}, {"pathPrefix", made.post}, {"delayMs", 3000}, {"times", -1}}));
  }
  Configure(Objects());
  ASSERT_TRUE(fake().ClearRequests());
  auto apply = ws().Start({"apply", "-input=false", "-no-color", "-auto-approve", "-parallelism=10"});
  ASSERT_TRUE(apply) << apply.error().Text();
  const auto sent_by = std::chrono::steady_clock::now() + 60s;
  bool sent = false;
  while (!sent && std::chrono::steady_clock::now() < sent_by && !apply->Wait(50ms)) {
    sent = true;
    for (const Made& made : Types()) sent = sent && !PostKeys(made.post).empty();
  }
  ASSERT_TRUE(sent) << "not every create was sent\n" << apply->Stdout() << apply->Stderr();
  const std::vector<pid_t> providers = DescendantsRunning(apply->pid(), "terraform-provider-velmora");
  ASSERT_FALSE(providers.empty()) << "no provider process under the CLI";
  for (pid_t pid : providers) ASSERT_EQ(kill(pid, SIGKILL), 0) << pid;
  auto status = apply->Wait(30s);
  ASSERT_TRUE(status) << "apply still running 30 s after its provider was killed\n" << apply->Stdout();
  EXPECT_NE(status->code, 0) << apply->Stdout() << apply->Stderr();
  ASSERT_TRUE(AwaitEveryCreateMade()) << "the platform did not make every object it was sent";
  for (const Made& made : Types()) EXPECT_FALSE(ws().StateResource(made.address)) << made.address;

  ASSERT_TRUE(fake().ClearFaults());
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  ExpectOneEachTracked();
  ASSERT_TRUE(Destroy()) << LastOutput();
  ExpectNoneLeft();
}

// Every answer of every create lost on its way back, retries included: the
// apply fails with nothing saved, and the next one finds each object.
TEST_F(CredentialReplay, EveryAnswerLostLeavesNoSecondObject) {
  for (const Made& made : Types()) {
    ASSERT_TRUE(fake().AddFault({{"action", "drop-answer"}, {"method", "POST"}, {"pathPrefix", made.post},
                                 {"times", -1}}));
  }
  Configure(Objects());
  EXPECT_FALSE(Apply()) << LastOutput();
  for (const Made& made : Types()) EXPECT_FALSE(ws().StateResource(made.address)) << made.address;
  for (const Made& made : Types()) EXPECT_FALSE(Held(made.collection).empty()) << made.address;

  ASSERT_TRUE(fake().ClearFaults());
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  ExpectOneEachTracked();
  ASSERT_TRUE(Destroy()) << LastOutput();
  ExpectNoneLeft();
}

// The key of a secret version's put is sealed under the provider's token: a
// put forgotten by the state and sent again by the same provider carries
// the same key and finds the version it made; a provider with another
// token, sending the same value, carries another key (and so makes a
// version of its own, which its state then tracks).
TEST_F(CredentialReplay, TheKeyOfASecretsValueDependsOnTheProvidersToken) {
  const std::string version = fmt::format(R"(
resource "velmora_secrets_secret_version" "v" {{
  secret_id     = velmora_secrets_secret.s.id
  secret_string = "{}"
}}
)",
                                          kVersionValue);
  const std::string post = Types()[5].post;
  Configure(std::string(kOwners) + version);
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  const std::string first = State("velmora_secrets_secret_version.v")["id"];

  ASSERT_TRUE(StateRemove("velmora_secrets_secret_version.v")) << LastOutput();
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  EXPECT_EQ(State("velmora_secrets_secret_version.v")["id"], first) << "the same provider found its version";

  ASSERT_TRUE(StateRemove("velmora_secrets_secret_version.v")) << LastOutput();
  const std::string body = fmt::format("  endpoint = {}\n  token    = {}\n  project  = {}\n",
                                       HCLQuote(fake().endpoint()), HCLQuote("another-e2e-token"), HCLQuote(kProject));
  ASSERT_TRUE(ws().WriteFile("main.tf", VelmoraRootModule(body, std::string(kOwners) + version)));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  EXPECT_NE(State("velmora_secrets_secret_version.v")["id"], first);

  const std::vector<std::string> keys = PostKeys(post);
  ASSERT_EQ(keys.size(), 3u);
  EXPECT_EQ(keys[0], keys[1]) << "the same provider, the same key";
  EXPECT_NE(keys[2], keys[0]) << "another token, another key";
  for (const std::string& key : keys) EXPECT_THAT(key, ::testing::Not(::testing::HasSubstr(kVersionValue)));
}

}  // namespace
}  // namespace e2e
