// The Idempotency-Key records of every platform area over real HTTP: a
// repeated key replays the first answer until the records are cleared
// (DELETE /__fake/idempotency), after which the same key acts anew.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/http/http.h"
#include "tests/fakeapi/test_fixture.h"

namespace fakeapi {
namespace {

constexpr const char* kIdempotencyKey =
    "ssh-ed25519 AAAAC3NzaC1lZDI1NTE5AAAAIAgf5ZG2moFFYd+aSP0CYrB9G9DxK1nNaD2sRfKC+NrO test@example";

// One create route of an area and a body it takes; `name` is the member
// that names the object.
struct Create {
  std::string area;
  std::string path;
  Json body;
  std::string name = "name";
};

class IdempotencyRecords : public FakeFixture {};

TEST_F(IdempotencyRecords, EveryAreaForgetsItsKeysWhenTheRecordsAreCleared) {
  const std::vector<Create> creates = {
      {"compute", "/v1/projects/p-1/compute/key-pairs", {{"name", "k1"}, {"publicKey", kIdempotencyKey}}},
      {"storage",
       "/v1/projects/p-1/compute/volumes",
       {{"name", "v1"}, {"storageClass", "standard"}, {"sizeBytes", 1073741824}}},
      {"network", "/v1/projects/p-1/network/vpcs", {{"name", "n1"}, {"cidrBlock", "10.40.0.0/16"}}},
      {"database", "/v1/projects/p-1/db/parameter-groups", {{"name", "d1"}, {"family", "postgres16"}}},
      {"backup", "/v1/projects/p-1/backup/vaults", {{"name", "b1"}}},
      {"observability", "/v1/projects/p-1/observability/log-groups", {{"name", "o1"}}},
      {"identity", "/v1/iam/users", {{"displayName", "i1"}, {"email", "i1@example.com"}}, "displayName"},
      {"object storage", "/v1/projects/p-1/objectstorage/access-keys", {{"displayName", "a1"}}, "displayName"},
      {"certificate manager",
       "/v1/projects/p-1/acm/dns-credentials",
       {{"name", "c1"}, {"provider", "cloudflare"}, {"token", "tok-1"}, {"zones", {"example.com"}}}},
      {"secrets", "/v1/projects/p-1/secrets", {{"name", "s1"}}},
  };
  for (const Create& c : creates) {
    SCOPED_TRACE(c.area);
    base::http::Header key;
    key.Set("Idempotency-Key", "records-" + c.area);
    auto first = Call("POST", c.path, c.body, key);
    ASSERT_TRUE(first) << first.error().Text();
    ASSERT_GE(first->status_code, 200) << first->body;
    ASSERT_LT(first->status_code, 300) << first->body;

    // Another object under the same key: the first answer again, nothing made.
    Json other = c.body;
    other[c.name] = c.body[c.name].get<std::string>() + "-again";
    if (other.contains("email")) other["email"] = "again-" + c.body["email"].get<std::string>();
    if (other.contains("cidrBlock")) other["cidrBlock"] = "10.41.0.0/16";
    auto replayed = Call("POST", c.path, other, key);
    ASSERT_TRUE(replayed);
    EXPECT_EQ(replayed->header.Get("Idempotent-Replayed"), "true");
    EXPECT_EQ(replayed->body, first->body);

    ASSERT_EQ(Call("DELETE", "/__fake/idempotency")->status_code, 204);
    auto fresh = Call("POST", c.path, other, key);
    ASSERT_TRUE(fresh);
    EXPECT_GE(fresh->status_code, 200) << fresh->body;
    EXPECT_LT(fresh->status_code, 300) << fresh->body;
    EXPECT_TRUE(fresh->header.Get("Idempotent-Replayed").empty()) << "a key of the cleared records replayed";
    const Json acted = Json::parse(fresh->body, nullptr, false);
    EXPECT_EQ(acted.value(c.name, ""), other[c.name]) << fresh->body;
  }
}

}  // namespace
}  // namespace fakeapi
