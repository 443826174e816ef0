// Reads answered 200 with a body that is not the object (a wrong endpoint,
// a proxy's page, an empty listing): taken as the object, every id became
// "", the next plan proposed to create everything again, and destroy sent
// `GET /v1/projects//...`, deleted nothing and reported success. Such an
// answer is an error that leaves the state as it was.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include <fmt/format.h>

#include "tests/e2e/velmora_fixture.h"

namespace e2e {
namespace {

using ::testing::HasSubstr;

// Seven types over four areas.
constexpr std::string_view kObjects = R"(resource "velmora_key_pair" "k" {
  name       = "deploy"
  public_key = "ssh-ed25519 AAAAC3NzaC1lZDI1NTE5AAAAIAgf5ZG2moFFYd+aSP0CYrB9G9DxK1nNaD2sRfKC+NrO ops@example"
}
resource "velmora_instance" "web" {
  name          = "web"
  image_id      = "img-ubuntu-24-04-amd64"
  instance_type = "m1.small"
  key_pair_name = velmora_key_pair.k.name
}
resource "velmora_volume" "data" {
  name          = "data"
  size_bytes    = 1073741824
  storage_class = "standard"
}
resource "velmora_vpc" "core" {
  name = "core"
}
resource "velmora_log_group" "g" {
  name = "app.logs"
}
resource "velmora_dashboard" "d" {
  name      = "overview"
  body_json = "{ \"title\": \"x\" }"
}
resource "velmora_secrets_secret" "s" {
  name = "db-password"
}
)";

constexpr const char* kAddresses[] = {"velmora_key_pair.k",  "velmora_instance.web", "velmora_volume.data",
                                      "velmora_vpc.core",    "velmora_log_group.g",  "velmora_dashboard.d",
                                      "velmora_secrets_secret.s"};

class NotTheObjectE2E : public VelmoraTest {
 protected:
  // The paths of every object the fake holds.
  std::set<std::string> Paths() {
    std::set<std::string> out;
    auto got = fake().Control("GET", "objects");
    EXPECT_TRUE(got) << (got ? "" : got.error().Text());
    if (!got) return out;
    for (const auto& [path, object] : got->body["objects"].items()) out.insert(path);
    return out;
  }
  std::map<std::string, nlohmann::json> States() {
    std::map<std::string, nlohmann::json> out;
    for (const char* address : kAddresses) out[address] = State(address);
    return out;
  }
};

TEST_F(NotTheObjectE2E, AReadAnsweredWithAnEmptyListingFailsAndKeepsTheStateForDestroy) {
  Configure(kObjects);
  const std::set<std::string> before = Paths();
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  const auto tracked = States();
  for (const auto& [address, values] : tracked) {
    ASSERT_FALSE(values.value("id", "").empty()) << address;
  }

  // Every read answers 200 with a listing's empty page.
  ASSERT_TRUE(fake().AddFault({{"action", "malformed-body"},
                               {"method", "GET"},
                               {"pathPrefix", "/v1/"},
                               {"times", -1},
                               {"body", R"({"items":[]})"}}));
  const RunResult refresh = ws().Run({"apply", "-refresh-only", "-auto-approve", "-input=false", "-no-color"});
  EXPECT_NE(refresh.exit_code, 0) << refresh.Describe();
  const std::string output = Flat(refresh.stdout_text + refresh.stderr_text);
  for (const char* read : {"GetKeyPair", "GetVolume", "GetVPC", "GetLogGroup", "GetDashboard", "GetSecret"}) {
    EXPECT_THAT(output, HasSubstr(std::string(read) + " answered 200 with a body that is not its")) << output;
  }
  EXPECT_EQ(States(), tracked) << "the state changed under answers that were not the objects";
  const RunResult plan = ws().Run({"plan", "-input=false", "-no-color"});
  EXPECT_NE(plan.exit_code, 0) << plan.Describe();
  EXPECT_THAT(Flat(plan.stdout_text), testing::Not(HasSubstr("will be created"))) << plan.Describe();

  // Once reads answer again, the objects are found where they were.
  ASSERT_TRUE(fake().ClearFaults());
  ASSERT_TRUE(Plan(0)) << LastOutput();
  ASSERT_TRUE(Destroy()) << LastOutput();
  EXPECT_EQ(Paths(), before) << "an object was left on the platform";
}

}  // namespace
}  // namespace e2e
