// velmora_certificate's create against the fake platform over loopback
// HTTP: the request carries the configured inputs, and an import the
// platform refuses names the field in its error, never the key. The fixture
// is in certificate_test_fixture.h.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include <nlohmann/json.hpp>

#include "framework/types/collection.h"
#include "framework/types/primitive.h"
#include "internal/resources/acm/certificate_test_fixture.h"
#include "tests/fakeapi/fake_platform.h"

namespace acm {
namespace {

namespace types = tf::types;
using ::testing::HasSubstr;
using nlohmann::json;
using testing::CertificateAgainstFake;
using types::StringValue;

TEST_F(CertificateAgainstFake, TheRequestCarriesTheInputsAndNoSecretLeaksIntoErrors) {
  certificateModel m = Planned("public");
  m.Name = StringValue::Known("");
  m.DnsProvider = StringValue::Known("cloudflare");
  m.CredentialId = StringValue::Known("cred-1");
  m.SubjectAlternativeNames = types::SetValue::Must(types::StringType(), {StringValue::Known("WWW.example.com")});
  m.WaitForIssued = types::BoolValue::Known(false);
  Created c = Create(m);
  ASSERT_FALSE(c.diags.HasError()) << c.diags[0].detail;
  EXPECT_EQ(c.state->Name, StringValue::Known(""));  // configured "", answered absent
  std::vector<fakeapi::Request> posts;
  for (const auto& r : fake_.Requests()) {
    if (r.method == "POST") posts.push_back(r);
  }
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0].JsonBody(),
            json::parse(R"({"credentialId":"cred-1","dnsProvider":"cloudflare","domainName":"App.Example.com",
                            "name":"","subjectAlternativeNames":["WWW.example.com"],"type":"public"})"));

  // An import the platform refuses: the error names the field, never the key.
  certificateModel imported = Planned("imported");
  imported.DomainName = StringValue::Unknown();
  imported.CertificatePem = StringValue::Known("not a certificate");
  imported.PrivateKeyPem = StringValue::Known("-----BEGIN PRIVATE KEY-----\nc2VjcmV0LWtleS1ieXRlcw==\n");
  Created refused = Create(imported);
  ASSERT_TRUE(refused.diags.HasError());
  EXPECT_FALSE(refused.state);
  EXPECT_EQ(refused.diags[0].summary, "Import certificate");
  EXPECT_THAT(refused.diags[0].detail, HasSubstr("certificatePem"));
  EXPECT_THAT(refused.diags[0].detail, ::testing::Not(HasSubstr("c2VjcmV0")));
}

}  // namespace
}  // namespace acm
