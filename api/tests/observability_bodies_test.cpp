// The observability API's request bodies as they reach the fake platform over
// loopback HTTP: content type and the exact body of each body operation, and
// the bodiless POSTs without either.
#include <chrono>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "api/gen/observability.gen.h"
#include "api/gen/client.gen.h"
#include "api/gen/json.h"
#include "api/gen/request.h"
#include "api/tests/area_fixtures.h"
#include "api/tests/observability_fixture.h"
#include "tests/fakeapi/fake_platform.h"

namespace gen {
namespace {

// Turns a literal into a JSONValue for the free-form members. A bad literal is recorded as a
// failure with its text, and an empty JSONValue is returned so that the test can go on. EXPECT is
// used because ASSERT returns without a value and so cannot stand in a function that has a result.
JSONValue Parsed(std::string_view text) {
  auto v = ParseJSON(text);
  EXPECT_TRUE(v) << text;
  return v ? *v : JSONValue();
}

// --- Over the wire -------------------------------------------------------------

using areatest::ObservabilityOverHTTP;
using areatest::At;

// What each body operation carries: content type and the exact body (keys in
// order; optional keys only when set, also when false, zero or empty;
// required keys always, a list, map or free-form object never set as null);
// and the bodiless POSTs carry neither a body nor a content type.
TEST_F(ObservabilityOverHTTP, RequestsCarryTheirExactBodies) {
  // Left untouched on purpose: the required members must be written with their zero values, giving
  // "name":"" and three counts of 0, while the optional ones do not appear.
  CreateAlarmRequest alarm_zero;
  UpdateAlarmRequest alarm_threshold;
  alarm_threshold.Threshold = 2.5;
  // Setting an optional flag to false differs from leaving it unset. Here "enabled":false is sent,
  // while the untouched update sends {}, so a PATCH can switch something off without touching the
  // rest.
  alarm_threshold.Enabled = false;
  DisableAlarmActionsJSONRequestBody until;
  // The 250,000,000 nanoseconds come out as .25: the fraction is written without trailing zeros.
  // Times on a whole second, as in the log event below, carry no fraction at all.
  until.Until = At(2026, 3, 2, 10, 0, 0, 250'000'000);

  CreateDashboardRequest dashboard_nested;
  dashboard_nested.Name = "ops";
  // The keys are deliberately out of order at each level. In the expected body they are sorted,
  // also inside the widget and its position (x before y). Numbers keep their spelling: 1.50 keeps
  // its last zero, and 12345678901234567890, which a double could not hold exactly, keeps all its
  // digits. The null member is kept as well.
  dashboard_nested.Body = Parsed(
      R"({"widgets":[{"type":"text_markdown","id":"w1","position":{"y":0,"x":1}}],"title":"T","schemaVersion":1,)"
      R"("ratio":1.50,"big":12345678901234567890,"none":null,"on":true})");
  UpdateDashboardRequest dashboard_body_only;
  // Sorting applies to object keys and not to list items: a moves before b, but [3,2,1] stays in
  // its order. The empty object under a is sent as {}.
  dashboard_body_only.Body = Parsed(R"({"b":[3,2,1],"a":{}})");

  UpdateNotificationChannelRequest channel_config_only;
  // Free-form config follows the same key order as a dashboard body, so headers comes before url,
  // and X-A before X-B inside it.
  channel_config_only.Config = Parsed(R"({"url":"https://h/x","headers":{"X-B":"2","X-A":"1"}})");

  UpdateLogGroupRequest emf_off;
  emf_off.EmfEnabled = false;
  // Empty() makes a map that is set but has no entries, sent as "tags":{}. A map that was not set
  // is left out of this update, so the two must not be swapped: one sends an empty set of tags,
  // the other does not mention them.
  emf_off.Tags = Map<std::string>::Empty();
  PutLogEventsRequest events_empty;
  // For a required list the difference shows as [] against null: this request sends "events":[],
  // while the default one in the table sends "events":null.
  events_empty.Events = List<LogEvent>::Empty();
  PutLogEventsRequest events_one;
  LogEvent event;
  event.Message = "hi";
  event.Timestamp = At(2026, 3, 2, 10, 0, 0);
  // The event sets just message and timestamp, so its fields and level are absent from the
  // expected object and not sent as null or empty.
  events_one.Events = List<LogEvent>{event};

  UpdateMetricFilterRequest filter_disabled;
  filter_disabled.Enabled = false;

  PutMetricDataRequest data_empty;
  data_empty.Namespace = "app";
  // Set but empty, giving "metricData":[]. The default request gives null for the same key, since
  // it is required and cannot be left out.
  data_empty.MetricData = List<MetricDatum>::Empty();
  PutMetricDataRequest data_points;
  data_points.Namespace = "app";
  MetricDatum bare;
  bare.MetricName = "m";
  // Must arrive as 0.1, without the extra digits that printing a double at full precision would
  // show. This point sets neither dimensions nor timestamp, and both keys are missing from its
  // object.
  bare.Value = 0.1;
  MetricDatum dimensioned;
  dimensioned.MetricName = "m";
  // A small negative value checks the exponent form: it is expected as -1e-7, neither padded to
  // -1e-07 nor spelled out in decimals.
  dimensioned.Value = -1e-7;
  dimensioned.Dimensions = Map<std::string>::Empty();
  // The last argument is an offset in seconds, so 3600 is written as +01:00. The hour stays 10:
  // the time is given as local clock time and is not converted to UTC.
  dimensioned.Timestamp = At(2026, 3, 2, 10, 0, 0, 0, 3600);
  data_points.MetricData = List<MetricDatum>{bare, dimensioned};
  MetricsQueryInstantRequest instant;
  instant.Query = "up";
  MetricsQueryRangeRequest range;
  // The closing parenthesis ends the query, so the expected bodies hold a parenthesis followed by
  // a quote. That pair would end a plain raw string, which is why those two literals use the j
  // delimiter.
  range.Query = "rate(x[5m])";
  range.Start = At(2026, 3, 2, 10, 0, 0);
  range.End = At(2026, 3, 2, 11, 0, 0);
  // Copied once the query and both times are set and before the step is added, so that the two
  // requests differ just in step and category. A change to range below this line would not reach
  // the copy.
  MetricsQueryRangeRequest range_step = range;
  range_step.Step = 60;
  // The category travels as the word "workload". Its key sorts before end, so it opens the
  // expected body although it was set last.
  range_step.Category = MetricsQueryRangeRequestCategory(MetricsQueryRangeRequestCategory::kWorkload);

  SearchTracesRequest no_operations;
  // An optional list that is set but empty is still sent, as "operations":[]; the search with
  // nothing set sends {} instead.
  no_operations.Operations = List<std::string>::Empty();

  CreateSilenceRequest silence;
  // Start and end use different offsets, 7200 and -3600 seconds, to show that each time keeps its
  // own: +02:00 and -01:00. Neither is brought to UTC or to the offset of the other.
  silence.StartsAt = At(2026, 3, 2, 10, 0, 0, 0, 7200);
  silence.EndsAt = At(2026, 3, 2, 12, 0, 0, 0, -3600);
  SilenceMatcher matcher;
  matcher.Name = "alertname";
  matcher.Value = "Disk.*";
  // IsEqual is left alone and still arrives as "isEqual":false, because the matcher writes both
  // flags whatever their value. The silence's comment is likewise not set and is sent as "".
  matcher.IsRegex = true;
  silence.Matchers = List<SilenceMatcher>{matcher};

  CreateLogBundleRequest bundle_window;
  bundle_window.Start = At(2026, 3, 1, 0, 0, 0);
  bundle_window.End = At(2026, 3, 2, 0, 0, 0);
  // The copy adds nothing but an empty group list. The window alone leaves logGroupIds out, while
  // this one sends "logGroupIds":[], so the platform can tell the two apart.
  CreateLogBundleRequest bundle_no_groups = bundle_window;
  bundle_no_groups.LogGroupIds = List<std::string>::Empty();
  UpdateLogBundleRequest bundle_closed;
  bundle_closed.Status = UpdateLogBundleRequestStatus(UpdateLogBundleRequestStatus::kClosed);
  // The required url is sent as "" when it is not set, while the optional headers are left out.
  SetOperatorWebhookRequest webhook_bare;
  SetOperatorWebhookRequest webhook_empty_headers;
  webhook_empty_headers.Url = "https://h";
  webhook_empty_headers.Headers = Map<std::string>::Empty();
  SetOperatorWebhookRequest webhook_headers;
  webhook_headers.Url = "https://h";
  // X-Z is given first but Authorization comes first in the body: map entries are written in key
  // order, not in the order they were added, which keeps the text the same from run to run.
  webhook_headers.Headers = Map<std::string>{{"X-Z", "z"}, {"Authorization", "Bearer t"}};
  TenantLimits dashboards_only;
  // A limit of 0 is a value and must be sent. If zero were taken for unset, this body would shrink
  // to {}, the same as the request with no limits set.
  dashboards_only.MaxDashboardsPerProject = 0;

  const std::string alarm = "/v1/projects/p1/observability/alarms/a-1";
  // The admin routes do not start with a project. Where one is needed it comes later in the path,
  // as in /tenants/p1/limits.
  const std::string admin = "/v1/observability/admin";
  struct Case {
    std::string name;
    // Makes the client call and reduces its result to whether it returned an answer. The lambdas
    // capture by reference, so the requests built above must stay alive and unchanged until the
    // loop has run.
    std::function<bool()> call;
    std::string method;
    // Compared in decoded form: the stream name "s 1" is expected with a plain space, although a
    // space cannot stand unescaped in an HTTP request line.
    std::string path;
    std::string content_type;  // "" for none
    std::string body;
  } cases[] = {
      {"alarm with zero counts and no name", [&] { return bool(client_.CreateAlarmWithResponse(ctx_, "p1", alarm_zero)); },
       "POST", "/v1/projects/p1/observability/alarms", "application/json",
       R"({"datapointsToAlarm":0,"evaluationPeriods":0,"name":"","periodSeconds":0})"},
      {"alarm update with nothing set", [&] { return bool(client_.UpdateAlarmWithResponse(ctx_, "p1", "a-1", {})); },
       "PATCH", alarm, "application/json", "{}"},
      {"alarm update with a threshold and a false flag",
       [&] { return bool(client_.UpdateAlarmWithResponse(ctx_, "p1", "a-1", alarm_threshold)); }, "PATCH", alarm,
       "application/json", R"({"enabled":false,"threshold":2.5})"},
      {"actions disabled without until",
       [&] { return bool(client_.DisableAlarmActionsWithResponse(ctx_, "p1", "a-1", {})); }, "POST",
       alarm + "/actions/disable", "application/json", "{}"},
      {"actions disabled until a time",
       [&] { return bool(client_.DisableAlarmActionsWithResponse(ctx_, "p1", "a-1", until)); }, "POST",
       alarm + "/actions/disable", "application/json", R"({"until":"2026-03-02T10:00:00.25Z"})"},
      {"actions enabled: no body", [&] { return bool(client_.EnableAlarmActionsWithResponse(ctx_, "p1", "a-1")); },
       "POST", alarm + "/actions/enable", "", ""},
      {"dashboard without a body", [&] { return bool(client_.CreateDashboardWithResponse(ctx_, "p1", {})); }, "POST",
       "/v1/projects/p1/observability/dashboards", "application/json", R"({"body":null,"name":""})"},
      {"dashboard body with nested objects",
       [&] { return bool(client_.CreateDashboardWithResponse(ctx_, "p1", dashboard_nested)); }, "POST",
       "/v1/projects/p1/observability/dashboards", "application/json",
       R"({"body":{"big":12345678901234567890,"none":null,"on":true,"ratio":1.50,"schemaVersion":1,"title":"T",)"
       R"("widgets":[{"id":"w1","position":{"x":1,"y":0},"type":"text_markdown"}]},"name":"ops"})"},
      {"dashboard update with only a body",
       [&] { return bool(client_.UpdateDashboardWithResponse(ctx_, "p1", "db-1", dashboard_body_only)); }, "PATCH",
       "/v1/projects/p1/observability/dashboards/db-1", "application/json", R"({"body":{"a":{},"b":[3,2,1]}})"},
      {"dashboard update with nothing set",
       [&] { return bool(client_.UpdateDashboardWithResponse(ctx_, "p1", "db-1", {})); }, "PATCH",
       "/v1/projects/p1/observability/dashboards/db-1", "application/json", "{}"},
      {"clone without a new name", [&] { return bool(client_.CloneDashboardWithResponse(ctx_, "p1", "db-1", {})); },
       "POST", "/v1/projects/p1/observability/dashboards/db-1/actions/clone", "application/json", "{}"},
      {"channel without config", [&] { return bool(client_.CreateNotificationChannelWithResponse(ctx_, "p1", {})); },
       "POST", "/v1/projects/p1/observability/notification-channels", "application/json",
       R"({"config":null,"name":"","type":""})"},
      {"channel update with only config",
       [&] { return bool(client_.UpdateNotificationChannelWithResponse(ctx_, "p1", "nc-1", channel_config_only)); },
       "PATCH", "/v1/projects/p1/observability/notification-channels/nc-1", "application/json",
       R"({"config":{"headers":{"X-A":"1","X-B":"2"},"url":"https://h/x"}})"},
      {"channel update with nothing set",
       [&] { return bool(client_.UpdateNotificationChannelWithResponse(ctx_, "p1", "nc-1", {})); }, "PATCH",
       "/v1/projects/p1/observability/notification-channels/nc-1", "application/json", "{}"},
      {"channel test: no body", [&] { return bool(client_.TestNotificationChannelWithResponse(ctx_, "p1", "nc-1")); },
       "POST", "/v1/projects/p1/observability/notification-channels/nc-1/actions/test", "", ""},
      {"log group update with EMF off and empty tags",
       [&] { return bool(client_.UpdateLogGroupWithResponse(ctx_, "p1", "lg-1", emf_off)); }, "PATCH",
       "/v1/projects/p1/observability/log-groups/lg-1",
       "application/json", R"({"emfEnabled":false,"tags":{}})"},
      {"log group update with nothing set",
       [&] { return bool(client_.UpdateLogGroupWithResponse(ctx_, "p1", "lg-1", {})); },
       "PATCH", "/v1/projects/p1/observability/log-groups/lg-1", "application/json", "{}"},
      {"events never set", [&] { return bool(client_.PutLogEventsWithResponse(ctx_, "p1", "lg-1", "s 1", {})); },
       "POST",
       "/v1/projects/p1/observability/log-groups/lg-1/streams/s 1/events", "application/json", R"({"events":null})"},
      {"events empty", [&] { return bool(client_.PutLogEventsWithResponse(ctx_, "p1", "lg-1", "s", events_empty)); },
       "POST", "/v1/projects/p1/observability/log-groups/lg-1/streams/s/events", "application/json",
       R"({"events":[]})"},
      {"one event without fields or level",
       [&] { return bool(client_.PutLogEventsWithResponse(ctx_, "p1", "lg-1", "s", events_one)); }, "POST",
       "/v1/projects/p1/observability/log-groups/lg-1/streams/s/events", "application/json",
       R"({"events":[{"message":"hi","timestamp":"2026-03-02T10:00:00Z"}]})"},
      {"metric filter with empty required strings",
       [&] { return bool(client_.CreateMetricFilterWithResponse(ctx_, "p1", "lg-1", {})); }, "POST",
       "/v1/projects/p1/observability/log-groups/lg-1/metric-filters", "application/json",
       R"({"filterPattern":"","metricName":"","metricNamespace":"","name":""})"},
      {"metric filter disabled",
       [&] { return bool(client_.UpdateMetricFilterWithResponse(ctx_, "p1", "lg-1", "mf-1", filter_disabled)); },
       "PATCH", "/v1/projects/p1/observability/log-groups/lg-1/metric-filters/mf-1", "application/json",
       R"({"enabled":false})"},
      {"subscription filter with empty required strings",
       [&] { return bool(client_.CreateSubscriptionFilterWithResponse(ctx_, "p1", "lg-1", {})); }, "POST",
       "/v1/projects/p1/observability/log-groups/lg-1/subscription-filters", "application/json",
       R"({"destinationChannelId":"","filterPattern":"","name":""})"},
      {"subscription filter update with nothing set",
       [&] { return bool(client_.UpdateSubscriptionFilterWithResponse(ctx_, "p1", "lg-1", "sf-1", {})); }, "PATCH",
       "/v1/projects/p1/observability/log-groups/lg-1/subscription-filters/sf-1", "application/json", "{}"},
      {"metric data never set", [&] { return bool(client_.PutMetricDataWithResponse(ctx_, "p1", {})); }, "POST",
       "/v1/projects/p1/observability/metrics/actions/put-metric-data", "application/json",
       R"({"metricData":null,"namespace":""})"},
      {"metric data empty", [&] { return bool(client_.PutMetricDataWithResponse(ctx_, "p1", data_empty)); }, "POST",
       "/v1/projects/p1/observability/metrics/actions/put-metric-data", "application/json",
       R"({"metricData":[],"namespace":"app"})"},
      {"metric data points", [&] { return bool(client_.PutMetricDataWithResponse(ctx_, "p1", data_points)); }, "POST",
       "/v1/projects/p1/observability/metrics/actions/put-metric-data", "application/json",
       R"({"metricData":[{"metricName":"m","value":0.1},)"
       R"({"dimensions":{},"metricName":"m","timestamp":"2026-03-02T10:00:00+01:00","value":-1e-7}],"namespace":"app"})"},
      {"instant query without time", [&] { return bool(client_.MetricsQueryInstantWithResponse(ctx_, "p1", instant)); },
       "POST", "/v1/projects/p1/observability/metrics/actions/query-instant", "application/json", R"({"query":"up"})"},
      {"range query without step", [&] { return bool(client_.MetricsQueryRangeWithResponse(ctx_, "p1", range)); },
       "POST",
       "/v1/projects/p1/observability/metrics/actions/query-range", "application/json",
       R"j({"end":"2026-03-02T11:00:00Z","query":"rate(x[5m])","start":"2026-03-02T10:00:00Z"})j"},
      {"range query with step", [&] { return bool(client_.MetricsQueryRangeWithResponse(ctx_, "p1", range_step)); },
       "POST", "/v1/projects/p1/observability/metrics/actions/query-range", "application/json",
       R"j({"category":"workload","end":"2026-03-02T11:00:00Z","query":"rate(x[5m])","start":"2026-03-02T10:00:00Z","step":60})j"},
      {"trace search with nothing set", [&] { return bool(client_.SearchTracesWithResponse(ctx_, "p1", {})); },
       "POST", "/v1/projects/p1/observability/traces/actions/search", "application/json", "{}"},
      {"trace search with no operations",
       [&] { return bool(client_.SearchTracesWithResponse(ctx_, "p1", no_operations)); }, "POST",
       "/v1/projects/p1/observability/traces/actions/search", "application/json", R"({"operations":[]})"},
      {"silence with an empty comment", [&] { return bool(client_.CreateObservabilitySilenceWithResponse(ctx_, silence)); },
       "POST", admin + "/silences", "application/json",
       R"({"comment":"","endsAt":"2026-03-02T12:00:00-01:00","matchers":[{"isEqual":false,"isRegex":true,)"
       R"("name":"alertname","value":"Disk.*"}],"startsAt":"2026-03-02T10:00:00+02:00"})"},
      {"bundle with only its window",
       [&] { return bool(client_.CreateObservabilityLogBundleWithResponse(ctx_, bundle_window)); }, "POST",
       admin + "/log-bundles", "application/json", R"({"end":"2026-03-02T00:00:00Z","start":"2026-03-01T00:00:00Z"})"},
      {"bundle with no groups",
       [&] { return bool(client_.CreateObservabilityLogBundleWithResponse(ctx_, bundle_no_groups)); }, "POST",
       admin + "/log-bundles", "application/json",
       R"({"end":"2026-03-02T00:00:00Z","logGroupIds":[],"start":"2026-03-01T00:00:00Z"})"},
      {"bundle closed",
       [&] { return bool(client_.UpdateObservabilityLogBundleWithResponse(ctx_, "b-1", bundle_closed)); }, "PATCH",
       admin + "/log-bundles/b-1", "application/json", R"({"status":"closed"})"},
      {"bundle update with nothing set",
       [&] { return bool(client_.UpdateObservabilityLogBundleWithResponse(ctx_, "b-1", {})); }, "PATCH",
       admin + "/log-bundles/b-1", "application/json", "{}"},
      {"webhook with an empty address",
       [&] { return bool(client_.SetObservabilityOperatorWebhookWithResponse(ctx_, webhook_bare)); }, "PUT",
       admin + "/operator-webhook", "application/json", R"({"url":""})"},
      {"webhook with empty headers",
       [&] { return bool(client_.SetObservabilityOperatorWebhookWithResponse(ctx_, webhook_empty_headers)); }, "PUT",
       admin + "/operator-webhook", "application/json", R"({"headers":{},"url":"https://h"})"},
      {"webhook with headers in key order",
       [&] { return bool(client_.SetObservabilityOperatorWebhookWithResponse(ctx_, webhook_headers)); }, "PUT",
       admin + "/operator-webhook", "application/json",
       R"({"headers":{"Authorization":"Bearer t","X-Z":"z"},"url":"https://h"})"},
      {"component reset without a pack version",
       [&] { return bool(client_.ResetObservabilityPlatformHealthComponentWithResponse(ctx_, "c-1", {})); }, "POST",
       admin + "/platform-health/components/c-1/reset", "application/json", "{}"},
      {"reconcile: no body",
       [&] { return bool(client_.ReconcileObservabilityReconcilerWithResponse(ctx_, "pack")); }, "POST",
       admin + "/reconcilers/pack/reconcile", "", ""},
      {"tenant limits with none set",
       [&] { return bool(client_.SetObservabilityTenantLimitsWithResponse(ctx_, "p1", {})); }, "POST",
       admin + "/tenants/p1/limits", "application/json", "{}"},
      {"tenant limits with only the dashboards",
       [&] { return bool(client_.SetObservabilityTenantLimitsWithResponse(ctx_, "p1", dashboards_only)); }, "POST",
       admin + "/tenants/p1/limits", "application/json", R"({"maxDashboardsPerProject":0})"},
  };
  for (const auto& c : cases) {
    // The fake platform is shared by all cases, so the previous request is dropped first.
    // Otherwise the request read back below might not be the one this case sent.
    fake_.ClearRequests();
    // A call without an answer ends the whole test here, since there may be no request to compare.
    // The checks below are EXPECTs instead, so one wrong part still lets the other parts and the
    // later cases be reported.
    ASSERT_TRUE(c.call()) << c.name;
    auto r = OnlyRequest();
    EXPECT_EQ(r.method, c.method) << c.name;
    EXPECT_EQ(r.path, c.path) << c.name;
    // None of these operations is given query parameters, so anything found here would be a value
    // that strayed out of the body.
    EXPECT_EQ(r.query, "") << c.name;
    // For the bodiless POSTs (enable, channel test, reconcile) this expects "", so a client that
    // sent a JSON type along with an empty body would fail.
    EXPECT_EQ(r.Header("Content-Type"), c.content_type) << c.name;
    // Compared as text and not as parsed JSON, so key order, spacing and the spelling of numbers
    // all count. A body that means the same but is written differently fails.
    EXPECT_EQ(r.body, c.body) << c.name;
  }
}

}  // namespace
}  // namespace gen
