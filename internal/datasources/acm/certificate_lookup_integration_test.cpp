// The certificate list against the fake platform over loopback HTTP: every
// page is walked with the filters, and a server that repeats a page token
// ends the walk.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "codegen/generated/data_source_certificate_lookup.h"
#include "internal/resources/common/over_http_test_support.h"
#include "tests/fakeapi/fake_platform.h"

namespace acm {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using nlohmann::json;

// Each test gets its own fake server and a client without a default project, so the project used
// is the one passed to List.
class CertificateListAgainstFake : public ::testing::Test {
 protected:
  void SetUp() override {
    // Comes first because the client is built from the started server's address. A failed ASSERT
    // in SetUp also keeps the test body from running.
    ASSERT_TRUE(fake_.Start());
    auto built = common::testing::NewTestClient(fake_.BaseURL(), {.project = ""});
    ASSERT_TRUE(built) << built.error().Text();
    client_ = common::NewClientAPI(*built);
  }

  // Only id, domain and status vary. Each record is of type private, so a type=private filter on
  // its own leaves none out.
  void Seed(const std::string& id, const std::string& domain, const std::string& status) {
    fake_.Put("/v1/projects/p-1/acm/certificates/" + id,
              {{"id", id}, {"projectId", "p-1"}, {"arn", "arn:" + id}, {"type", "private"}, {"status", status},
               {"domainName", domain}, {"subjectAlternativeNames", {domain}}, {"inUseBy", json::array()},
               {"createdAt", "2026-01-01T00:00:00Z"}, {"updatedAt", "2026-01-01T00:00:00Z"},
               {"createdBy", "user:x"}, {"renewalAtRisk", false}, {"renewalEligible", true}, {"testOnly", false}});
  }

  // Keeps the order of the list, which ElementsAre then checks along with the ids.
  std::vector<std::string> Ids(const std::vector<gen::AcmCertificate>& certs) {
    std::vector<std::string> out;
    for (const auto& c : certs) out.push_back(c.Id);
    return out;
  }

  // Returns the raw query strings of the list requests in the order the fake recorded them. They
  // show which filters were sent and also how many pages were fetched.
  std::vector<std::string> Queries() {
    std::vector<std::string> out;
    for (const auto& r : fake_.Requests()) {
      if (r.method == "GET" && r.path == "/v1/projects/p-1/acm/certificates") out.push_back(r.query);
    }
    return out;
  }

  base::Context ctx_ = base::Context::Background();
  // Declared before client_, so that on destruction the fixture lets go of the client first and of
  // the server after it.
  fakeapi::FakePlatform fake_;
  std::shared_ptr<const common::clientAPI> client_;
};

TEST_F(CertificateListAgainstFake, WalksEveryPageWithTheFilters) {
  Seed("cert-1", "a.example", "issued");
  Seed("cert-2", "b.example", "issued");
  Seed("cert-3", "a.example", "failed");
  Seed("cert-4", "a.example", "issued");
  Seed("cert-5", "a.example", "issued");
  tf::diag::Diagnostics diags;
  // The three nullopts stand for domain, type and status; without them the first request has an
  // empty query.
  auto all = data_source_certificate::List(ctx_, *client_, "p-1", std::nullopt, std::nullopt, std::nullopt, diags);
  ASSERT_FALSE(diags.HasError()) << diags[0].detail;
  EXPECT_THAT(Ids(all), ElementsAre("cert-1", "cert-2", "cert-3", "cert-4", "cert-5"));
  // Five records need three requests, and the tokens 2 and 4 equal the number of records already
  // served.
  EXPECT_THAT(Queries(), ElementsAre("", "page_token=2", "page_token=4"));  // pages of two

  // Otherwise the three queries of the first walk would still come before the two expected below.
  fake_.ClearRequests();
  auto issued = data_source_certificate::List(ctx_, *client_, "p-1", "a.example", "private", "issued", diags);
  ASSERT_FALSE(diags.HasError());
  EXPECT_THAT(Ids(issued), ElementsAre("cert-1", "cert-4", "cert-5"));
  // Three matches take two pages. The second request has to repeat the filters beside its token,
  // or it would continue a different list.
  EXPECT_THAT(Queries(), ElementsAre("type=private&status=issued&domain=a.example",
                                     "page_token=2&type=private&status=issued&domain=a.example"));
}

TEST_F(CertificateListAgainstFake, RepeatedPageTokenOrAnErrorEndsTheWalk) {
  // Each reply names the same next page, so a walk that did not notice the repeat would never end.
  fake_.Handle("GET", "/v1/projects/p-1/acm/certificates", [](const fakeapi::Request&) -> std::optional<fakeapi::Reply> {
    return fakeapi::Reply::JSON(200, {{"items", json::array()}, {"nextPageToken", "again"}});
  });
  tf::diag::Diagnostics diags;
  auto got = data_source_certificate::List(ctx_, *client_, "p-1", std::nullopt, std::nullopt, std::nullopt, diags);
  EXPECT_TRUE(got.empty());
  // The repeat must be reported as an error that names the token, not pass for a short list.
  ASSERT_EQ(diags.size(), 1u);
  EXPECT_EQ(diags[0].summary, "List certificates");
  EXPECT_THAT(diags[0].detail, HasSubstr("again"));

  // A second server is needed because the handler set above still answers the list path on fake_.
  fakeapi::FakePlatform other;
  ASSERT_TRUE(other.Start());
  auto built = common::testing::NewTestClient(other.BaseURL(), {.project = ""});
  ASSERT_TRUE(built);
  auto failing = common::NewClientAPI(*built);
  // The refusal must come out as one error carrying the status, so that a caller can tell it from
  // a project without certificates.
  other.FailNext(1, 403, "", "/v1/projects/p-1/acm/certificates");
  tf::diag::Diagnostics refused;
  data_source_certificate::List(ctx_, *failing, "p-1", std::nullopt, std::nullopt, std::nullopt, refused);
  ASSERT_EQ(refused.size(), 1u);
  EXPECT_EQ(refused[0].summary, "List certificates");
  EXPECT_THAT(refused[0].detail, HasSubstr("403"));
}

}  // namespace
}  // namespace acm
