// examples/quickstart, as the README's first command runs it: the
// configuration unchanged, the connection given through the environment,
// applied against the fake platform; a second plan finds nothing to do, and
// destroy removes what it made.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/e2e/velmora_fixture.h"

namespace e2e {
namespace {

std::string ReadExample() {
  std::ifstream in(std::filesystem::path(VELMORA_SOURCE_DIR) / "examples" / "quickstart" / "main.tf");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class QuickstartTest : public VelmoraTest {};

TEST_F(QuickstartTest, AppliesAndSettlesWithTheConnectionFromTheEnvironment) {
  const std::string example = ReadExample();
  ASSERT_FALSE(example.empty()) << "examples/quickstart/main.tf not found";
  auto st = ws().WriteFile("main.tf", example);
  ASSERT_TRUE(st) << st.error().Text();
  ws().SetEnv("VELMORA_ENDPOINT", fake().endpoint());
  ws().SetEnv("VELMORA_TOKEN", std::string(kVelmoraToken));
  ws().SetEnv("VELMORA_PROJECT", std::string(kProject));

  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  nlohmann::json instance = State("velmora_instance.web");
  EXPECT_EQ(instance["state"], "running");
  EXPECT_EQ(instance["project_id"], kProject);
  EXPECT_EQ(instance["instance_type"], "qs1.small");
  EXPECT_EQ(instance["key_pair_name"], "quickstart-admin");
  EXPECT_EQ(State("velmora_key_pair.admin")["key_type"], "ssh-ed25519");

  ASSERT_TRUE(Destroy()) << LastOutput();
  auto gone = fake().Object(
      fmt::format("/v1/projects/{}/compute/instances/{}", kProject, instance["id"].get<std::string>()));
  ASSERT_TRUE(gone) << gone.error().Text();
  EXPECT_FALSE(gone->has_value());
}

}  // namespace
}  // namespace e2e
