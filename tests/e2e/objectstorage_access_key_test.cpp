// velmora_s3_access_key under the real CLI against the fake platform: the
// secret kept from the create's answer alone, a key found, a key missing
// from a complete listing (planned again), a key not in a truncated listing
// (kept, with a warning), a new display name replacing the key, import, and
// the secret in no log line at trace.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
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

constexpr const char* kKeys = R"(resource "velmora_s3_access_key" "ci" {
}

resource "velmora_s3_access_key" "backup" {
  display_name = "backup"
}
)";

class AccessKeyE2E : public VelmoraTest {
 protected:
  std::string KeyPath(const std::string& id) const {
    return fmt::format("/v1/projects/{}/objectstorage/access-keys/{}", kProject, id);
  }
};

TEST_F(AccessKeyE2E, FoundMissingTruncatedReplacedImported) {
  Configure(kKeys);
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  auto ci = State("velmora_s3_access_key.ci");
  const std::string ci_id = ci["access_key_id"];
  const std::string secret = ci["secret_access_key"];
  EXPECT_FALSE(secret.empty());
  EXPECT_EQ(ci["display_name"], "");
  EXPECT_EQ(ci["project_id"], kProject);
  EXPECT_EQ(State("velmora_s3_access_key.backup")["display_name"], "backup");
  const std::string backup_id = State("velmora_s3_access_key.backup")["access_key_id"];

  // A listing cut after the first key: the second is kept, with a warning.
  auto cut = fake().Control("PUT", "objectstorage/settings", {{"keysPageSize", 1}});
  ASSERT_TRUE(cut && cut->status == 200);
  ASSERT_TRUE(Plan(kPlanNoChanges)) << LastOutput();
  EXPECT_THAT(LastOutput(), HasSubstr("Access key not in a complete listing"));
  EXPECT_EQ(State("velmora_s3_access_key.backup")["access_key_id"], backup_id);
  cut = fake().Control("PUT", "objectstorage/settings", {{"keysPageSize", 0}});
  ASSERT_TRUE(cut && cut->status == 200);

  // Gone from a complete listing: planned again.
  ASSERT_TRUE(fake().RemoveObject(KeyPath(backup_id)));
  ASSERT_TRUE(Plan(kPlanHasChanges)) << LastOutput();
  EXPECT_THAT(LastOutput(), HasSubstr("velmora_s3_access_key.backup will be created"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();

  // A new display name is a new key, with a new secret.
  Configure(std::string(kKeys).replace(std::string(kKeys).find("{\n}"), 3, "{\n  display_name = \"ci\"\n}"));
  ASSERT_TRUE(Plan(kPlanHasChanges));
  EXPECT_THAT(LastOutput(), HasSubstr("must be replaced"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  auto replaced = State("velmora_s3_access_key.ci");
  EXPECT_NE(replaced["access_key_id"], ci_id);
  EXPECT_NE(replaced["secret_access_key"], secret);
  auto old_key = fake().Object(KeyPath(ci_id));
  ASSERT_TRUE(old_key);
  EXPECT_FALSE(old_key->has_value());

  // Imported: the secret never comes back, and nothing is to change.
  const std::string id = replaced["access_key_id"];
  ASSERT_TRUE(StateRemove("velmora_s3_access_key.ci"));
  ASSERT_TRUE(Import("velmora_s3_access_key.ci", fmt::format("{}/{}", kProject, id))) << LastOutput();
  EXPECT_TRUE(State("velmora_s3_access_key.ci")["secret_access_key"].is_null());
  EXPECT_EQ(State("velmora_s3_access_key.ci")["display_name"], "ci");
  ASSERT_TRUE(Plan(kPlanNoChanges)) << LastOutput();
  EXPECT_FALSE(Import("velmora_s3_access_key.other", "a/b/c"));

  ASSERT_TRUE(Destroy()) << LastOutput();
  auto held = fake().Control("GET", "objects");
  ASSERT_TRUE(held);
  for (const auto& [path, object] : held->body["objects"].items()) {
    EXPECT_EQ(path.find("/access-keys/"), std::string::npos) << path;
  }
}

TEST_F(AccessKeyE2E, FaultsLeaveThePlatformHoldingWhatTheStateTracks) {
  struct Fault {
    std::string name;
    std::vector<nlohmann::json> body;
  };
  const std::string prefix = fmt::format("/v1/projects/{}/objectstorage/", kProject);
  // Each answer that cannot be read is asked for again once: one fault per
  // collection.
  auto per_collection = [&](const std::string& action) {
    std::vector<nlohmann::json> out;
    for (const char* collection : {"access-keys", "buckets"}) {
      out.push_back({{"action", action}, {"method", "POST"}, {"pathPrefix", prefix + collection}, {"times", 1}});
    }
    return out;
  };
  const std::vector<Fault> faults = {
      {"answers lost after the platform acted", {{{"action", "drop-answer"}, {"method", "POST"}, {"times", 3}}}},
      {"malformed bodies", per_collection("malformed-body")},
      {"wrong content types", per_collection("content-type")},
  };
  Configure(std::string(kKeys) + R"(resource "velmora_s3_bucket" "b" {
  name = "faulty"
})");
  for (const Fault& f : faults) {
    SCOPED_TRACE(f.name);
    for (const auto& fault : f.body) ASSERT_TRUE(fake().AddFault(fault));
    ASSERT_TRUE(Apply()) << LastOutput();
    ASSERT_TRUE(Plan(kPlanNoChanges)) << LastOutput();
    ASSERT_TRUE(fake().ClearFaults());
    std::set<std::string> held;
    auto objects = fake().Control("GET", "objects");
    ASSERT_TRUE(objects);
    for (const auto& [path, object] : objects->body["objects"].items()) {
      if (path.starts_with(prefix)) held.insert(path.substr(prefix.size()));
    }
    EXPECT_EQ(held, (std::set<std::string>{
                        "access-keys/" + State("velmora_s3_access_key.ci")["access_key_id"].get<std::string>(),
                        "access-keys/" + State("velmora_s3_access_key.backup")["access_key_id"].get<std::string>(),
                        "buckets/" + State("velmora_s3_bucket.b")["bucket_id"].get<std::string>()}));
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

TEST_F(AccessKeyE2E, NoSecretAccessKeyInTheLogsAtTrace) {
  Configure(kKeys);
  ws().SetEnv("TF_LOG", "trace");
  ASSERT_TRUE(Apply()) << LastOutput();
  std::string logs = ws().last().stdout_text + ws().last().stderr_text;
  ASSERT_TRUE(Plan(kPlanNoChanges)) << LastOutput();
  logs += ws().last().stdout_text + ws().last().stderr_text;
  const std::string secrets[] = {State("velmora_s3_access_key.ci")["secret_access_key"],
                                 State("velmora_s3_access_key.backup")["secret_access_key"]};
  // A create answered in a way the provider does not expect, with the
  // secret in its body.
  ASSERT_TRUE(fake().AddFault({{"method", "POST"},
                               {"status", 200},
                               {"body", R"({"accessKeyId":"AKX","secretAccessKey":"hunter2-Velmora-5b7d-leak"})"}}));
  Configure(std::string(kKeys) + R"(resource "velmora_s3_access_key" "odd" {
})");
  ASSERT_TRUE(Init());
  ASSERT_TRUE(ws().Expect({"apply", "-input=false", "-no-color", "-auto-approve"}, 1));
  logs += ws().last().stdout_text + ws().last().stderr_text;
  EXPECT_THAT(logs, HasSubstr("Create access key"));
  ASSERT_TRUE(Destroy()) << LastOutput();
  logs += ws().last().stdout_text + ws().last().stderr_text;
  ASSERT_THAT(logs, HasSubstr("[TRACE]")) << "the run logged at trace";
  for (const std::string& secret : {secrets[0], secrets[1], std::string("hunter2-Velmora-5b7d-leak")}) {
    ASSERT_FALSE(secret.empty());
    for (const std::string& form : Encodings(secret)) EXPECT_THAT(logs, Not(HasSubstr(form))) << secret;
  }
}

}  // namespace
}  // namespace e2e
