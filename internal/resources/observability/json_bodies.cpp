/*
 * Joins the generated code of two resources with the JSON object each keeps as text. On the way
 * out, withObject parses the text first and only then lets the generated code build the rest of
 * the request, so a text without an object yields an empty body. On the way back, the generated
 * copy runs first and the JSON text is settled after it, from the model's text and the answer's
 * object.
 */
#include "internal/resources/observability/json_bodies.h"

#include <utility>

#include "codegen/generated/resource_dashboard_api.h"
#include "codegen/generated/resource_notification_channel_api.h"
#include "internal/resources/common/attribute_path.h"
#include "internal/resources/common/json_text.h"

namespace observability {
namespace {

// The body `generated` makes from `plan`, with the object `text` holds as its
// `field`; none, and nothing else converted, when it holds no object.
template <class Body, class Model, class Field>
Body withObject(const char* attribute, const tf::types::StringValue& text, Field Body::*field,
                Body (*generated)(const Model&, tf::diag::Diagnostics&), const Model& plan,
                tf::diag::Diagnostics& diags) {
  // A scratch body that only receives the parsed object; its other fields are never sent.
  Body object;
  if (!common::SendJSONObject(common::Attr(attribute), text, object.*field, diags)) {
    return {};
  }
  Body body = generated(plan, diags);
  // The object goes in last because `generated` returns a whole new body, which would replace one
  // stored earlier.
  body.*field = std::move(object.*field);
  return body;
}

}  // namespace

void syncChannel(channelModel& m, const gen::NotificationChannel& r, tf::diag::Diagnostics& diags) {
  resource_notification_channel::Sync(m, r, diags);
  // Reads the text the generated copy left in the model, so it has to follow Sync. The last
  // argument names the member whose entries are treated as HTTP headers.
  m.ConfigJson = common::ReadJSONText(m.ConfigJson, r.Config, "headers");
}

gen::CreateNotificationChannelRequest channelCreateBody(const channelModel& plan, tf::diag::Diagnostics& diags) {
  return withObject("config_json", plan.ConfigJson, &gen::CreateNotificationChannelRequest::Config,
                    resource_notification_channel::CreateBody, plan, diags);
}

gen::UpdateNotificationChannelRequest channelUpdateBody(const channelModel& plan, tf::diag::Diagnostics& diags) {
  return withObject("config_json", plan.ConfigJson, &gen::UpdateNotificationChannelRequest::Config,
                    resource_notification_channel::UpdateBody, plan, diags);
}

void syncDashboard(dashboardModel& m, const gen::Dashboard& r, tf::diag::Diagnostics& diags) {
  resource_dashboard::Sync(m, r, diags);
  // No header member is named, so a `headers` member in a dashboard body gets no special
  // treatment.
  m.BodyJson = common::ReadJSONText(m.BodyJson, r.Body);
}

gen::CreateDashboardRequest dashboardCreateBody(const dashboardModel& plan, tf::diag::Diagnostics& diags) {
  return withObject("body_json", plan.BodyJson, &gen::CreateDashboardRequest::Body, resource_dashboard::CreateBody,
                    plan, diags);
}

gen::UpdateDashboardRequest dashboardUpdateBody(const dashboardModel& plan, tf::diag::Diagnostics& diags) {
  return withObject("body_json", plan.BodyJson, &gen::UpdateDashboardRequest::Body, resource_dashboard::UpdateBody,
                    plan, diags);
}

}  // namespace observability
