// velmora_target_group under the real OpenTofu CLI against the fake
// platform: create with the default protocol, a clean plan, the display
// name changed in place (also to an empty one the platform leaves out), a
// replacement, an import with a clean plan, a vanished group planned as a
// create, and a delete refused while a listener forwards to it.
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

class LbTargetGroup : public VelmoraTest {
 protected:
};

std::string ConfigLbTargetGroup(int port, std::string_view extra = "") {
  return fmt::format(R"(
resource "velmora_target_group" "web" {{
  name        = "web-tg"
  vpc_id      = "vpc-1"
  port        = {}
  target_type = "instance"
{}}}
)",
                     port, extra);
}

TEST_F(LbTargetGroup, Lifecycle) {
  const std::string prefix = fmt::format("/v1/projects/{}/lb/target-groups", kProject);
  Configure(ConfigLbTargetGroup(8080));
  ASSERT_TRUE(ApplyAndSettle());
  nlohmann::json st = State("velmora_target_group.web");
  const std::string id = st["id"];
  EXPECT_EQ(st["protocol"], "HTTP");
  EXPECT_EQ(st["auto_scaling_group_ids"], nlohmann::json::array());
  EXPECT_TRUE(st["display_name"].is_null());
  auto posts = Calls("POST", prefix);
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(nlohmann::json::parse(posts[0]["body"].get<std::string>()),
            nlohmann::json::parse(R"({"name":"web-tg","port":8080,"protocol":"HTTP","targetType":"instance",
                "vpcId":"vpc-1"})"));

  // The display name changes in place, to a text and to an empty one.
  for (std::string_view name : {"Web tier", ""}) {
    ASSERT_TRUE(fake().ClearRequests());
    Configure(ConfigLbTargetGroup(8080, fmt::format("  display_name = \"{}\"\n", name)));
    ASSERT_TRUE(Plan(kPlanHasChanges));
    EXPECT_THAT(LastOutput(), HasSubstr("updated in-place"));
    ASSERT_TRUE(ApplyAndSettle());
    auto patches = Calls("PATCH", prefix + "/" + id);
    ASSERT_EQ(patches.size(), 1u);
    const nlohmann::json want = {{"displayName", name}};
    EXPECT_EQ(nlohmann::json::parse(patches[0]["body"].get<std::string>()), want);
    EXPECT_THAT(Calls("POST", prefix), IsEmpty());
    st = State("velmora_target_group.web");
    EXPECT_EQ(st["id"], id);
    EXPECT_EQ(st["display_name"], name);
  }

  // Another port, or another protocol, is another target group.
  Configure(ConfigLbTargetGroup(9090, "  protocol = \"HTTPS\"\n  display_name = \"Web tier\"\n"));
  ASSERT_TRUE(Plan(kPlanHasChanges));
  EXPECT_THAT(LastOutput(), HasSubstr("must be replaced"));
  ASSERT_TRUE(ApplyAndSettle());
  const std::string second = State("velmora_target_group.web")["id"];
  EXPECT_NE(second, id);

  // Imported as <project>/<id>.
  ASSERT_TRUE(StateRemove("velmora_target_group.web"));
  ASSERT_TRUE(Import("velmora_target_group.web", fmt::format("{}/{}", kProject, second)));
  ASSERT_TRUE(Plan(kPlanNoChanges));

  // A listener forwarding to it keeps it.
  const std::string listener = fmt::format("/v1/projects/{}/lb/listeners/lis-1", kProject);
  ASSERT_TRUE(fake().PutObject(
      listener, {{"id", "lis-1"}, {"defaultAction", {{"type", "forward"}, {"targetGroupId", second}}}}));
  ASSERT_TRUE(ws().Expect({"destroy", "-input=false", "-no-color", "-auto-approve"}, 1));
  EXPECT_THAT(LastOutput(), HasSubstr("Delete target group"));
  EXPECT_THAT(LastOutput(), HasSubstr("http 409"));
  ASSERT_TRUE(fake().RemoveObject(listener));

  // Gone behind Terraform's back: planned as a create.
  ASSERT_TRUE(fake().RemoveObject(prefix + "/" + second));
  ASSERT_TRUE(Plan(kPlanHasChanges));
  EXPECT_THAT(LastOutput(), HasSubstr("will be created"));
  ASSERT_TRUE(ApplyAndSettle());
  ASSERT_TRUE(Destroy());
}

TEST_F(LbTargetGroup, InvalidInputsAreRefusedBeforeAnyCall) {
  const std::string cases[] = {
      ConfigLbTargetGroup(0),
      ConfigLbTargetGroup(65536),
      R"(resource "velmora_target_group" "bad" {
  name        = "web-tg"
  vpc_id      = "vpc-1"
  port        = 80
  target_type = "lambda"
})",
      ConfigLbTargetGroup(80, "  description = \"set\"\n"),
  };
  for (const auto& hcl : cases) {
    Configure(hcl);
    ASSERT_TRUE(Init());
    ASSERT_TRUE(ws().Expect({"plan", "-input=false", "-no-color"}, 1)) << hcl;
  }
  EXPECT_THAT(LastOutput(), HasSubstr("Invalid Configuration for Read-Only Attribute"));
  auto calls = fake().Requests(fmt::format("/v1/projects/{}/lb/", kProject));
  ASSERT_TRUE(calls);
  EXPECT_THAT(*calls, IsEmpty());
}

}  // namespace
}  // namespace e2e
