// The organization's and project's idempotency keys under the real CLI
// against the fake platform, which keeps every answer by key as a platform
// does: destroyed objects are created again with the same names, and a
// change repeated after others reaches the platform each time.
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/e2e/velmora_fixture.h"

namespace e2e {
namespace {

std::string Tenancy(std::string_view description) {
  return fmt::format(R"(
resource "velmora_organization" "o" {{
  name        = "tenant"
  description = "{0}"
}}

resource "velmora_project" "p" {{
  organization_id = velmora_organization.o.id
  name            = "web"
  description     = "{0}"
}}
)",
                     description);
}

class PlatformReplay : public VelmoraTest {
 protected:
  // The Idempotency-Keys of the `method` requests to exactly `path`.
  std::vector<std::string> Keys(std::string_view method, const std::string& path) {
    std::vector<std::string> out;
    auto requests = fake().Requests(path);
    EXPECT_TRUE(requests);
    for (const auto& r : requests.value_or(std::vector<nlohmann::json>{})) {
      if (r.value("method", "") != method || r.value("path", "") != path) continue;
      const auto& h = r["headers"];
      out.push_back(h.contains("idempotency-key") ? h["idempotency-key"][0].get<std::string>() : "");
    }
    return out;
  }
};

TEST_F(PlatformReplay, DestroyedObjectsAreCreatedAgainWithTheSameNames) {
  Configure(Tenancy("A"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  const std::string org = State("velmora_organization.o")["id"];
  const std::string project = State("velmora_project.p")["id"];
  ASSERT_TRUE(Destroy()) << LastOutput();

  ASSERT_TRUE(fake().ClearRequests());
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  const std::string org_again = State("velmora_organization.o")["id"];
  EXPECT_NE(org_again, org);
  EXPECT_NE(State("velmora_project.p")["id"], project);
  // The organization's create repeats its key and gets the first answer,
  // naming the destroyed organization: it is sent once more.
  const auto keys = Keys("POST", "/v1/organizations");
  ASSERT_EQ(keys.size(), 2u) << "the replayed answer, then a fresh key";
  EXPECT_NE(keys[0], keys[1]);
  EXPECT_EQ(Keys("POST", "/v1/organizations/" + org_again + "/projects").size(), 1u);

  // Removed behind Terraform's back, the project comes back under the same
  // name in the same organization: the very key of its first create.
  ASSERT_TRUE(fake().RemoveObject("/v1/projects/" + State("velmora_project.p")["id"].get<std::string>()));
  ASSERT_TRUE(fake().ClearRequests());
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  const auto project_keys = Keys("POST", "/v1/organizations/" + org_again + "/projects");
  ASSERT_EQ(project_keys.size(), 2u);
  EXPECT_NE(project_keys[0], project_keys[1]);
  auto held = fake().Object("/v1/projects/" + State("velmora_project.p")["id"].get<std::string>());
  ASSERT_TRUE(held && *held);
  ASSERT_TRUE(Destroy()) << LastOutput();
}

TEST_F(PlatformReplay, RepeatedChangesEachReachThePlatform) {
  Configure(Tenancy("A"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  const std::string org = "/v1/organizations/" + State("velmora_organization.o")["id"].get<std::string>();
  const std::string project = "/v1/projects/" + State("velmora_project.p")["id"].get<std::string>();
  std::set<std::string> keys;
  for (const char* description : {"B", "A", "B"}) {
    SCOPED_TRACE(description);
    Configure(Tenancy(description));
    ASSERT_TRUE(fake().ClearRequests());
    ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
    for (const std::string& path : {org, project}) {
      SCOPED_TRACE(path);
      const auto patches = Keys("PATCH", path);
      ASSERT_EQ(patches.size(), 1u);
      EXPECT_TRUE(keys.insert(patches[0]).second) << "a key answered before";
      auto held = fake().Object(path);
      ASSERT_TRUE(held && *held);
      EXPECT_EQ((**held)["description"], description);
    }
  }
  ASSERT_TRUE(Destroy()) << LastOutput();
}

}  // namespace
}  // namespace e2e
