// The DNS credential's copy from the API.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "codegen/generated/resource_acm_dns_credential_api.h"
#include "internal/resources/acm/dns_credential.h"
#include "internal/resources/acm/values.h"

namespace acm {
namespace {

namespace types = tf::types;
using ::testing::UnorderedElementsAreArray;
using types::StringValue;

// Name, StateReason, Warnings and ValidatedAt are left unset on purpose of the checks below, which
// expect null for three of them and an empty known value for Warnings.
gen::AcmDnsCredential ApiCredential() {
  gen::AcmDnsCredential c;
  c.Id = "dnscred-1";
  c.ProjectId = "p-1";
  c.Provider = "cloudflare";
  c.Arn = "arn:dnscred-1";
  c.State = "active";
  c.TokenFingerprint = "abcd";
  c.Zones = gen::List<std::string>({"example.com", "example.org"});
  return c;
}

// The type's copy, with what it reports.
tf::diag::Diagnostics Synced(dnsCredentialModel& m, const gen::AcmDnsCredential& api) {
  tf::diag::Diagnostics diags;
  syncDnsCredential(m, api, diags);
  return diags;
}

TEST(DNSCredentialApply, ZonesNameAndWarnings) {
  struct Case {
    const char* title;
    std::vector<std::string> model_zones;
    std::vector<std::string> want;
  };
  // In the first row " example.com" and "example.com" count as one name and case is ignored, so
  // three spellings match the API's two zones and all three stay. The other rows differ by a real
  // name, one too few or one too many, and end with the API's two.
  const Case cases[] = {
      {"same zones in other case, order and with repeats keep the configured spelling",
       {"Example.ORG", " example.com", "example.com"}, {"Example.ORG", " example.com", "example.com"}},
      {"a missing zone takes the API's", {"example.com"}, {"example.com", "example.org"}},
      {"an added zone takes the API's", {"example.com", "example.org", "example.net"}, {"example.com", "example.org"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    dnsCredentialModel m;
    m.Zones = stringSet(c.model_zones);
    m.Token = StringValue::Known("secret");
    // An unknown name must not survive the copy: the API gives none, so it has to settle as null.
    m.Name = StringValue::Unknown();
    ASSERT_FALSE(Synced(m, ApiCredential()).HasError());
    std::vector<std::string> got;
    ASSERT_FALSE(m.Zones.ElementsAs(got).HasError());
    // The std::set drops only exact repeats and the matcher ignores order, as the zones are a set.
    EXPECT_THAT(got, UnorderedElementsAreArray(std::set<std::string>(c.want.begin(), c.want.end())));
    // The API's record carries a fingerprint, not the token, so the copy has to leave the model's
    // token alone.
    EXPECT_EQ(m.Token.ValueString(), "secret");
    EXPECT_TRUE(m.Name.IsNull());
    EXPECT_TRUE(m.StateReason.IsNull());
    EXPECT_TRUE(types::Known(m.Warnings));
    EXPECT_TRUE(m.Warnings.Elements().empty());
    EXPECT_TRUE(m.ValidatedAt.IsNull());
  }
  // Covers empty strings from the API: the name was configured as "", the state reason was never
  // set in the model, and the two must come out differently.
  dnsCredentialModel named;
  named.Name = StringValue::Known("");
  gen::AcmDnsCredential api = ApiCredential();
  api.Name = "";
  api.StateReason = "";
  ASSERT_FALSE(Synced(named, api).HasError());
  EXPECT_EQ(named.Name, StringValue::Known(""));  // a configured "" stays
  EXPECT_TRUE(named.StateReason.IsNull());
}

}  // namespace
}  // namespace acm
