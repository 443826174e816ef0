// velmora_certificate under the real OpenTofu CLI against the fake
// platform: a requested certificate awaited until issued, plans that find
// nothing to do, the in-place change of wait_for_issued, a replacement, an
// import and a vanished certificate; an imported certificate whose PEM
// values are adopted in place after an import; a certificate the CA refuses
// left tainted; a delete refused while the certificate is attached; and the
// checks across attributes shown at their attributes.
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/e2e/velmora_fixture.h"

namespace e2e {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// The requests of one method whose path starts with `prefix`.
std::string CertificatePath(const std::string& id) {
  return fmt::format("/v1/projects/{}/acm/certificates/{}", kProject, id);
}

class AcmCertificate : public VelmoraTest {
 protected:
  // The next `times` requested certificates are issued in the create answer.
  void IssueAtOnce(int times) {
    auto set = fake().Control("POST", "acm/certificate-outcomes", {{"outcome", "issued"}, {"times", times}});
    ASSERT_TRUE(set && set->status == 201);
  }
};

TEST_F(AcmCertificate, RequestedLifecycle) {
  // The first read after the request finds it issued: one pass of the wait.
  auto settings = fake().Control("PUT", "acm/settings", {{"readsToIssue", 0}});
  ASSERT_TRUE(settings && settings->status == 200);
  const auto config = [](std::string_view domain, std::string_view wait) {
    return fmt::format(R"(
resource "velmora_certificate" "c" {{
  type                      = "private"
  name                      = "web"
  domain_name               = "{}"
  subject_alternative_names = ["WWW.example.com", "api.example.com"]
  wait_for_issued           = {}
  tags                      = {{ team = "web" }}
}}
)",
                       domain, wait);
  };
  Configure(config("Example.COM", "true"));
  ASSERT_TRUE(ApplyAndSettle());
  nlohmann::json st = State("velmora_certificate.c");
  EXPECT_EQ(st["status"], "issued");
  EXPECT_EQ(st["project_id"], kProject);
  EXPECT_EQ(st["domain_name"], "Example.COM");  // the platform keeps it in lower case
  EXPECT_THAT(st["subject_alternative_names"], ::testing::UnorderedElementsAre("WWW.example.com", "api.example.com"));
  EXPECT_THAT(st["in_use_by"], IsEmpty());
  EXPECT_THAT(st["not_after"].get<std::string>(), ::testing::EndsWith("Z"));
  const std::string id = st["id"];
  auto posts = Calls("POST", "/v1/");
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(nlohmann::json::parse(posts[0]["body"].get<std::string>()),
            nlohmann::json::parse(R"({"domainName":"Example.COM","name":"web","tags":{"team":"web"},"type":"private",
                                      "subjectAlternativeNames":["WWW.example.com","api.example.com"]})"));
  EXPECT_THAT(Calls("GET", CertificatePath(id)), Not(IsEmpty()));

  // wait_for_issued changes in place and sends nothing.
  ASSERT_TRUE(fake().ClearRequests());
  Configure(config("Example.COM", "false"));
  ASSERT_TRUE(Plan(kPlanHasChanges));
  EXPECT_THAT(LastOutput(), HasSubstr("updated in-place"));
  ASSERT_TRUE(ApplyAndSettle());
  EXPECT_THAT(Calls("POST", "/v1/"), IsEmpty());
  EXPECT_EQ(State("velmora_certificate.c")["id"], id);

  // Imported with and without the project part: a clean plan (an import
  // reads wait_for_issued as its default, true).
  Configure(config("Example.COM", "true"));
  for (const std::string& import_id : {id, fmt::format("{}/{}", kProject, id)}) {
    SCOPED_TRACE(import_id);
    ASSERT_TRUE(StateRemove("velmora_certificate.c"));
    ASSERT_TRUE(Import("velmora_certificate.c", import_id));
    ASSERT_TRUE(Plan(kPlanNoChanges)) << LastOutput();
  }

