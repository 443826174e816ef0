// The certificate area's creates under the real CLI against the fake
// platform, which keeps every answer by Idempotency-Key as a platform does.
// Objects destroyed or deleted behind Terraform's back are created again
// from the same configuration, with the same names: the domain binding
// under the client's random key each time, the DNS credential first under
// its deterministic key, whose replayed answer names the credential that is
// gone, then under a fresh one.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/e2e/velmora_fixture.h"

namespace e2e {
namespace {

constexpr std::string_view kObjects = R"(
resource "velmora_acm_dns_credential" "cf" {
  name         = "cloudflare-main"
  dns_provider = "cloudflare"
  token        = "cf-token"
  zones        = ["example.com"]
}

resource "velmora_acm_domain" "d" {
  domain        = "api.example.com"
  solver        = "cloudflare"
  credential_id = velmora_acm_dns_credential.cf.id
}
)";

class AcmRecreate : public VelmoraTest {
 protected:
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

TEST_F(AcmRecreate, DestroyedOrVanishedObjectsAreCreatedAgainWithTheSameInputs) {
  const std::string credentials = fmt::format("/v1/projects/{}/acm/dns-credentials", kProject);
  const std::string domains = fmt::format("/v1/projects/{}/acm/domains", kProject);
  Configure(kObjects);
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  const std::string credential = State("velmora_acm_dns_credential.cf")["id"];
  const std::string domain = State("velmora_acm_domain.d")["id"];
  ASSERT_TRUE(Destroy()) << LastOutput();

  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  EXPECT_NE(State("velmora_acm_dns_credential.cf")["id"], credential);
  EXPECT_NE(State("velmora_acm_domain.d")["id"], domain);

  const std::string again = State("velmora_acm_domain.d")["id"];
  ASSERT_TRUE(fake().RemoveObject(domains + "/" + again));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  EXPECT_NE(State("velmora_acm_domain.d")["id"], again);
  auto held = fake().Object(domains + "/" + State("velmora_acm_domain.d")["id"].get<std::string>());
  ASSERT_TRUE(held && *held);

  // Each binding went out under a key never used before.
  const auto keys = PostKeys(domains);
  EXPECT_GE(keys.size(), 2u);
  EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()).size(), keys.size());
  EXPECT_EQ(std::count(keys.begin(), keys.end(), ""), 0);
  // The credential's create again under its first key, answered with the
  // credential destroyed, then once more under a key never used before.
  const auto credential_keys = PostKeys(credentials);
  ASSERT_EQ(credential_keys.size(), 3u);
  EXPECT_EQ(credential_keys[1], credential_keys[0]);
  EXPECT_NE(credential_keys[2], credential_keys[0]);
  EXPECT_EQ(std::count(credential_keys.begin(), credential_keys.end(), ""), 0);
  ASSERT_TRUE(Destroy()) << LastOutput();
}

}  // namespace
}  // namespace e2e
