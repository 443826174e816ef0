#include "internal/resources/observability/notification_channel.h"

#include <string>

#include "codegen/generated/resource_notification_channel_api.h"
#include "internal/resources/observability/values.h"
#include "internal/velmoraclient/idempotency.h"
#include "internal/velmoraclient/replay_create.h"

namespace observability {

namespace types = tf::types;

void syncNotificationChannelState(const base::Context&, notificationChannelModel& m, const gen::NotificationChannel& c,
                                  tf::diag::Diagnostics& diags) {
  resource_notification_channel::Sync(m, c, diags);
  if (!c.ProjectId.empty()) m.ProjectId = types::StringValue::Known(c.ProjectId);
  m.Description = keptDescription(m.Description, c.Description);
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

base::Result<gen::UpdateNotificationChannelResponse> updateNotificationChannel(const common::frameTools& t,
                                                                               const base::Context& ctx,
                                                                               const notificationChannelModel& plan,
                                                                               const notificationChannelModel&,
                                                                               tf::diag::Diagnostics& diags) {
  const gen::UpdateNotificationChannelRequest body = resource_notification_channel::UpdateBody(plan, diags);
  if (diags.HasError()) return base::Fail("the update's body does not convert");
  const std::string project = plan.ProjectId.ValueString();
  const std::string id = plan.Id.ValueString();
  const common::IdempotencyInputs key = notificationChannelUpdateKey(t.client, plan);
  return velmoraclient::SendAtUpdateTime(
      {.what = "velmora_notification_channel update", .scope = key.scope, .fingerprint = key.fingerprint}, t.logger,
      [&] { return t.client.observability->GetNotificationChannelWithResponse(ctx, project, id); },
      [&](const auto& r) { return t.client.HTTPError(r.StatusCode(), r.Body).Text(); },
      [&](const gen::RequestEditorFn& editor) {
        return t.client.observability->UpdateNotificationChannelWithResponse(ctx, project, id, body, {editor});
      });
}

void importNotificationChannel(const base::Context&, const tf::resource::ImportStateRequest& req,
                               tf::resource::ImportStateResponse& resp, std::string_view) {
  importProjectScoped(req, resp, "Import notification channel", "channelId");
}

}  // namespace observability