  // Another name is another certificate.
  IssueAtOnce(2);
  Configure(config("other.example.com", "false"));
  ASSERT_TRUE(Plan(kPlanHasChanges));
  EXPECT_THAT(LastOutput(), HasSubstr("must be replaced"));
  ASSERT_TRUE(ApplyAndSettle());
  const std::string second = State("velmora_certificate.c")["id"];
  EXPECT_NE(second, id);
  auto gone = fake().Object(CertificatePath(id));
  ASSERT_TRUE(gone);
  EXPECT_FALSE(gone->has_value());

  // Deleted behind Terraform's back: planned as a create.
  ASSERT_TRUE(fake().RemoveObject(CertificatePath(second)));
  ASSERT_TRUE(Plan(kPlanHasChanges));
  EXPECT_THAT(LastOutput(), HasSubstr("will be created"));
  ASSERT_TRUE(ApplyAndSettle());
  ASSERT_TRUE(Destroy());
  EXPECT_THAT(Calls("DELETE", fmt::format("/v1/projects/{}/acm/certificates/cert-", kProject)), Not(IsEmpty()));
}

TEST_F(AcmCertificate, ImportedAdoptsItsPEMInPlaceAfterAnImport) {
  auto pem = fake().Control("POST", "acm/pem");
  ASSERT_TRUE(pem && pem->status == 201);
  auto second_pem = fake().Control("POST", "acm/pem");
  ASSERT_TRUE(second_pem && second_pem->status == 201);
  const auto config = [&](const nlohmann::json& p) {
    return fmt::format(R"(
resource "velmora_certificate" "imp" {{
  type                  = "imported"
  certificate_pem       = {}
  certificate_chain_pem = {}
  private_key_pem       = {}
}}
)",
                       HCLQuote(p["certificatePem"].get<std::string>()), HCLQuote(p["chainPem"].get<std::string>()),
                       HCLQuote(p["privateKeyPem"].get<std::string>()));
  };
  Configure(config(pem->body));
  ASSERT_TRUE(ApplyAndSettle());
  nlohmann::json st = State("velmora_certificate.imp");
  const std::string id = st["id"];
  EXPECT_EQ(st["status"], "issued");
  EXPECT_EQ(st["domain_name"], "localhost");
  EXPECT_TRUE(st["name"].is_null());
  EXPECT_EQ(st["private_key_pem"], pem->body["privateKeyPem"]);
  EXPECT_THAT(LastOutput(), Not(HasSubstr("PRIVATE KEY")));
  EXPECT_THAT(Calls("GET", CertificatePath(id)), Not(IsEmpty()));  // no wait, but refreshed

  // Imported: the API never returns the PEM inputs, so the first apply takes
  // them in place.
  ASSERT_TRUE(StateRemove("velmora_certificate.imp"));
  ASSERT_TRUE(Import("velmora_certificate.imp", id));
  ASSERT_TRUE(Plan(kPlanHasChanges));
  EXPECT_THAT(LastOutput(), HasSubstr("updated in-place"));
  EXPECT_THAT(LastOutput(), Not(HasSubstr("must be replaced")));
  EXPECT_THAT(LastOutput(), Not(HasSubstr("PRIVATE KEY")));
  ASSERT_TRUE(fake().ClearRequests());
  ASSERT_TRUE(ApplyAndSettle());
  EXPECT_THAT(Calls("POST", "/v1/"), IsEmpty());
  st = State("velmora_certificate.imp");
  EXPECT_EQ(st["id"], id);
  EXPECT_EQ(st["private_key_pem"], pem->body["privateKeyPem"]);

  // From then on a new certificate and key replace it.
  Configure(config(second_pem->body));
  ASSERT_TRUE(Plan(kPlanHasChanges));
  EXPECT_THAT(LastOutput(), HasSubstr("must be replaced"));
  ASSERT_TRUE(ApplyAndSettle());
  EXPECT_NE(State("velmora_certificate.imp")["id"], id);
  ASSERT_TRUE(Destroy());
}

