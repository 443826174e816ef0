// velmora_notification_channel's own steps: the copy of the platform's record
// with its hidden header values, and the idempotency inputs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "api/gen/json.h"
#include "codegen/generated/resource_notification_channel.h"
#include "codegen/generated/resource_notification_channel_api.h"
#include "internal/resources/observability/json_bodies.h"

namespace observability {
namespace {

namespace types = tf::types;
using notificationChannelModel = resource_notification_channel::NotificationChannelModel;

// Stands for a plan before the first apply: Id, DisplayName and Tags are Unknown because the
// platform fills them in. Description is not set at all, so the null check in the sync test needs
// answers that carry no description either.
notificationChannelModel Planned(types::StringValue config) {
  notificationChannelModel m;
  m.Id = types::StringValue::Unknown();
  m.ProjectId = types::StringValue::Known("p-1");
  m.Name = types::StringValue::Known("oncall");
  m.DisplayName = types::StringValue::Unknown();
  m.Type = types::StringValue::Known("webhook");
  m.ConfigJson = std::move(config);
  m.Tags = types::MapValue::Unknown(types::StringType());
  return m;
}

// `members` is raw JSON text placed after the fixed members with the comma added here, so it must
// not start with one. An empty string leaves the fixed members alone.
gen::NotificationChannel AnsweredNotificationChannel(const std::string& members) {
  const std::string json = R"({"id":"nc-1","name":"oncall","displayName":"oncall","type":"webhook",
      "state":"active")" + (members.empty() ? std::string() : "," + members) + "}";
  gen::NotificationChannel c;
  auto v = gen::ParseJSON(json);
  EXPECT_TRUE(v) << json;
  EXPECT_TRUE(gen::DecodeJSON(*v, c, "")) << json;
  return c;
}

