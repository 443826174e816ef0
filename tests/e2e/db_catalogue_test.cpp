// velmora_db_engine_versions and velmora_db_instance_classes under the real
// CLI against the fake platform.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/velmora_fixture.h"

namespace e2e {
namespace {

// Both tests share one configuration, which reads two catalogues through data sources and hands
// their item lists on as outputs. The first applies it and checks the lists as `output -json`
// prints them, then the query the fake logged. The second plants a 403 in the fake before planning
// and checks the error text.
constexpr const char* kCatalogues = R"(data "velmora_db_engine_versions" "postgres" {
  engine = "postgres"
}

data "velmora_db_instance_classes" "all" {}

output "versions" {
  value = data.velmora_db_engine_versions.postgres.items
}

output "classes" {
  value = data.velmora_db_instance_classes.all.items
}
)";

class CatalogueE2E : public VelmoraTest {};

TEST_F(CatalogueE2E, ListsVersionsAndClasses) {
  Configure(kCatalogues);
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  ASSERT_TRUE(ws().Expect({"output", "-json"})) << LastOutput();
  // With exceptions off, text that is not JSON parses to a discarded value, which is no object, so
  // the next assertion fails and prints the raw output.
  const auto outputs = nlohmann::json::parse(ws().last().stdout_text, nullptr, false);
  ASSERT_TRUE(outputs.is_object()) << ws().last().stdout_text;
  const auto& versions = outputs["versions"]["value"];
  // Fatal, because the checks below index up to element 2 of a const array, where a missing
  // element is undefined behaviour.
  ASSERT_EQ(versions.size(), 4u);
  EXPECT_EQ(versions[1]["version"], "16.4");
  EXPECT_EQ(versions[1]["published_at"], "2026-05-01T10:00:00Z");
  EXPECT_EQ(versions[1]["image_id"], "img-pg-16-4");
  // Empty and absent stay apart: `major_status` comes through as "", while the missing `image_id`
  // is null.
  EXPECT_EQ(versions[2]["major_status"], "");
  EXPECT_TRUE(versions[2]["image_id"].is_null());
  EXPECT_TRUE(versions[0]["published_at"].is_null());
  const auto& classes = outputs["classes"]["value"];
  ASSERT_EQ(classes.size(), 2u);
  EXPECT_EQ(classes[0]["vcpus"], 4);
  EXPECT_EQ(classes[0]["description"], "General purpose");
  EXPECT_TRUE(classes[1]["description"].is_null());

  auto requests = fake().Requests("/v1/db/engine-versions");
  ASSERT_TRUE(requests && !requests->empty());
  EXPECT_EQ((*requests)[0].value("query", ""), "engine=postgres");
}

TEST_F(CatalogueE2E, AForbiddenCatalogueIsAnErrorWithTheHTTPText) {
  // The prefix covers both reads, so a single plan has to report both operations by name.
  ASSERT_TRUE(fake().AddFault({{"action", "status"},
                               {"method", "GET"},
                               {"pathPrefix", "/v1/db/"},
                               {"times", -1},
                               {"status", 403},
                               {"contentType", "application/problem+json"},
                               {"body", R"({"code":"FORBIDDEN","detail":"the catalogue is for operators"})"}}));
  Configure(kCatalogues);
  // 1 is Terraform's exit code for an error.
  ASSERT_TRUE(Plan(1));
  EXPECT_NE(LastOutput().find("List db engine versions"), std::string::npos) << LastOutput();
  EXPECT_NE(LastOutput().find("List db instance classes"), std::string::npos) << LastOutput();
  EXPECT_NE(LastOutput().find("http 403:"), std::string::npos) << LastOutput();
  EXPECT_NE(LastOutput().find("the catalogue is for operators"), std::string::npos) << LastOutput();
}

}  // namespace
}  // namespace e2e
