// velmora_lb_target under the real OpenTofu CLI against the fake platform:
// three targets of one group (read back over several pages), a target
// type left to the group staying null, a clean plan, a replacement whose
// deregistration waits until the target leaves, import refused, a vanished
// target planned as a create, and destroy.
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/e2e/velmora_fixture.h"

namespace e2e {
namespace {

using ::testing::HasSubstr;

class LbTarget : public VelmoraTest {
 protected:
  static std::string Config(int port) {
    return fmt::format(R"(
resource "velmora_target_group" "web" {{
  name        = "web-tg"
  vpc_id      = "vpc-1"
  port        = 8080
  target_type = "instance"
}}

resource "velmora_lb_target" "a" {{
  target_group_id = velmora_target_group.web.id
  target_id       = "i-aaa"
  port            = {}
}}

resource "velmora_lb_target" "b" {{
  target_group_id = velmora_target_group.web.id
  target_id       = "i-bbb"
  port            = 8080
  ip_address      = ""
}}

resource "velmora_lb_target" "ip" {{
  target_group_id = velmora_target_group.web.id
  target_id       = "10.0.0.9"
  target_type     = "ip"
  ip_address      = "10.0.0.9"
  weight          = 3
  port            = 8080
}}
)",
                       port);
  }
};

TEST_F(LbTarget, Lifecycle) {
  Configure(Config(8080));
  ASSERT_TRUE(ApplyAndSettle());
  const std::string group = State("velmora_target_group.web")["id"];
  const std::string targets = fmt::format("/v1/projects/{}/lb/target-groups/{}/targets", kProject, group);
  nlohmann::json a = State("velmora_lb_target.a");
  EXPECT_EQ(a["id"], group + "/i-aaa");
  EXPECT_TRUE(a["target_type"].is_null());
  EXPECT_EQ(a["weight"], 1);
  EXPECT_FALSE(a["ip_address"].get<std::string>().empty());
  EXPECT_EQ(State("velmora_lb_target.b")["ip_address"], "");
  nlohmann::json ip = State("velmora_lb_target.ip");
  EXPECT_EQ(ip["id"], group + "/10.0.0.9");
  EXPECT_EQ(ip["target_type"], "ip");
  EXPECT_EQ(ip["weight"], 3);

  // Another port is a new registration; the old one is deregistered and
  // waited for.
  ASSERT_TRUE(fake().ClearRequests());
  Configure(Config(9090));
  ASSERT_TRUE(Plan(kPlanHasChanges));
  EXPECT_THAT(LastOutput(), HasSubstr("must be replaced"));
  ASSERT_TRUE(ApplyAndSettle());
  EXPECT_EQ(State("velmora_lb_target.a")["port"], 9090);
  auto calls = fake().Requests(targets);
  ASSERT_TRUE(calls);
  std::vector<std::string> lines;
  for (const auto& r : *calls) lines.push_back(RequestLine(r));
  EXPECT_THAT(lines, ::testing::Contains("POST " + targets + "/actions/deregister"));
  EXPECT_THAT(lines, ::testing::Contains("POST " + targets + "/actions/register"));

  // Targets cannot be imported.
  ASSERT_TRUE(StateRemove("velmora_lb_target.ip"));
  ASSERT_TRUE(ws().Expect({"import", "-input=false", "-no-color", "velmora_lb_target.ip",
                           fmt::format("{}/{}/10.0.0.9", kProject, group)},
                          1));
  EXPECT_THAT(LastOutput(), HasSubstr("Import unsupported"));

  // Deregistered behind Terraform's back (or never tracked): planned as a
  // create, which registers it again.
  ASSERT_TRUE(fake().RemoveObject(targets + "/i-bbb"));
  ASSERT_TRUE(Plan(kPlanHasChanges));
  EXPECT_THAT(LastOutput(), HasSubstr("2 to add"));
  ASSERT_TRUE(ApplyAndSettle());
  ASSERT_TRUE(Destroy());
  auto left = fake().Object(targets + "/i-aaa");
  ASSERT_TRUE(left);
  EXPECT_FALSE(left->has_value());
}

}  // namespace
}  // namespace e2e
