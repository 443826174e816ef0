// The certificate data sources under the real OpenTofu CLI against the fake
// platform: lookups by id and by filters over several pages, none or
// several matches, and the sorted list.
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/e2e/velmora_fixture.h"

namespace e2e {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Seeds five certificates straight into the fake platform's store before each test, then lets the
// CLI read them through data sources and checks what comes back. One test applies a configuration
// made of lookups and outputs and compares the output values. The other runs plans that must fail
// and compares the error text. Both depend on the seeded set: two certificates share a domain, two
// have no name, and the ids are stored out of order.
class AcmLookup : public VelmoraTest {
 protected:
  // Stores a certificate of kProject as the platform would list it.
  void Seed(const std::string& id, const std::string& domain, const std::string& status, const char* name) {
    // The alternative names are plain strings, not key and value pairs, so nlohmann builds an
    // array from the inner braces. The empty `inUseBy` needs an explicit `array()`, because bare
    // braces would give null.
    nlohmann::json cert = {{"id", id},
                           {"projectId", kProject},
                           {"arn", "arn:velmora:acm:region-1:p-e2e:certificate/" + id},
                           {"type", "private"},
                           {"status", status},
                           {"domainName", domain},
                           {"subjectAlternativeNames", {domain, "www." + domain}},
                           {"inUseBy", nlohmann::json::array()},
                           {"notAfter", "2027-01-02T03:04:05.678+01:00"},
                           {"createdAt", "2026-01-01T00:00:00Z"},
                           {"updatedAt", "2026-01-01T00:00:00Z"},
                           {"createdBy", "user:e2e"},
                           {"renewalAtRisk", false},
                           {"renewalEligible", true},
                           {"testOnly", false}};
    // Without a name the key is left out altogether, not stored as null.
    if (name != nullptr) cert["name"] = name;
    ASSERT_TRUE(fake().PutObject(fmt::format("/v1/projects/{}/acm/certificates/{}", kProject, id), cert));
  }

  void SetUp() override {
    // A skip in the base returns only from the base's own SetUp, so it is asked for again before
    // seeding.
    VelmoraTest::SetUp();
    if (IsSkipped()) return;
    // Listed in pages of two, out of id order.
    Seed("cert-e", "shop.example.com", "issued", "shop");
    // Shares its domain with cert-e but has failed, so a filter on the domain alone matches both
    // and `status` tells them apart.
    Seed("cert-b", "shop.example.com", "failed", nullptr);
    Seed("cert-d", "api.example.com", "issued", "api");
    Seed("cert-a", "mail.example.com", "issued", nullptr);
    Seed("cert-c", "web.example.com", "pending_validation", "web");
  }
};

TEST_F(AcmLookup, OneCertificateByIdOrByFilters) {
  // `by_id` adds a domain that no certificate covers, to show that the id decides alone. `by_name`
  // sets an empty id, which has to count as unset for the name filter to be used.
  Configure(R"(
data "velmora_certificate" "by_id" {
  id          = "cert-d"
  domain_name = "not.covered.example"
}

data "velmora_certificate" "issued_shop" {
  domain_name = "www.shop.example.com"
  status      = "issued"
}

data "velmora_certificate" "by_name" {
  id   = ""
  name = "web"
}

data "velmora_certificates" "all" {}

data "velmora_certificates" "shop" {
  domain_name = "shop.example.com"
}

data "velmora_certificates" "none" {
  type = "imported"
}

output "by_id"       { value = data.velmora_certificate.by_id }
output "issued_shop" { value = data.velmora_certificate.issued_shop.id }
output "by_name"     { value = data.velmora_certificate.by_name.id }
output "all"         { value = [for c in data.velmora_certificates.all.certificates : c.id] }
output "first"       { value = data.velmora_certificates.all.certificates[0] }
output "shop"        { value = [for c in data.velmora_certificates.shop.certificates : c.id] }
output "none"        { value = data.velmora_certificates.none.certificates }
)");
  ASSERT_TRUE(ApplyAndSettle());
  auto shown = ws().ShowJSON();
  ASSERT_TRUE(shown) << shown.error().Text();
  const nlohmann::json out = (*shown)["values"]["outputs"];
  const nlohmann::json by_id = out["by_id"]["value"];
  EXPECT_EQ(by_id["domain_name"], "api.example.com");  // the certificate's own, not the filter
  EXPECT_EQ(by_id["subject_alternative_names"], nlohmann::json::array({"www.api.example.com"}));
  // Seeded as 03:04:05.678+01:00: one hour back gives 02:04:05 in UTC, and the fraction is cut.
  EXPECT_EQ(by_id["not_after"], "2027-01-02T02:04:05Z");
  EXPECT_EQ(by_id["tags"], nlohmann::json::object());  // no tags: an empty map
  EXPECT_EQ(by_id["in_use_by"], nlohmann::json::array());
  EXPECT_TRUE(by_id["issuer"].is_null());
  // The www name is only an alternative name of cert-b and cert-e, so the filter has to search
  // those too; `issued` then leaves cert-e.
  EXPECT_EQ(out["issued_shop"]["value"], "cert-e");
  EXPECT_EQ(out["by_name"]["value"], "cert-c");
  // Seeded as e, b, d, a, c; ElementsAre compares in order, so this checks the sorting as well as
  // the paging.
  EXPECT_THAT(out["all"]["value"], ElementsAre("cert-a", "cert-b", "cert-c", "cert-d", "cert-e"));
  EXPECT_TRUE(out["first"]["value"]["name"].is_null());
  EXPECT_EQ(out["first"]["value"]["domain_name"], "mail.example.com");
  EXPECT_THAT(out["shop"]["value"], ElementsAre("cert-b", "cert-e"));
  // An empty list passes whether the output is missing from the JSON or present with no elements.
  EXPECT_TRUE(!out.contains("none") || out["none"]["value"].empty()) << out.dump();
}

TEST_F(AcmLookup, NoneOrSeveralMatchesAreErrors) {
  Configure(R"(
data "velmora_certificate" "both" {
  domain_name = "shop.example.com"
}
)");
  ASSERT_TRUE(Init());
  // Data sources with known arguments are read while planning, so the error shows here with exit
  // code 1 and no apply is needed.
  ASSERT_TRUE(ws().Expect({"plan", "-input=false", "-no-color"}, 1));
  EXPECT_THAT(LastOutput(), HasSubstr("More than one certificate matches"));
  EXPECT_THAT(LastOutput(), HasSubstr("2 certificates match (cert-b, cert-e); narrow the filters with `name`, "
                                      "`type` or `status`, or look one up by `id`."));

  Configure(R"(
data "velmora_certificate" "missing" {
  name = "nothing"
}
)");
  ASSERT_TRUE(ws().Expect({"plan", "-input=false", "-no-color"}, 1));
  EXPECT_THAT(LastOutput(), HasSubstr("Certificate not found"));
  EXPECT_THAT(LastOutput(), HasSubstr("no certificate of project p-e2e matches the filters."));

  Configure(R"(
data "velmora_certificate" "gone" {
  id = "cert-zzz"
}
)");
  // A lookup by id passes on the platform's 404, unlike filters that match nothing, which get a
  // message of their own.
  ASSERT_TRUE(ws().Expect({"plan", "-input=false", "-no-color"}, 1));
  EXPECT_THAT(LastOutput(), HasSubstr("Read certificate"));
  EXPECT_THAT(LastOutput(), HasSubstr("404"));
}

}  // namespace
}  // namespace e2e
