#include "internal/validators/validators.h"

#include <gtest/gtest.h>

namespace validators {
namespace {

using tf::tftypes::Type;
using tf::tftypes::Value;

tf::diag::Diagnostics Check(const tf::validator::ValidatorPtr& v, Value value, const char* attr = "attr") {
  tf::validator::Request req{.path = tf::tftypes::AttributePath().WithAttributeName(attr), .config_value = value};
  tf::validator::Response resp;
  v->Validate(base::Context::Background(), req, resp);
  return resp.diagnostics;
}

TEST(Pattern, Expressions) {
  EXPECT_EQ(IDPattern("vpc"), "^vpc-[a-z0-9-]+$");
  EXPECT_EQ(AlnumIDPattern("tg"), "^tg-[a-z0-9]+$");
  EXPECT_EQ(IDPattern("a.b+c"), "^a\\.b\\+c-[a-z0-9-]+$");
}

TEST(Pattern, AcceptsAndRefuses) {
  struct Case {
    const char* name;
    tf::validator::ValidatorPtr v;
    std::vector<std::string> good, bad;
  };
  const std::vector<Case> cases = {
      {"ID vpc", ID("vpc"), {"vpc-0a1b", "vpc-a-b"}, {"vpc-", "VPC-1", "vpc_1", "vpc-1 ", "vpc-1\n", "xvpc-1"}},
      {"AlnumID tg", AlnumID("tg"), {"tg-0a1b"}, {"tg-a-b", "tg-"}},
      {"ProjectID", ProjectID(), {"p-abc"}, {"o-abc", "p-"}},
      {"OrganizationID", OrganizationID(), {"o-1"}, {"p-1"}},
      {"ResourceName", ResourceName(), {"web", "a-b", std::string(40, 'a')},
       {"ab", std::string(41, 'a'), "1web", "web-", "Web"}},
      {"IAMName", IAMName(), {"abc", "a" + std::string(63, 'b')}, {"ab", "a" + std::string(64, 'b'), "-ab"}},
      {"BackupName", BackupName(), {"a", "a-1", std::string(63, 'a')}, {"-a", "a-", std::string(64, 'a')}},
      {"ObservabilityName", ObservabilityName(), {"a", "app.logs_1-x"}, {".a", std::string(64, 'a')}},
      {"QuotaService", QuotaService(), {"compute", "block_storage-2"}, {"Compute", ""}},
      {"QuotaDimension", QuotaDimension(), {"compute.vcpus", "a.b.c.d"}, {"compute", "a.b.c.d.e"}},
      {"CertificateRef", CertificateRef(),
       {"cert-abc1", "arn:velmora:acm::acct1:certificate/cert-9"},
       {"cert-", "arn:velmora:acm::a/b:certificate/cert-9", "cert-A"}},
      {"CIDRShape", CIDRShape(), {"10.0.0.0/99", "fd00::/8"}, {"10.0.0.0", "x/8"}},
      {"IPv4Shape", IPv4Shape(), {"999.1.1.1", "10.0.0.1"}, {"10.0.0", "10.0.0.1/8"}},
      {"IPv4CIDRShape", IPv4CIDRShape(), {"10.0.0.0/8"}, {"10.0.0.0", "fd00::/8"}},
  };
  for (const auto& c : cases) {
    for (const auto& s : c.good) EXPECT_TRUE(Check(c.v, Value::String(s)).empty()) << c.name << " " << s;
    for (const auto& s : c.bad) {
      auto d = Check(c.v, Value::String(s));
      ASSERT_EQ(d.size(), 1u) << c.name << " " << s;
      EXPECT_EQ(d[0].summary, "Invalid Attribute Value Match");
    }
    EXPECT_TRUE(Check(c.v, Value::Null(Type::String())).empty());
    EXPECT_TRUE(Check(c.v, Value::Unknown(Type::String())).empty());
  }
  auto d = Check(ID("vpc"), Value::String("vpc-"), "vpc_id");
  ASSERT_EQ(d.size(), 1u);
  EXPECT_EQ(d[0].detail, "Attribute vpc_id value must match regular expression '^vpc-[a-z0-9-]+$', got: vpc-");
}

TEST(Port, Ranges) {
  struct Case {
    tf::validator::ValidatorPtr v;
    std::int64_t n;
    bool ok;
  };
  const std::vector<Case> cases = {{Port(), 1, true},     {Port(), 65535, true},     {Port(), 0, false},
                                   {Port(), 65536, false}, {RulePort(), 0, true},    {RulePort(), -1, false},
                                   {RulePort(), 65535, true}};
  for (const auto& c : cases) {
    auto d = Check(c.v, Value::Number(tf::tftypes::Number::FromInt64(c.n)), "port");
    EXPECT_EQ(d.empty(), c.ok) << c.n;
    if (!c.ok) {
      EXPECT_EQ(d[0].summary, "Invalid Attribute Value");
      EXPECT_NE(d[0].detail.find("value must be between"), std::string::npos) << d[0].detail;
    }
  }
}

TEST(CIDR, Cases) {
  struct Case {
    bool strict;
    std::string value;
    std::string summary;  // "": valid
    std::string detail;
  };
  const std::vector<Case> cases = {
      {true, "10.0.0.0/16", "", ""},
      {true, "", "", ""},
      {false, "10.0.0.5/16", "", ""},
      {true, "10.0.0.5/16", "CIDR not network-aligned",
       "\"10.0.0.5/16\" has host bits set; the network-aligned form is \"10.0.0.0/16\"."},
      {true, "10.1.2.3/0", "CIDR not network-aligned",
       "\"10.1.2.3/0\" has host bits set; the network-aligned form is \"0.0.0.0/0\"."},
      {true, "10.0.0.1/32", "", ""},
      {true, "fd00::1/64", "CIDR not network-aligned",
       "\"fd00::1/64\" has host bits set; the network-aligned form is \"fd00::/64\"."},
      {true, "2001:db8:0:0:1::/64", "CIDR not network-aligned",
       "\"2001:db8:0:0:1::/64\" has host bits set; the network-aligned form is \"2001:db8::/64\"."},
      {true, "fd00::/8", "", ""},
      {false, "10.0.0.0", "Invalid CIDR",
       "\"10.0.0.0\" is not a parseable CIDR block: invalid CIDR address: 10.0.0.0"},
      {false, "10.0.0.0/33", "Invalid CIDR",
       "\"10.0.0.0/33\" is not a parseable CIDR block: invalid CIDR address: 10.0.0.0/33"},
      {false, "fd00::/129", "Invalid CIDR", ""},
      {false, "10.0.0.256/8", "Invalid CIDR", ""},
      {false, "010.0.0.0/8", "Invalid CIDR", ""},
      {false, "10.0.0.0/+8", "Invalid CIDR", ""},
      {false, "10.0.0.0/", "Invalid CIDR", ""},
      {false, "fe80::1%eth0/64", "Invalid CIDR", ""},
      {false, "10.0.0.0/08", "", ""},
  };
  for (const auto& c : cases) {
    auto d = Check(CIDR(c.strict), Value::String(c.value), "cidr_block");
    if (c.summary.empty()) {
      EXPECT_TRUE(d.empty()) << c.value << ": " << (d.empty() ? "" : d[0].detail);
      continue;
    }
    ASSERT_EQ(d.size(), 1u) << c.value;
    EXPECT_EQ(d[0].summary, c.summary) << c.value;
    if (!c.detail.empty()) {
      EXPECT_EQ(d[0].detail, c.detail) << c.value;
    }
    EXPECT_EQ(d[0].path, tf::tftypes::AttributePath().WithAttributeName("cidr_block"));
  }
  EXPECT_EQ(CIDR(true)->Description(),
            "Validates the value is a network-aligned CIDR block (e.g. `10.0.0.0/16`, not `10.0.0.5/16`).");
  EXPECT_EQ(CIDR(false)->MarkdownDescription(), "Validates the value parses as a CIDR block.");
  EXPECT_TRUE(Check(CIDR(true), Value::Unknown(Type::String())).empty());
}

Value Tags(const std::map<std::string, Value>& entries) { return Value::Map(Type::String(), entries); }

TEST(TagMap, Entries) {
  struct Case {
    const char* name;
    std::string key;
    Value value;
    std::string summary;  // "": valid
    std::string detail;
  };
  const std::string k128(128, 'k');
  const std::string k129(129, 'k');
  std::string wide;
  for (int i = 0; i < 100; ++i) wide += "\u00e9";
  const std::vector<Case> cases = {
      {"plain", "env", Value::String("prod"), "", ""},
      {"empty value", "env", Value::String(""), "", ""},
      {"null value", "env", Value::Null(Type::String()), "", ""},
      {"blank inside", "cost center", Value::String(" x "), "", ""},
      {"key 128", k128, Value::String("v"), "", ""},
      {"key 129", k129, Value::String("v"), "Invalid tag key",
       "Tag key \"" + std::string(64, 'k') + "...\" exceeds 128 bytes (got 129)."},
      {"key 200 bytes of 100 chars", wide, Value::String("v"), "Invalid tag key",
       "Tag key \"" + wide.substr(0, 64) + "...\" exceeds 128 bytes (got 200)."},
      {"trailing blank", "env ", Value::String("v"), "Invalid tag key",
       "Tag key \"env \" has leading or trailing whitespace."},
      {"leading nbsp", "\u00a0env", Value::String("v"), "Invalid tag key", ""},
      {"bad utf8 key", "\xff", Value::String("v"), "Invalid tag key", "Tag key is not valid UTF-8."},
      {"empty key", "", Value::String("v"), "Invalid tag key", "Tag key is empty."},
      {"value 256", "env", Value::String(std::string(256, 'v')), "", ""},
      {"value 257", "env", Value::String(std::string(257, 'v')), "Invalid tag value",
       "Tag \"env\" value exceeds 256 bytes (got 257)."},
      {"bad utf8 value", "env", Value::String("\xc3"), "Invalid tag value",
       "Tag \"env\" value is not valid UTF-8."},
      {"reserved velmora:", "velmora:owner", Value::String("me"), "Reserved tag namespace",
       "Tag key \"velmora:owner\" is under a Velmora-reserved prefix (one of platform.velmora.dev/, "
       "velmora.platform_health., velmora:, aws:). The server rejects this with RESERVED_NAMESPACE per SPEC-006 "
       "D-API-19."},
      {"reserved aws:", "aws:x", Value::String("me"), "Reserved tag namespace", ""},
      {"reserved domain", "platform.velmora.dev/zone", Value::String("me"), "Reserved tag namespace", ""},
      {"reserved health", "velmora.platform_health.x", Value::String("me"), "Reserved tag namespace", ""},
      {"capitals pass", "VELMORA:owner", Value::String("me"), "", ""},
      {"bare velmora", "velmora", Value::String("me"), "", ""},
      {"bad value before prefix", "aws:x", Value::String(std::string(257, 'v')), "Invalid tag value", ""},
      {"unknown value key checked", "aws:x", Value::Unknown(Type::String()), "Reserved tag namespace", ""},
      {"unknown value not checked", "env", Value::Unknown(Type::String()), "", ""},
  };
  for (const auto& c : cases) {
    auto d = Check(TagMap(), Tags({{c.key, c.value}}), "tags");
    if (c.summary.empty()) {
      EXPECT_TRUE(d.empty()) << c.name << ": " << (d.empty() ? "" : d[0].detail);
      continue;
    }
    ASSERT_EQ(d.size(), 1u) << c.name;
    EXPECT_EQ(d[0].summary, c.summary) << c.name;
    if (!c.detail.empty()) {
      EXPECT_EQ(d[0].detail, c.detail) << c.name;
    }
    EXPECT_EQ(d[0].path, tf::tftypes::AttributePath().WithAttributeName("tags")) << c.name;
  }
}

TEST(TagMap, Counts) {
  std::map<std::string, Value> fifty;
  for (int i = 0; i < 50; ++i) fifty["k" + std::to_string(i)] = Value::String("v");
  fifty["k0"] = Value::String(std::string(300, 'v'));
  auto d = Check(TagMap(), Tags(fifty));
  ASSERT_EQ(d.size(), 1u);
  EXPECT_EQ(d[0].summary, "Invalid tag value");

  auto fifty_one = fifty;
  fifty_one["aws:bad "] = Value::String("v");
  d = Check(TagMap(), Tags(fifty_one));
  ASSERT_EQ(d.size(), 1u);
  EXPECT_EQ(d[0].summary, "Too many tags");
  EXPECT_EQ(d[0].detail, "Tags map contains 51 entries; the server enforces a maximum of 50 per resource.");

  EXPECT_TRUE(Check(TagMap(), Value::Null(Type::Map(Type::String()))).empty());
  EXPECT_TRUE(Check(TagMap(), Value::Unknown(Type::Map(Type::String()))).empty());
  EXPECT_EQ(TagMap()->Description(),
            "Validates the resource's tags map against SPEC-006 D-API-19 (key/value byte limits, UTF-8, reserved "
            "prefixes).");
}

}  // namespace
}  // namespace validators

