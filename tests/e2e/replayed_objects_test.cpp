// Creates whose deterministic key the platform already answered, under the
// real CLI against the fake platform (which replays the first answer to a
// key, `Idempotent-Replayed: true`): a second working directory with the
// same volume is refused or warned about and cannot destroy the first one's
// volume, two resources of one configuration with one name are an error at
// the second, and an access key deleted behind Terraform's back is made
// again rather than tracked gone.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include <fmt/format.h>

#include "tests/e2e/velmora_fixture.h"
#include "tests/e2e/velmora_module.h"

namespace e2e {
namespace {

std::string SharedVolume(std::string_view owner) {
  return fmt::format(R"(resource "velmora_volume" "v" {{
  name          = "shared-vol"
  size_bytes    = 1073741824
  storage_class = "standard"
  tags          = {{ owner = "{}" }}
}}
)",
                     owner);
}

class ReplayedObjects : public VelmoraTest {
 protected:
  // A second working directory beside the first, with `hcl` under the same
  // provider settings; initialised.
  testing::AssertionResult OtherDirectory(std::string_view hcl) {
    std::filesystem::create_directories(ws().dir() / "other");
    const std::string body = fmt::format("  endpoint = {}\n  token    = {}\n  project  = {}\n",
                                         HCLQuote(fake().endpoint()), HCLQuote(kVelmoraToken), HCLQuote(kProject));
    if (auto st = ws().WriteFile("other/main.tf", VelmoraRootModule(body, hcl)); !st) {
      return testing::AssertionFailure() << st.error().Text();
    }
    return InOther({"init", "-input=false", "-no-color"}, 0);
  }
  // `args` run in the second working directory, exiting with `want`.
  testing::AssertionResult InOther(std::vector<std::string> args, int want) {
    args.insert(args.begin(), "-chdir=other");
    return ws().Expect(std::move(args), want);
  }
  std::string VolumePath(const std::string& id) const {
    return fmt::format("/v1/projects/{}/compute/volumes/{}", kProject, id);
  }
  bool Exists(const std::string& path) {
    auto got = fake().Object(path);
    EXPECT_TRUE(got) << got.error().Text();
    return got && got->has_value();
  }
  // The resources of `type` in the state, by address.
  std::set<std::string> InState(std::string_view type) {
    std::set<std::string> out;
    auto doc = ws().ShowJSON();
    EXPECT_TRUE(doc) << doc.error().Text();
    if (!doc || !doc->contains("values")) return out;
    for (const auto& r : (*doc)["values"]["root_module"].value("resources", nlohmann::json::array())) {
      if (r.value("type", "") == type) out.insert(r.value("address", ""));
    }
    return out;
  }
};

