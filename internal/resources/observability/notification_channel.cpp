#include "internal/resources/observability/notification_channel.h"

#include <string>

#include "codegen/generated/resource_notification_channel_api.h"
#include "internal/resources/observability/values.h"
#include "internal/velmoraclient/idempotency.h"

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

}  // namespace observability