namespace validators {
namespace {

TEST(PublicKeyOnly, RefusesPrivateKeysWithoutRepeatingThem) {
  struct Case {
    std::string name;
    std::string value;
    bool refused;
  };
  const std::vector<Case> cases = {
      {"openssh public key", "ssh-ed25519 AAAAC3NzaC1lZDI1NTE5AAAAIAgf ops@example\n", false},
      {"rsa public key", "ssh-rsa AAAAB3NzaC1yc2EAAAADAQABAAABAQ me", false},
      {"openssh private key", "-----BEGIN OPENSSH PRIVATE KEY-----\nb3BlbnNzaC1rZXktdjEAAAAA\n-----END OPENSSH PRIVATE KEY-----\n", true},
      {"pkcs8 private key", "-----BEGIN PRIVATE KEY-----\nMIIEvQIBADANBg\n-----END PRIVATE KEY-----", true},
      {"rsa private key after a blank line", "\n-----BEGIN RSA PRIVATE KEY-----\nMIIEpAIBAAKCAQEA\n", true},
      {"encrypted private key", "-----BEGIN ENCRYPTED PRIVATE KEY-----\nMIIFHzBJBgkq\n", true},
      {"putty key file", "PuTTY-User-Key-File-3: ssh-ed25519\nEncryption: none\n", true},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    auto diags = Check(PublicKeyOnly(), Value::String(tc.value), "public_key");
    ASSERT_EQ(diags.HasError(), tc.refused);
    if (!tc.refused) continue;
    EXPECT_EQ(diags[0].summary, "Private key given as a public key");
    EXPECT_EQ(diags[0].path, tf::tftypes::AttributePath().WithAttributeName("public_key"));
    EXPECT_EQ(diags[0].detail.find("MII"), std::string::npos);
    EXPECT_EQ(diags[0].detail.find("b3Blbn"), std::string::npos);
  }
  EXPECT_FALSE(Check(PublicKeyOnly(), Value::Unknown(tf::tftypes::Type::String()), "public_key").HasError());
  EXPECT_FALSE(Check(PublicKeyOnly(), Value::Null(tf::tftypes::Type::String()), "public_key").HasError());
}

TEST(PathPart, RefusesOnlyAnEmptyIdentifier) {
  const auto at = tf::tftypes::AttributePath().WithAttributeName("organization_id");
  auto diags = Check(PathPart(), Value::String(""), "organization_id");
  ASSERT_TRUE(diags.HasError());
  EXPECT_EQ(diags[0].summary, "Empty identifier");
  EXPECT_EQ(diags[0].path, at);
  EXPECT_NE(diags[0].detail.find("organization_id"), std::string::npos) << diags[0].detail;
  for (const Value& v : {Value::String("o-1"), Value::String(" "), Value::Null(Type::String()),
                         Value::Unknown(Type::String())}) {
    EXPECT_FALSE(Check(PathPart(), v, "organization_id").HasError());
  }
}

TEST(EmailAddress, TakesOneAddressAtItsPath) {
  for (const char* good : {"ops@example.com", "Ops <ops@example.com>"}) {
    EXPECT_FALSE(Check(EmailAddress(), Value::String(good)).HasError()) << good;
  }
  const auto at = tf::tftypes::AttributePath().WithAttributeName("billing_contact").WithAttributeName("email");
  for (const char* bad : {"not-an-address", "", "a@b.example, c@d.example"}) {
    tf::validator::Request req{.path = at, .config_value = Value::String(bad)};
    tf::validator::Response resp;
    EmailAddress()->Validate(base::Context::Background(), req, resp);
    ASSERT_TRUE(resp.diagnostics.HasError()) << bad;
    EXPECT_EQ(resp.diagnostics[0].summary, "Invalid e-mail address");
    EXPECT_EQ(resp.diagnostics[0].path, at);
  }
  EXPECT_FALSE(Check(EmailAddress(), Value::Unknown(Type::String())).HasError());
  EXPECT_FALSE(Check(EmailAddress(), Value::Null(Type::String())).HasError());
}

TEST(CIDRNetwork, ClearsTheHostBitsOfABlockThatParses) {
  const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
      {"10.1.2.3/8", "10.0.0.0/8"},     {"10.0.0.0/8", "10.0.0.0/8"}, {"192.168.7.9/32", "192.168.7.9/32"},
      {"10.1.2.3/0", "0.0.0.0/0"},      {"fd00::1/64", "fd00::/64"},  {"10.0.0.0", std::nullopt},
      {"sg-1a2b", std::nullopt},
  };
  for (const auto& [cidr, want] : cases) EXPECT_EQ(CIDRNetwork(cidr), want) << cidr;
}

TEST(PlatformChosen, RefusesOnlyTheEmptyText) {
  const auto refused = Check(PlatformChosen(), Value::String(""), "region");
  ASSERT_TRUE(refused.HasError());
  EXPECT_EQ(refused[0].summary, "Invalid Attribute Value");
  EXPECT_EQ(refused[0].detail,
            "Attribute region value must not be empty: leave the attribute out for its default, got: \"\"");
  EXPECT_EQ(refused[0].path, tf::tftypes::AttributePath().WithAttributeName("region"));
  for (const Value& v : {Value::String("region-1"), Value::String(" "), Value::Unknown(tf::tftypes::Type::String()),
                         Value::Null(tf::tftypes::Type::String())}) {
    EXPECT_FALSE(Check(PlatformChosen(), v, "region").HasError());
  }
}

}  // namespace
}  // namespace validators
