/*
 * Runs the profile loader against real files in a private directory, with HOME and VELMORA_PROFILE
 * under the test's control. Tables of YAML texts cover which profile is chosen and which texts
 * must fail to parse; separate checks cover absent files, unreadable paths and an unset HOME. The
 * fixture saves the environment before each test and restores it after, because the loader reads
 * those variables on every call and one test's values would otherwise leak into the next.
 */
#include "internal/provider/profile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace provider {
namespace {

namespace fs = std::filesystem;

// Each test gets its own directory, a HOME pointing into it and no
// VELMORA_PROFILE; the environment is put back afterwards.
class ProfileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(::testing::TempDir()) / ("profile_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Clears what an interrupted earlier run may have left, as the directory name depends only on
    // the test's name.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // An unset variable stays nullopt, so TearDown can unset it again instead of setting it to an
    // empty string.
    if (const char* h = std::getenv("HOME")) home_ = h;
    if (const char* p = std::getenv("VELMORA_PROFILE")) profile_ = p;
    setenv("HOME", dir_.c_str(), 1);
    unsetenv("VELMORA_PROFILE");
  }
  void TearDown() override {
    if (home_) setenv("HOME", home_->c_str(), 1); else unsetenv("HOME");
    if (profile_) setenv("VELMORA_PROFILE", profile_->c_str(), 1); else unsetenv("VELMORA_PROFILE");
    fs::remove_all(dir_);
  }
  std::string Write(const std::string& text) {
    const fs::path p = dir_ / "config.yaml";
    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // the loader opens it.
    std::ofstream(p) << text;
    return p.string();
  }
  fs::path dir_;
  std::optional<std::string> home_, profile_;
};

TEST_F(ProfileTest, FilesAndNames) {
  // Only the name and the settings of `want` are compared, so the cases leave its path and found
  // flags unset.
  struct Case {
    const char* name;
    std::string yaml;
    std::string profile_arg;
    std::string env_profile;
    ResolvedProfile want;
  };
  // Holds the awkward parts at once: a top-level endpoint that the profiles override, an unknown
  // key, a profile with only two settings, and one with no body.
  const std::string two = R"(current_profile: staging
endpoint: https://ignored.example
profiles:
  staging:
    endpoint: https://staging.example
    token: s3cr3t
    project_id: p-stage
    region: eu-1
    output: json
    insecure: true
    ca_bundle: /etc/ca.pem
    unknown_key: whatever
  prod:
    endpoint: https://prod.example
    token: t-prod
  Empty:
)";
  // Where only a name is expected, the profile was not found and its settings must stay empty. For
  // instance, the single form is filed as "default", so VELMORA_PROFILE=prod gets no endpoint from
  // it.
  const std::vector<Case> cases = {
      {"single profile form", "endpoint: https://one.example\ntoken: t1\n", "", "",
       {.Name = "default", .Endpoint = "https://one.example", .Token = "t1"}},
      {"single form, env names prod", "endpoint: https://one.example\ntoken: t1\n", "", "prod", {.Name = "prod"}},
      {"single form, current_profile prod", "current_profile: prod\nendpoint: https://one.example\n", "", "",
       {.Name = "prod"}},
      {"current profile", two, "", "",
       {.Name = "staging", .Endpoint = "https://staging.example", .Token = "s3cr3t", .ProjectID = "p-stage",
        .Region = "eu-1", .Insecure = true, .CABundle = "/etc/ca.pem"}},
      {"argument wins", two, "prod", "staging",
       {.Name = "prod", .Endpoint = "https://prod.example", .Token = "t-prod"}},
      {"env over current_profile", two, "", "prod",
       {.Name = "prod", .Endpoint = "https://prod.example", .Token = "t-prod"}},
      {"top-level ignored with profiles", two, "default", "", {.Name = "default"}},
      {"names are case-sensitive", two, "Prod", "", {.Name = "Prod"}},
      {"entry without body", two, "Empty", "", {.Name = "Empty"}},
      {"empty file", "", "", "", {.Name = "default"}},
      {"comments only", "# nothing\n", "", "", {.Name = "default"}},
      {"unknown keys", "colour: blue\n", "", "", {.Name = "default"}},
  };
  for (const auto& c : cases) {
    // Set or cleared for each case, since the value would carry over to the next one.
    if (c.env_profile.empty()) unsetenv("VELMORA_PROFILE"); else setenv("VELMORA_PROFILE", c.env_profile.c_str(), 1);
    auto got = LoadSharedProfile(Write(c.yaml), c.profile_arg);
    ASSERT_TRUE(got) << c.name << ": " << got.error().Text();
    EXPECT_EQ(got->Name, c.want.Name) << c.name;
    EXPECT_EQ(got->Endpoint, c.want.Endpoint) << c.name;
    EXPECT_EQ(got->Token, c.want.Token) << c.name;
    EXPECT_EQ(got->ProjectID, c.want.ProjectID) << c.name;
    EXPECT_EQ(got->Region, c.want.Region) << c.name;
    EXPECT_EQ(got->Insecure, c.want.Insecure) << c.name;
    EXPECT_EQ(got->CABundle, c.want.CABundle) << c.name;
  }
}