TEST(NotificationChannel, SyncRestoresHiddenHeadersAndKeepsTheConfiguredText) {
  struct Case {
    std::string name;
    // The configuration text the model holds before the sync, the only source of the real header
    // value.
    types::StringValue held;
    std::string members;
    std::string want_config;
    std::string want_project;
  };
  // In the first case the answer differs from the held text only in spacing, member order, header
  // name case and the REDACTED value, so the held text stays to the letter. In the second the url
  // went from x to y: the answer's object is stored, with s3cret back in place of REDACTED. With a
  // null held value there is nothing to restore from, so REDACTED itself is stored.
  const std::vector<Case> cases = {
      {"configured text with hidden headers",
       types::StringValue::Known(R"({ "url": "https://h/x", "headers": { "x-token": "s3cret" } })"),
       R"("projectId":"p-1","config":{"headers":{"X-Token":"REDACTED"},"url":"https://h/x"})",
       R"({ "url": "https://h/x", "headers": { "x-token": "s3cret" } })", "p-1"},
      {"a changed url is stored canonically with the header put back",
       types::StringValue::Known(R"({"url":"https://h/x","headers":{"X-Token":"s3cret"}})"),
       R"("projectId":"p-1","config":{"headers":{"X-Token":"REDACTED"},"url":"https://h/y"})",
       R"({"headers":{"X-Token":"s3cret"},"url":"https://h/y"})", "p-1"},
      {"after an import nothing is known", types::StringValue::Null(),
       R"("projectId":"p-1","config":{"headers":{"X-Token":"REDACTED"}})", R"({"headers":{"X-Token":"REDACTED"}})",
       "p-1"},
      {"no projectId keeps the model's", types::StringValue::Known(R"({"addresses":["a@b"]})"),
       R"("config":{"addresses":["a@b"]})", R"({"addresses":["a@b"]})", "p-1"},
  };
  for (const Case& tc : cases) {
    notificationChannelModel m = Planned(tc.held);
    tf::diag::Diagnostics diags;
    // The sync changes the model in place, which is why each case starts from a fresh one.
    syncChannel(m, AnsweredNotificationChannel(tc.members), diags);
    EXPECT_FALSE(diags.HasError()) << tc.name;
    EXPECT_EQ(m.ConfigJson.ValueString(), tc.want_config) << tc.name;
    EXPECT_EQ(m.ProjectId.ValueString(), tc.want_project) << tc.name;
    EXPECT_EQ(m.Type.ValueString(), "webhook") << tc.name;
    EXPECT_TRUE(m.Description.IsNull()) << tc.name;
  }
}

// The keys are compared as literal text, so a changed separator, order or set of inputs shows up
// here.
TEST(NotificationChannel, Fingerprints) {
  notificationChannelModel m = Planned(types::StringValue::Known(R"({"integration_key":"k"})"));
  auto create = resource_notification_channel::CreateKey(m);
  EXPECT_EQ(create.scope, "velmora_notification_channel/p-1/oncall");
  // The config text is no part of the create's fingerprint, and the unknown DisplayName and Tags
  // leave no trace in it either.
  EXPECT_EQ(create.fingerprint, "p-1|oncall|type=webhook");
  // The update's scope names the object by its id, which is unknown until the create has answered.
  m.Id = types::StringValue::Known("nc-1");
  m.DisplayName = types::StringValue::Known("On call");
  auto update = resource_notification_channel::UpdateKey(m);
  EXPECT_EQ(update.scope, "velmora_notification_channel/update/nc-1");
  // The two bars in a row enclose an empty part, which keeps its place between the display name
  // and the config text.
  EXPECT_EQ(update.fingerprint, R"(On call||{"integration_key":"k"})");
  // White space in the text is a change of the key; the type is not sent.
  m.ConfigJson = types::StringValue::Known(R"({ "integration_key":"k"})");
  EXPECT_NE(resource_notification_channel::UpdateKey(m).fingerprint, update.fingerprint);
}

// Each body sends the object the configuration holds beside the other
// inputs; a text that holds no JSON object is refused with no body.
TEST(NotificationChannel, TheBodiesSendTheConfiguredObject) {
  notificationChannelModel m = Planned(types::StringValue::Known(R"({"integration_key":"k"})"));
  tf::diag::Diagnostics diags;
  const auto create = channelCreateBody(m, diags);
  const auto update = channelUpdateBody(m, diags);
  // Both bodies were built with the same diagnostics, so this one check covers the create and the
  // update.
  ASSERT_FALSE(diags.HasError());
  EXPECT_TRUE(create.Config.IsObject());
  EXPECT_EQ(create.Name, "oncall");
  // Config is optional in the update request, and the next line dereferences it.
  ASSERT_TRUE(update.Config.has_value());
  EXPECT_TRUE(update.Config->IsObject());
  m.ConfigJson = types::StringValue::Known("not json");
  EXPECT_EQ(channelCreateBody(m, diags), gen::CreateNotificationChannelRequest{});
  EXPECT_TRUE(diags.HasError());
  // A fresh list is needed: `diags` already holds the create's error and would satisfy the check
  // below whatever the update did.
  tf::diag::Diagnostics refused;
  EXPECT_EQ(channelUpdateBody(m, refused), gen::UpdateNotificationChannelRequest{});
  EXPECT_TRUE(refused.HasError());
}

TEST(NotificationChannel, SchemaIsValidAndTheConfigSensitive) {
  auto s = resource_notification_channel::NotificationChannelResourceSchema(base::Context::Background());
  // The error text is streamed only when the expectation fails, so a valid schema never has its
  // error read.
  EXPECT_TRUE(s.Validate()) << s.Validate().error().Text();
  // The text can hold header tokens and integration keys, which Terraform would otherwise show in
  // its plans.
  EXPECT_TRUE(s.attributes.at("config_json").IsSensitive());
  // An attribute that is not computed plans as null when it is left out, not as unknown.
  EXPECT_FALSE(s.attributes.at("description").options.computed);
}

}  // namespace
}  // namespace observability
