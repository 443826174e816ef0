// velmora_notification_channel's and velmora_dashboard's hooks: each holds
// a JSON object in a text (config_json, body_json), which the bodies send as
// the object it holds and the copy keeps while the answer means the same
// (common::ReadJSONText, common::SendJSONObject); the rest is the
// description's.
#ifndef VELMORA_INTERNAL_RESOURCES_OBSERVABILITY_JSON_BODIES_H_
#define VELMORA_INTERNAL_RESOURCES_OBSERVABILITY_JSON_BODIES_H_

#include "api/gen/observability.gen.h"
#include "codegen/generated/resource_dashboard.h"
#include "codegen/generated/resource_notification_channel.h"
#include "framework/diag/diagnostics.h"

namespace observability {

using channelModel = resource_notification_channel::NotificationChannelModel;
using dashboardModel = resource_dashboard::DashboardModel;

// The copy (the frame's Sync): the description's, then config_json, the
// header values the platform hides put back and header names in their
// canonical form.
void syncChannel(channelModel& model, const gen::NotificationChannel& channel, tf::diag::Diagnostics& diags);
// The bodies (CreateBody, UpdateBody): none when config_json holds no JSON
// object, else the description's with the object.
gen::CreateNotificationChannelRequest channelCreateBody(const channelModel& plan, tf::diag::Diagnostics& diags);
gen::UpdateNotificationChannelRequest channelUpdateBody(const channelModel& plan, tf::diag::Diagnostics& diags);

// The same of a dashboard and its body_json, which has no headers.
void syncDashboard(dashboardModel& model, const gen::Dashboard& dashboard, tf::diag::Diagnostics& diags);
gen::CreateDashboardRequest dashboardCreateBody(const dashboardModel& plan, tf::diag::Diagnostics& diags);
gen::UpdateDashboardRequest dashboardUpdateBody(const dashboardModel& plan, tf::diag::Diagnostics& diags);

}  // namespace observability

#endif  // VELMORA_INTERNAL_RESOURCES_OBSERVABILITY_JSON_BODIES_H_