TEST_F(AcmCertificate, RefusedByTheCAStaysTaintedWithItsReason) {
  auto set = fake().Control("POST", "acm/certificate-outcomes",
                            {{"outcome", "failed"}, {"statusReason", "CAA record forbids the CA"}});
  ASSERT_TRUE(set && set->status == 201);
  auto settings = fake().Control("PUT", "acm/settings", {{"readsToIssue", 0}});
  ASSERT_TRUE(settings && settings->status == 200);
  Configure(R"(
resource "velmora_certificate" "pub" {
  type        = "public"
  domain_name = "shop.example.com"
}
)");
  ASSERT_TRUE(Init());
  ASSERT_TRUE(ws().Expect({"apply", "-input=false", "-no-color", "-auto-approve"}, 1)) << LastOutput();
  EXPECT_THAT(LastOutput(), HasSubstr("Certificate not issued"));
  EXPECT_THAT(LastOutput(), HasSubstr("is failed: CAA record forbids the CA"));
  nlohmann::json st = State("velmora_certificate.pub");
  EXPECT_EQ(st["status"], "failed");
  EXPECT_EQ(st["status_reason"], "CAA record forbids the CA");
  ASSERT_TRUE(Plan(kPlanHasChanges));
  EXPECT_THAT(LastOutput(), HasSubstr("is tainted, so it must be replaced"));
  ASSERT_TRUE(ApplyAndSettle());
  EXPECT_EQ(State("velmora_certificate.pub")["status"], "issued");
  ASSERT_TRUE(Destroy());
}

TEST_F(AcmCertificate, DeleteWhileAttachedNamesTheAttachments) {
  IssueAtOnce(1);
  Configure(R"(
resource "velmora_certificate" "c" {
  type        = "private"
  domain_name = "api.example.com"
}
)");
  ASSERT_TRUE(ApplyAndSettle());
  const std::string id = State("velmora_certificate.c")["id"];
  auto stored = fake().Object(CertificatePath(id));
  ASSERT_TRUE(stored && stored->has_value());
  nlohmann::json cert = **stored;
  cert["inUseBy"] = {"arn:velmora:lb:region-1:p-e2e:listener/lst-2", "arn:velmora:lb:region-1:p-e2e:listener/lst-1"};
  ASSERT_TRUE(fake().PutObject(CertificatePath(id), cert));
  ASSERT_TRUE(ws().Expect({"destroy", "-input=false", "-no-color", "-auto-approve"}, 1));
  EXPECT_THAT(LastOutput(), HasSubstr("Certificate is still attached"));
  EXPECT_THAT(LastOutput(), HasSubstr("attached to: arn:velmora:lb:region-1:p-e2e:listener/lst-1, "
                                      "arn:velmora:lb:region-1:p-e2e:listener/lst-2."));
  EXPECT_EQ(State("velmora_certificate.c")["id"], id);
  cert["inUseBy"] = nlohmann::json::array();
  ASSERT_TRUE(fake().PutObject(CertificatePath(id), cert));
  ASSERT_TRUE(Destroy());
}

TEST_F(AcmCertificate, CrossAttributeErrorsAreShownAtTheirAttributes) {
  Configure(R"(
resource "velmora_certificate" "imp" {
  type        = "imported"
  domain_name = "example.com"
}

resource "velmora_certificate" "pub" {
  type         = "public"
  domain_name  = "example.com"
  dns_provider = "cloudflare"
}
)");
  ASSERT_TRUE(Init());
  ASSERT_TRUE(ws().Expect({"plan", "-input=false", "-no-color"}, 1));
  const std::string out = LastOutput();
  EXPECT_THAT(out, HasSubstr("Invalid certificate configuration"));
  EXPECT_THAT(out, HasSubstr("an imported certificate needs `certificate_pem`."));
  EXPECT_THAT(out, HasSubstr("`domain_name` is for a requested certificate; an imported one takes its names from "
                             "the certificate."));
  EXPECT_THAT(out, HasSubstr("`dns_provider = \"cloudflare\"` needs `credential_id`."));
  auto calls = fake().Requests("/v1/");
  ASSERT_TRUE(calls);
  EXPECT_THAT(*calls, IsEmpty());
}

}  // namespace
}  // namespace e2e
