// velmora_notification_channel under the real CLI against the fake platform,
// which answers every header value of a configuration as "REDACTED".
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <fmt/format.h>

#include "tests/e2e/velmora_fixture.h"

namespace e2e {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

constexpr std::string_view kToken = "hunter2-Channel-9c1e";
constexpr std::string_view kHookPath = "hooks/T0-s3cr3t-path";

std::string Channel(std::string_view name, std::string_view type, std::string_view config, std::string_view extra = "") {
  return fmt::format(R"(resource "velmora_notification_channel" "main" {{
  name        = "{}"
  type        = "{}"
  config_json = {}
{}
}}
)",
                     name, type, config, extra);
}

// A webhook configuration as a person writes it, with the header names in
// lower case (the platform answers them canonically).
std::string Webhook(std::string_view token) {
  return fmt::format(R"(<<EOT
{{ "url": "https://alerts.example/{}",
  "headers": {{ "authorization": "Bearer {}", "x-trace": "on" }} }}
EOT)",
                     kHookPath, token);
}

class ChannelE2E : public VelmoraTest {
 protected:
  static std::string Collection() {
    return fmt::format("/v1/projects/{}/observability/notification-channels", kProject);
  }
};

TEST_F(ChannelE2E, LifecycleWithRedactedHeaders) {
  Configure(Channel("oncall", "webhook", Webhook(kToken)));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  auto created = State("velmora_notification_channel.main");
  const std::string id = created["id"];
  EXPECT_THAT(created["config_json"].get<std::string>(), HasSubstr(std::string("Bearer ") + std::string(kToken)));
  EXPECT_EQ(created["type"], "webhook");
  auto creates = Bodies("POST", Collection());
  ASSERT_EQ(creates.size(), 1u);
  EXPECT_EQ(creates[0]["config"]["headers"]["authorization"], std::string("Bearer ") + std::string(kToken));
  EXPECT_EQ(creates[0]["type"], "webhook");

  // In place: a new token and tags, in one call.
  Configure(Channel("oncall", "webhook", Webhook("rotated-7"), R"(  tags = { team = "sre" })"));
  ASSERT_TRUE(fake().ClearRequests());
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  auto patches = Bodies("PATCH", Collection() + "/" + id);
  ASSERT_EQ(patches.size(), 1u);
  EXPECT_EQ(patches[0]["config"]["headers"]["authorization"], "Bearer rotated-7");
  EXPECT_EQ(patches[0]["tags"], (nlohmann::json{{"team", "sre"}}));
  EXPECT_FALSE(patches[0].contains("type"));
  EXPECT_EQ(State("velmora_notification_channel.main")["id"], id);

  // After an import the platform's placeholders are all there is: the next
  // plan shows the configuration changed, and its update stores the
  // configured values.
  ASSERT_TRUE(StateRemove("velmora_notification_channel.main")) << LastOutput();
  ASSERT_TRUE(Import("velmora_notification_channel.main", fmt::format("{}/{}", kProject, id))) << LastOutput();
  EXPECT_THAT(State("velmora_notification_channel.main")["config_json"].get<std::string>(), HasSubstr("REDACTED"));
  ASSERT_TRUE(Plan(kPlanHasChanges)) << LastOutput();
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  EXPECT_THAT(State("velmora_notification_channel.main")["config_json"].get<std::string>(),
              HasSubstr("Bearer rotated-7"));

  // A new type replaces the channel.
  Configure(Channel("oncall", "pagerduty", R"(jsonencode({ integration_key = "pd-key-1" }))"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  auto replaced = State("velmora_notification_channel.main");
  EXPECT_NE(replaced["id"], id);
  EXPECT_EQ(replaced["config_json"], R"({"integration_key":"pd-key-1"})");
  ASSERT_TRUE(StateRemove("velmora_notification_channel.main")) << LastOutput();
  ASSERT_TRUE(Import("velmora_notification_channel.main",
                     fmt::format("{}/{}", kProject, replaced["id"].get<std::string>())))
      << LastOutput();
  ASSERT_TRUE(Plan(kPlanNoChanges)) << LastOutput();

  ASSERT_TRUE(fake().RemoveObject(Collection() + "/" + replaced["id"].get<std::string>()));
  ASSERT_TRUE(Plan(kPlanHasChanges)) << LastOutput();
  EXPECT_THAT(LastOutput(), HasSubstr("velmora_notification_channel.main will be created"));
  ASSERT_TRUE(Destroy()) << LastOutput();
}

TEST_F(ChannelE2E, NoSecretInTheLogsAtTraceNorInErrors) {
  Configure(Channel("oncall", "webhook", Webhook(kToken)));
  ws().SetEnv("TF_LOG", "trace");
  ASSERT_TRUE(Apply()) << LastOutput();
  std::string logs = ws().last().stdout_text + ws().last().stderr_text;
  Configure(Channel("oncall", "webhook", Webhook(kToken), R"(  description = "pager")"));
  ASSERT_TRUE(Apply()) << LastOutput();
  logs += ws().last().stdout_text + ws().last().stderr_text;
  ASSERT_TRUE(Plan(0)) << LastOutput();
  logs += ws().last().stdout_text + ws().last().stderr_text;
  // A text that is no JSON object is refused without being quoted (the
  // text comes from a sensitive variable, so that the CLI's own rendering
  // of the configuration shows none of it either).
  Configure(fmt::format(R"(variable "bad" {{
  type      = string
  sensitive = true
  default   = "{{\"url\": \"https://alerts.example/{}\" oops"
}}
{})",
                        kHookPath, Channel("oncall", "webhook", "var.bad")));
  EXPECT_FALSE(Apply());
  EXPECT_THAT(LastOutput(), HasSubstr("Invalid JSON"));
  logs += ws().last().stdout_text + ws().last().stderr_text;
  Configure(Channel("oncall", "webhook", Webhook(kToken), R"(  description = "pager")"));
  ASSERT_TRUE(Destroy()) << LastOutput();
  logs += ws().last().stdout_text + ws().last().stderr_text;
  ASSERT_THAT(logs, HasSubstr("[TRACE]")) << "the run logged at trace";
  for (std::string_view secret : {kToken, kHookPath, kVelmoraToken}) {
    EXPECT_THAT(logs, Not(HasSubstr(std::string(secret)))) << secret;
  }
}

}  // namespace
}  // namespace e2e
