// velmora_notification_channel's own steps beside its generated unit
// (resource_notification_channel): its type-specific configuration is one
// free JSON object written as sensitive text in `config_json`, a JSON text
// of its description whose `headers` are HTTP headers.
#ifndef VELMORA_INTERNAL_RESOURCES_OBSERVABILITY_NOTIFICATION_CHANNEL_H_
#define VELMORA_INTERNAL_RESOURCES_OBSERVABILITY_NOTIFICATION_CHANNEL_H_


#include "api/gen/observability.gen.h"
#include "base/context.h"
#include "codegen/generated/resource_notification_channel.h"
#include "framework/diag/diagnostics.h"
#include "framework/types/collection.h"
#include "framework/types/primitive.h"
#include "internal/resources/common/client_base.h"
#include "internal/resources/common/idempotency_inputs.h"

namespace observability {

using notificationChannelModel = resource_notification_channel::NotificationChannelModel;

// Copies the platform's record into `model`. The header values the platform
// hid are put back from the model's `config_json` (the planned or prior
// text); the model's text then stays while it denotes the same JSON value
// (header names compared in their canonical form), else the canonical text
// is stored (the generated copy). An answer without projectId keeps the
// model's; descriptions and tags as for the dashboard.
void syncNotificationChannelState(const base::Context& ctx, notificationChannelModel& model,
                                  const gen::NotificationChannel& channel, tf::diag::Diagnostics& diags);

// Update: scope "velmora_notification_channel/update/<id>", fingerprint
// <display_name>|<description>|<config_json as planned>, then the tags.
// The create's key is its description's (CreateKey).
common::IdempotencyInputs notificationChannelUpdateIdempotency(const notificationChannelModel& model);
// The key the update is sent under (the description's update at the
// channel's update time): the inputs above, the fingerprint sealed by
// `client`.
common::IdempotencyInputs notificationChannelUpdateKey(const common::clientBase& client,
                                                       const notificationChannelModel& model);

}  // namespace observability

#endif  // VELMORA_INTERNAL_RESOURCES_OBSERVABILITY_NOTIFICATION_CHANNEL_H_
