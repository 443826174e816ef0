// The certificate's checks across attributes, its copy from the API and the
// area's value functions.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "api/gen/loadbalancing.gen.h"
#include "internal/resources/acm/certificate.h"
#include "internal/resources/acm/values.h"

namespace acm {
namespace {

namespace types = tf::types;
using ::testing::ElementsAre;
using ::testing::UnorderedElementsAreArray;
using types::StringValue;

const base::Context kCertificateCtx = base::Context::Background();

types::SetValue Set(std::vector<std::string> names) { return stringSet(names); }

// "attribute: detail" for each diagnostic, to compare as a multiset.
std::vector<std::string> Errors(const tf::diag::Diagnostics& diags) {
  std::vector<std::string> out;
  for (const auto& d : diags) {
    EXPECT_EQ(d.summary, "Invalid certificate configuration");
    out.push_back((d.path ? d.path->String() : std::string("<block>")) + ": " + d.detail);
  }
  return out;
}

TEST(CertificateValidate, CrossAttributeRules) {
  const StringValue set = StringValue::Known("x");
  const StringValue unknown = StringValue::Unknown();
  struct Case {
    const char* name;
    certificateModel model;
    std::vector<std::string> want;
  };
  auto with = [](std::string type, auto&& edit) {
    certificateModel m;
    m.Type = StringValue::Known(std::move(type));
    edit(m);
    return m;
  };
  const std::vector<Case> cases = {
      {"imported with its PEM", with("imported", [&](certificateModel& m) { m.CertificatePem = set; }), {}},
      {"imported without certificate_pem", with("imported", [](certificateModel&) {}),
       {"certificate_pem: an imported certificate needs `certificate_pem`."}},
      {"imported with requested-only names",
       with("imported",
            [&](certificateModel& m) {
              m.CertificatePem = set;
              m.DomainName = unknown;  // unknown counts as set
              m.SubjectAlternativeNames = Set({"a.example"});
              m.DnsProvider = set;
              m.CredentialId = set;
            }),
       {"domain_name: `domain_name` is for a requested certificate; an imported one takes its names from the "
        "certificate.",
        "subject_alternative_names: `subject_alternative_names` is for a requested certificate; an imported one "
        "takes its names from the certificate.",
        "dns_provider: `dns_provider` is for a requested certificate; an imported one takes its names from the "
        "certificate.",
        "credential_id: `credential_id` is for a requested certificate; an imported one takes its names from the "
        "certificate."}},
      {"private, fine", with("private", [&](certificateModel& m) { m.DomainName = set; }), {}},
      {"requested without domain and with PEM inputs",
       with("public",
            [&](certificateModel& m) {
              m.CertificatePem = set;
              m.CertificateChainPem = set;
              m.PrivateKeyPem = set;
            }),
       {"domain_name: a requested certificate needs `domain_name`.",
        "certificate_pem: `certificate_pem` is for `type = \"imported\"`.",
        "certificate_chain_pem: `certificate_chain_pem` is for `type = \"imported\"`.",
        "private_key_pem: `private_key_pem` is for `type = \"imported\"`."}},
      {"private with a credential: two errors at credential_id",
       with("private",
            [&](certificateModel& m) {
              m.DomainName = set;
              m.CredentialId = set;
            }),
       {"credential_id: `credential_id` applies to public certificates only.",
        "credential_id: `credential_id` goes with `dns_provider = \"cloudflare\"`."}},
      {"private with a solver",
       with("private",
            [&](certificateModel& m) {
              m.DomainName = set;
              m.DnsProvider = StringValue::Known("vmdns");
            }),
       {"dns_provider: `dns_provider` applies to public certificates only."}},
      {"public cloudflare without credential",
       with("public",
            [&](certificateModel& m) {
              m.DomainName = set;
              m.DnsProvider = StringValue::Known("cloudflare");
            }),
       {"credential_id: `dns_provider = \"cloudflare\"` needs `credential_id`."}},
      {"public credential without solver",
       with("public",
            [&](certificateModel& m) {
              m.DomainName = set;
              m.CredentialId = set;
            }),
       {"credential_id: `credential_id` goes with `dns_provider = \"cloudflare\"`."}},
      {"public credential with another solver",
       with("public",
            [&](certificateModel& m) {
              m.DomainName = set;
              m.CredentialId = set;
              m.DnsProvider = StringValue::Known("cname");
            }),
       {"credential_id: `credential_id` goes with `dns_provider = \"cloudflare\"`."}},
      {"public credential with a solver still unknown",
       with("public",
            [&](certificateModel& m) {
              m.DomainName = set;
              m.CredentialId = set;
              m.DnsProvider = unknown;
            }),
       {}},
      {"public cloudflare with a credential still unknown",
       with("public",
            [&](certificateModel& m) {
              m.DomainName = set;
              m.CredentialId = unknown;
              m.DnsProvider = StringValue::Known("cloudflare");
            }),
       {}},
      {"another type is left to the one-of validator", with("wildcard", [](certificateModel&) {}), {}},
      {"an unknown type is not checked", [] {
         certificateModel m;
         m.Type = StringValue::Unknown();
         return m;
       }(), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tf::diag::Diagnostics diags;
    validateCertificate(c.model, diags);
    EXPECT_THAT(Errors(diags), UnorderedElementsAreArray(c.want));
  }
}

TEST(CertificateValues, SameNames) {
  struct Case {
    std::vector<std::string> a, b;
    bool same;
  };
  const Case cases[] = {
      {{}, {}, true},
      {{"a.example", "b.example"}, {"B.Example", " a.example\t"}, true},
      {{"a.example", "a.example", ""}, {"A.EXAMPLE"}, true},
      {{"\u3000a.example"}, {"a.example"}, true},  // ideographic space is Unicode white space
      {{"a.example"}, {"a.example", "b.example"}, false},
      {{"a.example"}, {"c.example"}, false},
      {{"ÄB.example"}, {"äb.example"}, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sameNames(c.a, c.b), c.same) << ::testing::PrintToString(c.a) << " vs " << ::testing::PrintToString(c.b);
  }
}

gen::AcmCertificate ApiCertificate() {
  gen::AcmCertificate c;
  c.Id = "cert-1";
  c.ProjectId = "p-1";
  c.Arn = "arn:velmora:acm:region-1:p-1:certificate/cert-1";
  c.Type = "public";
  c.Status = "issued";
  c.DomainName = "example.com";
  c.SubjectAlternativeNames = gen::List<std::string>({"example.com", "www.example.com"});
  return c;
}

// A plan of a new public certificate: inputs as given, computed values unknown.
certificateModel Planned() {
  certificateModel m;
  m.Id = m.ProjectId = m.Name = m.Arn = m.Status = m.StatusReason = m.NotBefore = m.NotAfter = m.Issuer =
      m.KeyAlgorithm = m.Serial = m.FingerprintSha256 = StringValue::Unknown();
  m.Type = StringValue::Known("public");
  m.DomainName = StringValue::Known("Example.COM");
  m.SubjectAlternativeNames = Set({"WWW.example.com"});
  m.WaitForIssued = types::BoolValue::Unknown();
  m.InUseBy = types::ListValue::Unknown(types::StringType());
  return m;
}

std::vector<std::string> Members(const types::SetValue& set) {
  std::vector<std::string> out;
  EXPECT_FALSE(set.ElementsAs(out).HasError());
  return out;
}

TEST(CertificateApply, KeepsTheConfiguredSpellingOfTheSameNames) {
  certificateModel m = Planned();
  ASSERT_FALSE(applyCertificate(kCertificateCtx, m, ApiCertificate()).HasError());
  EXPECT_EQ(m.DomainName.ValueString(), "Example.COM");
  EXPECT_THAT(Members(m.SubjectAlternativeNames), ElementsAre("WWW.example.com"));
  EXPECT_EQ(m.Id.ValueString(), "cert-1");
  EXPECT_EQ(m.Status.ValueString(), "issued");
  EXPECT_TRUE(m.Name.IsNull());
  EXPECT_TRUE(m.StatusReason.IsNull());
  EXPECT_TRUE(m.NotAfter.IsNull());
  EXPECT_TRUE(m.Tags.IsNull());
  EXPECT_TRUE(types::Known(m.InUseBy));  // absent inUseBy: an empty list, not null
  EXPECT_TRUE(m.InUseBy.Elements().empty());
  EXPECT_TRUE(m.WaitForIssued.ValueBool());
}

TEST(CertificateApply, NameAndAlternativeNameRules) {
  struct Case {
    const char* name;
    types::SetValue model_sans;
    std::vector<std::string> api_sans;
    StringValue model_name;
    std::optional<std::string> api_name;
    bool want_null_sans;
    std::vector<std::string> want_sans;
    StringValue want_name;
  };
  const Case cases[] = {
      {"unknown set takes the API's names without the domain", types::SetValue::Unknown(types::StringType()),
       {"example.com", "www.example.com"}, StringValue::Unknown(), "web", false, {"www.example.com"},
       StringValue::Known("web")},
      {"unknown set and only the domain: an empty set", types::SetValue::Unknown(types::StringType()),
       {"example.com"}, StringValue::Unknown(), std::nullopt, false, {}, StringValue::Null()},
      {"null set stays null with only the domain", types::SetValue::Null(types::StringType()), {"EXAMPLE.com"},
       StringValue::Null(), "", true, {}, StringValue::Null()},
      {"other names on the platform replace the model's", Set({"a.example.com"}),
       {"example.com", "b.example.com"}, StringValue::Known("x"), "x", false, {"b.example.com"},
       StringValue::Known("x")},
      {"a configured empty name stays empty", Set({"www.example.com"}), {"www.example.com"},
       StringValue::Known(""), std::nullopt, false, {"www.example.com"}, StringValue::Known("")},
      {"a configured empty name answered empty stays empty", Set({"www.example.com"}), {"www.example.com"},
       StringValue::Known(""), "", false, {"www.example.com"}, StringValue::Known("")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    certificateModel m = Planned();
    m.SubjectAlternativeNames = c.model_sans;
    m.Name = c.model_name;
    gen::AcmCertificate api = ApiCertificate();
    api.SubjectAlternativeNames = gen::List<std::string>(c.api_sans);
    api.Name = c.api_name;
    ASSERT_FALSE(applyCertificate(kCertificateCtx, m, api).HasError());
    EXPECT_EQ(m.SubjectAlternativeNames.IsNull(), c.want_null_sans);
    if (!c.want_null_sans) {
      EXPECT_THAT(Members(m.SubjectAlternativeNames), UnorderedElementsAreArray(c.want_sans));
    }
    EXPECT_EQ(m.Name, c.want_name);
  }
}

TEST(CertificateApply, TagRules) {
  struct Case {
    const char* name;
    types::MapValue model;
    std::optional<gen::Tags> api;
    bool want_null;
    std::map<std::string, std::string> want;
  };
  const auto tags = [](std::map<std::string, std::string> entries) {
    std::map<std::string, types::AnyValue> e;
    for (auto& [k, v] : entries) e.emplace(k, StringValue::Known(v));
    return types::MapValue::Must(types::StringType(), e);
  };
  const Case cases[] = {
      {"the platform's tags win", tags({{"a", "1"}}), gen::Tags({{"a", "2"}}), false, {{"a", "2"}}},
      {"unknown and none on the platform: null", types::MapValue::Unknown(types::StringType()), std::nullopt, true,
       {}},
      {"a configured empty map stays", tags({}), gen::Tags::Empty(), false, {}},
      {"a null map stays null", types::MapValue::Null(types::StringType()), gen::Tags::Empty(), true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    certificateModel m = Planned();
    m.Tags = c.model;
    gen::AcmCertificate api = ApiCertificate();
    api.Tags = c.api;
    ASSERT_FALSE(applyCertificate(kCertificateCtx, m, api).HasError());
    ASSERT_EQ(m.Tags.IsNull(), c.want_null);
    if (c.want_null) continue;
    std::map<std::string, std::string> got;
    ASSERT_FALSE(m.Tags.ElementsAs(got).HasError());
    EXPECT_EQ(got, c.want);
  }
}

TEST(CertificateApply, NeverTouchesTheRequestOnlyInputs) {
  certificateModel m = Planned();
  m.PrivateKeyPem = StringValue::Known("-----BEGIN PRIVATE KEY-----");
  m.DnsProvider = StringValue::Null();
  m.CredentialId = StringValue::Known("cred-1");
  ASSERT_FALSE(applyCertificate(kCertificateCtx, m, ApiCertificate()).HasError());
  EXPECT_EQ(m.PrivateKeyPem.ValueString(), "-----BEGIN PRIVATE KEY-----");
  EXPECT_TRUE(m.DnsProvider.IsNull());
  EXPECT_EQ(m.CredentialId.ValueString(), "cred-1");
}

}  // namespace
}  // namespace acm
