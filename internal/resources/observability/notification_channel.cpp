#include "internal/resources/observability/notification_channel.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "api/gen/observability.api.gen.h"
#include "codegen/generated/resource_notification_channel_api.h"
#include "internal/resources/common/attribute_path.h"
#include "internal/resources/common/create.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/resources/observability/observability.h"
#include "internal/resources/observability/send.h"
#include "internal/resources/observability/values.h"
#include "internal/velmoraclient/idempotency.h"

namespace observability {

namespace resource = tf::resource;
namespace types = tf::types;

void syncNotificationChannelState(const base::Context&, notificationChannelModel& m, const gen::NotificationChannel& c,
                                  tf::diag::Diagnostics& diags) {
  resource_notification_channel::Sync(m, c, diags);
  if (!c.ProjectId.empty()) m.ProjectId = types::StringValue::Known(c.ProjectId);
  m.Description = keptDescription(m.Description, c.Description);
  gen::JSONValue config = c.Config;
  keepPriorHeaderValues(config, velmoraclient::StringOrEmpty(m.ConfigJson));
  m.ConfigJson = types::StringValue::Known(keptConfigText(m.ConfigJson, config));
}

common::IdempotencyInputs notificationChannelUpdateIdempotency(const notificationChannelModel& m) {
  using velmoraclient::StringOrEmpty;
  return {.scope = "velmora_notification_channel/update/" + StringOrEmpty(m.Id),
          .fingerprint = velmoraclient::Fingerprint(
              {StringOrEmpty(m.DisplayName), StringOrEmpty(m.Description), StringOrEmpty(m.ConfigJson)},
              {velmoraclient::Extra("tags", m.Tags, common::TagsFingerprint(m.Tags))})};
}

common::IdempotencyInputs notificationChannelUpdateKey(const common::clientBase& client,
                                                       const notificationChannelModel& m) {
  common::IdempotencyInputs key = notificationChannelUpdateIdempotency(m);
  // The configuration may hold a secret (a webhook's token, an integration
  // key): the key is sealed under the provider's key, so that whoever sees
  // it cannot test a guess of it.
  key.fingerprint = client.SealedFingerprint(key.fingerprint);
  return key;
}

namespace {

struct notificationChannelShape : resource_notification_channel::Frame {
  static constexpr auto Sync = syncNotificationChannelState;
  static void Import(const base::Context&, const resource::ImportStateRequest& req,
                     resource::ImportStateResponse& resp, std::string_view) {
    importProjectScoped(req, resp, "Import notification channel", "channelId");
  }

  static constexpr const char* kCreate = "Create notification channel";
  static constexpr auto kProject = &Model::ProjectId;
  static common::CreatedObject<gen::NotificationChannel> Create(const common::frameTools& t, const base::Context& ctx,
                                                                Model& m, tf::diag::Diagnostics& diags) {
    auto parsed = parseJSONObject(common::Attr("config_json"), velmoraclient::StringOrEmpty(m.ConfigJson), diags);
    if (diags.HasError()) return {};
    gen::CreateNotificationChannelRequest body = resource_notification_channel::CreateBody(m, diags);
    body.Config = parsed.value_or(gen::JSONValue());
    if (diags.HasError()) return {};
    const std::string project = m.ProjectId.ValueString();
    return common::CreateUnderKey(
        t.client, t.logger,
        {.what = "velmora_notification_channel create",
         .key = resource_notification_channel::CreateKey(m),
         .noun = "notification channel",
         .status = 201,
         .gone = "notification channel {id} is gone right after its create",
         .settle_failed = ""},
        [&](const gen::RequestEditorFn& editor) {
          return t.client.observability->CreateNotificationChannelWithResponse(ctx, project, body, {editor});
        },
        &gen::CreateNotificationChannelResponse::JSON201,
        common::ReadBackBy(t.client, &gen::NotificationChannel::Id, [&](const std::string& id) {
          return t.client.observability->GetNotificationChannelWithResponse(ctx, project, id);
        }));
  }

  static constexpr const char* kUpdate = "Update notification channel";
  static base::Result<gen::UpdateNotificationChannelResponse> Update(const common::frameTools& t,
                                                                     const base::Context& ctx, const Model& plan,
                                                                     const Model&, tf::diag::Diagnostics& diags) {
    auto parsed = parseJSONObject(common::Attr("config_json"), velmoraclient::StringOrEmpty(plan.ConfigJson), diags);
    if (diags.HasError()) return base::Fail("the configuration is no JSON object");
    gen::UpdateNotificationChannelRequest body = resource_notification_channel::UpdateBody(plan, diags);
    body.Config = parsed.value_or(gen::JSONValue());
    if (diags.HasError()) return base::Fail("the tags do not convert");
    const std::string project = plan.ProjectId.ValueString();
    const std::string id = plan.Id.ValueString();
    return updateAtRevision(
        t.client, t.logger, "velmora_notification_channel update", notificationChannelUpdateKey(t.client, plan),
        [&] { return t.client.observability->GetNotificationChannelWithResponse(ctx, project, id); },
        [&](const gen::RequestEditorFn& editor) {
          return t.client.observability->UpdateNotificationChannelWithResponse(ctx, project, id, body, {editor});
        });
  }
};

using notificationChannelResource = common::resourceFrame<notificationChannelShape>;

}  // namespace

std::unique_ptr<resource::Resource> NewNotificationChannelResource() { return std::make_unique<notificationChannelResource>(); }

}  // namespace observability
