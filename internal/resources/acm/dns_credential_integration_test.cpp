// velmora_acm_dns_credential's create against the fake platform over
// loopback HTTP, which keeps every answer by Idempotency-Key: the same
// inputs sent again find the credential made, a changed token makes
// another, a credential deleted since is made again under a fresh key, and
// no key can be made from the token without the provider's own.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "framework/types/collection.h"
#include "framework/types/primitive.h"
#include "codegen/generated/resource_acm_dns_credential_api.h"
#include "codegen/generated/resource_acm_dns_credential_resource.h"
#include "internal/resources/acm/dns_credential.h"
#include "internal/resources/common/over_http_test_support.h"
#include "internal/velmoraclient/idempotency.h"

namespace acm {
namespace {

namespace types = tf::types;
using ::testing::HasSubstr;
using types::StringValue;

class DNSCredentialAgainstFake : public common::testing::AgainstFake {
 protected:
  void SetUp() override {
    AgainstFake::SetUp();
    subject_.emplace(common::testing::MakeSubject(resource_acm_dns_credential::NewResource(), inner_));
  }

  dnsCredentialModel Planned(const std::string& token) const {
    auto m = subject_->NewPlan<dnsCredentialModel>();
    m.Name = StringValue::Known("cloudflare-main");
    m.DnsProvider = StringValue::Known("cloudflare");
    m.Token = StringValue::Known(token);
    m.Zones = types::SetValue::Must(types::StringType(),
                                    {StringValue::Known("example.org"), StringValue::Known("example.com")});
    return m;
  }

  // The Idempotency-Keys of the credential creates so far.
  std::vector<std::string> Keys() const {
    std::vector<std::string> out;
    for (const auto& r : Sent("POST", "/acm/dns-credentials")) out.push_back(r.Header("Idempotency-Key"));
    return out;
  }

  std::string Made(const dnsCredentialModel& plan) const {
    auto created = subject_->Create(plan);
    EXPECT_FALSE(created.diagnostics.HasError()) << created.diagnostics[0].detail;
    dnsCredentialModel m;
    EXPECT_FALSE(created.state.Get(m).HasError());
    return m.Id.ValueString();
  }

  std::optional<common::testing::ResourceUnderTest> subject_;
};

TEST_F(DNSCredentialAgainstFake, TheSameInputsFindTheCredentialAndTheKeyHidesTheToken) {
  const std::string first = Made(Planned("cf-token-7f3a"));
  {
    // A create repeated after a lost answer, in the next provider process:
    // it finds the credential, and says it took an existing one.
    const common::testing::ResourceUnderTest next =
        common::testing::MakeSubject(resource_acm_dns_credential::NewResource(), AnotherProcess());
    auto repeated = next.Create(Planned("cf-token-7f3a"));
    ASSERT_FALSE(repeated.diagnostics.HasError()) << repeated.diagnostics[0].detail;
    dnsCredentialModel m;
    EXPECT_FALSE(repeated.state.Get(m).HasError());
    EXPECT_EQ(m.Id.ValueString(), first) << "a create repeated after a lost answer";
    ASSERT_EQ(repeated.diagnostics.size(), 1u);
    EXPECT_THAT(repeated.diagnostics[0].detail, HasSubstr(first));
  }
  const std::string rotated = Made(Planned("cf-token-other"));
  EXPECT_NE(rotated, first) << "another token is another credential";
  std::vector<std::string> keys = Keys();
  ASSERT_EQ(keys.size(), 3u);
  EXPECT_EQ(keys[1], keys[0]);
  EXPECT_NE(keys[2], keys[0]);

  // The key is the sealed fingerprint's: the token is in it, but only under
  // the provider's key, never as the plain digest anyone could recompute.
  auto filled = Planned("cf-token-7f3a");
  filled.ProjectId = StringValue::Known("p-one");
  const velmoraclient::IdempotentRequest request =
      acm::dnsCredentialCreateRequest(*client_, filled);
  EXPECT_EQ(keys[0], velmoraclient::FirstKeyOf(request));
  EXPECT_EQ(request.fingerprint.find("cf-token-7f3a"), std::string::npos);
  EXPECT_NE(keys[0], velmoraclient::DeterministicKey(
                         request.scope, velmoraclient::Fingerprint({"cloudflare-main", "cloudflare", "cf-token-7f3a",
                                                                    R"(["example.com","example.org"])"})));
  EXPECT_EQ(request.fingerprint, client_->SealedFingerprint(velmoraclient::Fingerprint(
                                     {"cloudflare-main", "cloudflare", "cf-token-7f3a",
                                      R"(["example.com","example.org"])"})))
      << "the zones in sorted order, whatever order they were given in";

  // Deleted since: the key's answer names a credential that reads 404, so
  // the create goes once more under a fresh key.
  ASSERT_TRUE(fake_.Delete("/v1/projects/p-one/acm/dns-credentials/" + first));
  const std::string again = Made(Planned("cf-token-7f3a"));
  EXPECT_NE(again, first);
  keys = Keys();
  ASSERT_EQ(keys.size(), 5u);
  EXPECT_EQ(keys[3], keys[0]);
  EXPECT_NE(keys[4], keys[0]);
}

}  // namespace
}  // namespace acm
