// The identity area's data sources under the real OpenTofu CLI against the
// fake platform: a user by identifier, a built-in role, the filtered action
// catalog, and the errors of an unknown user or role.
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/e2e/velmora_fixture.h"

namespace e2e {
namespace {

using ::testing::HasSubstr;

// Applies one configuration holding a resource, data sources that read it or the platform, and
// root outputs, then compares those outputs as JSON. The outputs live in the state, so Output is
// useful only after an apply in the same workspace and before Destroy. A second case needs no
// apply: it plans lookups that must fail and matches the error text.
class IAMDataSources : public VelmoraTest {
 protected:
  nlohmann::json Output(const std::string& name) {
    auto out = ws().Expect({"output", "-json", name});
    EXPECT_TRUE(out) << LastOutput();
    // With exceptions switched off, text that is not JSON gives a discarded value here instead of
    // a throw.
    return nlohmann::json::parse(ws().last().stdout_text, nullptr, false);
  }
};

TEST_F(IAMDataSources, UserRoleAndActions) {
  Configure(R"(
resource "velmora_user" "u" {
  email        = "dana@example.com"
  display_name = "Dana"
}

data "velmora_iam_user" "u" {
  id = velmora_user.u.id
}

data "velmora_iam_role" "r" {
  name = "bootstrap-admin"
}

data "velmora_iam_actions" "compute_writes" {
  service       = "compute"
  mutating_only = true
}

data "velmora_iam_actions" "none" {
  service = "dns"
}

output "user"  { value = data.velmora_iam_user.u }
output "role"  { value = data.velmora_iam_role.r }
output "names" { value = data.velmora_iam_actions.compute_writes.names }
output "first" { value = data.velmora_iam_actions.compute_writes.actions[0] }
output "none"  { value = data.velmora_iam_actions.none.names }
)");
  // velmora_user.u.id is unknown until the user exists, so that data source is read during the
  // apply, after the create.
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  nlohmann::json user = Output("user");
  EXPECT_EQ(user["email"], "dana@example.com");
  EXPECT_EQ(user["display_name"], "Dana");
  EXPECT_EQ(user["state"], "active");
  EXPECT_TRUE(user["last_login_at"].is_null());
  EXPECT_THAT(user["created_at"].get<std::string>(), ::testing::EndsWith("Z"));
  nlohmann::json role = Output("role");
  EXPECT_EQ(role["scope"], "install");
  EXPECT_EQ(role["assignable"], false);
  EXPECT_EQ(role["policy_id"], "builtin-bootstrap-admin");
  EXPECT_THAT(role["policy_source"].get<std::string>(), HasSubstr("permit"));
  EXPECT_EQ(Output("names"), nlohmann::json::array({"compute:StartInstance", "compute:StopInstance"}));
  EXPECT_EQ(Output("first"), nlohmann::json::parse(R"({"action":"compute:StartInstance","description":"Start instance",
    "mutating":true,"service":"compute","verb":"StartInstance"})"));
  EXPECT_EQ(Output("none"), nlohmann::json::array());
  auto lists = fake().Requests("/v1/iam/actions");
  ASSERT_TRUE(lists);
  // An empty query shows that service and mutating_only were not sent as query parameters, so the
  // narrowing checked above was not asked of the platform that way.
  for (const auto& r : *lists) EXPECT_EQ(r.value("query", ""), "");
  ASSERT_TRUE(Destroy()) << LastOutput();
}

TEST_F(IAMDataSources, AnUnknownUserOrRoleIsAnError) {
  struct Case {
    std::string hcl;
    std::string summary;
  };
  for (const Case& c : {Case{R"(data "velmora_iam_user" "u" { id = "u-nobody" })", "Read user"},
                        Case{R"(data "velmora_iam_role" "r" { name = "no-such-role" })", "Read role"}}) {
    SCOPED_TRACE(c.summary);
    Configure(c.hcl);
    ASSERT_TRUE(Init());
    // Both lookup arguments are literals, so the read already happens in the plan, which exits
    // with 1 on an error.
    ASSERT_TRUE(ws().Expect({"plan", "-input=false", "-no-color"}, 1));
    EXPECT_THAT(LastOutput(), HasSubstr(c.summary));
    EXPECT_THAT(LastOutput(), HasSubstr("404"));
  }
}

}  // namespace
}  // namespace e2e