TEST_F(ProfileTest, ParseFailures) {
  // Each text fails at a different check, from the type of one setting up to the root, except the
  // last, which the YAML parser itself rejects.
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"insecure as a list", "profiles:\n  default:\n    insecure: [1, 2]\n"},
      {"insecure as text", "profiles:\n  default:\n    insecure: maybe\n"},
      {"endpoint as a map", "profiles:\n  default:\n    endpoint: {a: b}\n"},
      {"profiles as a list", "profiles: [a, b]\n"},
      {"root a scalar", "just text\n"},
      {"broken yaml", "profiles:\n  default: [\n"},
  };
  for (const auto& [name, yaml] : cases) {
    const std::string path = Write(yaml);
    auto got = LoadSharedProfile(path, "");
    ASSERT_FALSE(got) << name;
    EXPECT_TRUE(got.error().Text().starts_with("parse " + path + ": ")) << name << ": " << got.error().Text();
    // The parse error must stay reachable beneath the added path.
    EXPECT_NE(got.error().Cause(), nullptr) << name;
  }
}

TEST_F(ProfileTest, MissingFilesAndReadFailures) {
  // The default path under HOME, absent.
  auto none = LoadSharedProfile("", "");
  ASSERT_TRUE(none) << none.error().Text();
  EXPECT_EQ(none->Name, "default");
  EXPECT_TRUE(none->Endpoint.empty());

  // Two missing directories count as a missing file, and the given name still comes back.
  auto missing_dir = LoadSharedProfile((dir_ / "no" / "such" / "config.yaml").string(), "x");
  ASSERT_TRUE(missing_dir);
  EXPECT_EQ(missing_dir->Name, "x");

  // The default path, present.
  fs::create_directories(dir_ / ".velmora");
  std::ofstream(dir_ / ".velmora" / "config.yaml") << "endpoint: https://home.example\ntoken: th\n";
  auto home = LoadSharedProfile("", "");
  ASSERT_TRUE(home) << home.error().Text();
  EXPECT_EQ(home->Endpoint, "https://home.example");

  // A directory exists but cannot be read as a file, so it must be an error and not pass as
  // absent.
  auto is_dir = LoadSharedProfile(dir_.string(), "");
  ASSERT_FALSE(is_dir);
  EXPECT_TRUE(is_dir.error().Text().starts_with("read " + dir_.string() + ": ")) << is_dir.error().Text();

  // Only the default path needs HOME, hence the empty path argument. TearDown puts the variable
  // back.
  unsetenv("HOME");
  auto no_home = LoadSharedProfile("", "");
  ASSERT_FALSE(no_home);
  EXPECT_TRUE(no_home.error().Text().starts_with("locate home dir: ")) << no_home.error().Text();
}

// Uses no fixture, so it clears the variable itself. Each check adds a stronger source: the
// default, the file, the environment, then the argument.
TEST(ResolveTFProfileName, Order) {
  profileFile file;
  file.current_profile = "staging";
  unsetenv("VELMORA_PROFILE");
  EXPECT_EQ(resolveTFProfileName("", nullptr), "default");
  EXPECT_EQ(resolveTFProfileName("", &file), "staging");
  EXPECT_EQ(resolveTFProfileName("mine", &file), "mine");
  setenv("VELMORA_PROFILE", "env", 1);
  EXPECT_EQ(resolveTFProfileName("", &file), "env");
  EXPECT_EQ(resolveTFProfileName("mine", &file), "mine");
  unsetenv("VELMORA_PROFILE");
}

}  // namespace
}  // namespace provider