TEST_F(ReplayedObjects, ASecondDirectoryWithTheSameVolumeIsRefusedOrWarnsAndLeavesTheFirstOne) {
  Configure(SharedVolume("first"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  const std::string id = State("velmora_volume.v")["id"];

  // Other tags: the replayed volume is not what the second one sets.
  ASSERT_TRUE(OtherDirectory(SharedVolume("second"))) << LastOutput();
  ASSERT_TRUE(InOther({"apply", "-input=false", "-no-color", "-auto-approve"}, 1)) << LastOutput();
  EXPECT_NE(LastOutput().find("volume " + id), std::string::npos) << LastOutput();
  EXPECT_NE(LastOutput().find("terraform import velmora_volume.<name> " + std::string(kProject) + "/" + id),
            std::string::npos)
      << LastOutput();
  EXPECT_EQ(LastOutput().find("Creation complete"), std::string::npos) << LastOutput();
  ASSERT_TRUE(InOther({"state", "list", "-no-color"}, 0)) << LastOutput();
  EXPECT_EQ(ws().last().stdout_text.find("velmora_volume"), std::string::npos) << LastOutput();
  ASSERT_TRUE(InOther({"destroy", "-input=false", "-no-color", "-auto-approve"}, 0)) << LastOutput();
  EXPECT_TRUE(Exists(VolumePath(id)));

  // The same inputs: taken, with a warning that names it and when it was made.
  ASSERT_TRUE(OtherDirectory(SharedVolume("first"))) << LastOutput();
  ASSERT_TRUE(InOther({"apply", "-input=false", "-no-color", "-auto-approve"}, 0)) << LastOutput();
  EXPECT_NE(LastOutput().find("Existing volume taken"), std::string::npos) << LastOutput();
  EXPECT_NE(LastOutput().find("volume " + id + " (made at "), std::string::npos) << LastOutput();
  EXPECT_NE(LastOutput().find("terraform state rm velmora_volume.<name>"), std::string::npos) << LastOutput();
  EXPECT_TRUE(InOther({"state", "rm", "-no-color", "velmora_volume.v"}, 0)) << LastOutput();
  ASSERT_TRUE(InOther({"destroy", "-input=false", "-no-color", "-auto-approve"}, 0)) << LastOutput();
  EXPECT_TRUE(Exists(VolumePath(id)));

  // The first directory still has its volume, unchanged.
  EXPECT_TRUE(Plan(0)) << LastOutput();
  EXPECT_TRUE(Destroy()) << LastOutput();
  EXPECT_FALSE(Exists(VolumePath(id)));
}

TEST_F(ReplayedObjects, TwoLogGroupsWithOneNameAreAnErrorAtTheSecond) {
  Configure(R"(resource "velmora_log_group" "a" {
  name = "app.logs"
}
resource "velmora_log_group" "b" {
  name = "app.logs"
}
)");
  ASSERT_TRUE(Init());
  ASSERT_TRUE(ws().Expect({"apply", "-input=false", "-no-color", "-auto-approve"}, 1)) << LastOutput();
  const std::set<std::string> tracked = InState("velmora_log_group");
  ASSERT_EQ(tracked.size(), 1u) << LastOutput();
  const std::string kept = *tracked.begin();
  const std::string id = State(kept)["id"];
  EXPECT_NE(LastOutput().find("another resource of this configuration already created log group " + id),
            std::string::npos)
      << LastOutput();
  EXPECT_NE(LastOutput().find("give each resource a distinct name"), std::string::npos) << LastOutput();
  const std::string refused = kept == "velmora_log_group.a" ? "velmora_log_group.b" : "velmora_log_group.a";
  EXPECT_NE(LastOutput().find("with " + refused), std::string::npos) << LastOutput();
  EXPECT_TRUE(Destroy()) << LastOutput();
}

TEST_F(ReplayedObjects, TwoAccessKeysWithTheSameInputsAreAnErrorAtTheSecond) {
  Configure(R"(resource "velmora_s3_access_key" "k" {
  count = 2
}
)");
  ASSERT_TRUE(Init());
  ASSERT_TRUE(ws().Expect({"apply", "-input=false", "-no-color", "-auto-approve"}, 1)) << LastOutput();
  EXPECT_EQ(InState("velmora_s3_access_key").size(), 1u) << LastOutput();
  EXPECT_NE(LastOutput().find("another resource of this configuration already created access key "),
            std::string::npos)
      << LastOutput();
  EXPECT_TRUE(Destroy()) << LastOutput();
}

TEST_F(ReplayedObjects, AnAccessKeyDeletedOnThePlatformIsMadeAgain) {
  Configure(R"(resource "velmora_s3_access_key" "k" {
  display_name = "backup"
}
)");
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  const std::string first = State("velmora_s3_access_key.k")["access_key_id"];
  const std::string keys = fmt::format("/v1/projects/{}/objectstorage/access-keys/", kProject);
  ASSERT_TRUE(fake().RemoveObject(keys + first));

  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  const auto made = State("velmora_s3_access_key.k");
  const std::string second = made["access_key_id"];
  EXPECT_NE(second, first);
  EXPECT_TRUE(Exists(keys + second));
  EXPECT_FALSE(made["secret_access_key"].get<std::string>().empty());
  ASSERT_TRUE(fake().ClearRequests());
  EXPECT_TRUE(Destroy()) << LastOutput();
  const auto deletes = Calls("DELETE", keys);
  ASSERT_EQ(deletes.size(), 1u);
  EXPECT_EQ(deletes[0].value("path", ""), keys + second);
  EXPECT_TRUE(Exists(keys + first) == false);
  EXPECT_FALSE(Exists(keys + second));
}

}  // namespace
}  // namespace e2e
