// The observability API (alarms, dashboards, notification channels, log
// groups with streams, events and filters, metrics, traces, and the
// install's observability administration) through the generated client: what
// is particular to these operations, mostly over loopback HTTP against the
// fake platform.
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
#include "tests/fakeapi/fake_platform.h"

namespace gen {
namespace {

// --- The operations of the area ----------------------------------------------

constexpr areatest::Listed kObservabilityOperations[] = {
    // Alarms
    {"ListAlarms", "GET", "/v1/projects/{projectId}/observability/alarms"},
    {"CreateAlarm", "POST", "/v1/projects/{projectId}/observability/alarms"},
    {"DeleteAlarm", "DELETE", "/v1/projects/{projectId}/observability/alarms/{alarmId}"},
    {"GetAlarm", "GET", "/v1/projects/{projectId}/observability/alarms/{alarmId}"},
    {"UpdateAlarm", "PATCH", "/v1/projects/{projectId}/observability/alarms/{alarmId}"},
    {"DisableAlarmActions", "POST", "/v1/projects/{projectId}/observability/alarms/{alarmId}/actions/disable"},
    {"EnableAlarmActions", "POST", "/v1/projects/{projectId}/observability/alarms/{alarmId}/actions/enable"},
    {"ListAlarmHistory", "GET", "/v1/projects/{projectId}/observability/alarms/{alarmId}/history"},
    // Dashboards
    {"ListDashboards", "GET", "/v1/projects/{projectId}/observability/dashboards"},
    {"CreateDashboard", "POST", "/v1/projects/{projectId}/observability/dashboards"},
    {"ListBuiltinDashboards", "GET", "/v1/projects/{projectId}/observability/dashboards/built-in"},
    {"DeleteDashboard", "DELETE", "/v1/projects/{projectId}/observability/dashboards/{dashboardId}"},
    {"GetDashboard", "GET", "/v1/projects/{projectId}/observability/dashboards/{dashboardId}"},
    {"UpdateDashboard", "PATCH", "/v1/projects/{projectId}/observability/dashboards/{dashboardId}"},
    {"CloneDashboard", "POST", "/v1/projects/{projectId}/observability/dashboards/{dashboardId}/actions/clone"},
    // Notification channels
    {"ListNotificationChannels", "GET", "/v1/projects/{projectId}/observability/notification-channels"},
    {"CreateNotificationChannel", "POST", "/v1/projects/{projectId}/observability/notification-channels"},
    {"DeleteNotificationChannel", "DELETE", "/v1/projects/{projectId}/observability/notification-channels/{channelId}"},
    {"GetNotificationChannel", "GET", "/v1/projects/{projectId}/observability/notification-channels/{channelId}"},
    {"UpdateNotificationChannel", "PATCH", "/v1/projects/{projectId}/observability/notification-channels/{channelId}"},
    {"TestNotificationChannel", "POST",
     "/v1/projects/{projectId}/observability/notification-channels/{channelId}/actions/test"},
    // Log groups, streams and events
    {"ListLogGroups", "GET", "/v1/projects/{projectId}/observability/log-groups"},
    {"CreateLogGroup", "POST", "/v1/projects/{projectId}/observability/log-groups"},
    {"DeleteLogGroup", "DELETE", "/v1/projects/{projectId}/observability/log-groups/{logGroupId}"},
    {"GetLogGroup", "GET", "/v1/projects/{projectId}/observability/log-groups/{logGroupId}"},
    {"UpdateLogGroup", "PATCH", "/v1/projects/{projectId}/observability/log-groups/{logGroupId}"},
    {"GetLogGroupEvents", "GET", "/v1/projects/{projectId}/observability/log-groups/{logGroupId}/events"},
    {"GetLogGroupFacets", "GET", "/v1/projects/{projectId}/observability/log-groups/{logGroupId}/facets"},
    {"ListLogStreams", "GET", "/v1/projects/{projectId}/observability/log-groups/{logGroupId}/streams"},
    {"GetLogEvents", "GET",
     "/v1/projects/{projectId}/observability/log-groups/{logGroupId}/streams/{logStreamName}/events"},
    {"PutLogEvents", "POST",
     "/v1/projects/{projectId}/observability/log-groups/{logGroupId}/streams/{logStreamName}/events"},
    // Metric filters and subscription filters
    {"ListMetricFilters", "GET", "/v1/projects/{projectId}/observability/log-groups/{logGroupId}/metric-filters"},
    {"CreateMetricFilter", "POST", "/v1/projects/{projectId}/observability/log-groups/{logGroupId}/metric-filters"},
    {"DeleteMetricFilter", "DELETE",
     "/v1/projects/{projectId}/observability/log-groups/{logGroupId}/metric-filters/{metricFilterId}"},
    {"GetMetricFilter", "GET",
     "/v1/projects/{projectId}/observability/log-groups/{logGroupId}/metric-filters/{metricFilterId}"},
    {"UpdateMetricFilter", "PATCH",
     "/v1/projects/{projectId}/observability/log-groups/{logGroupId}/metric-filters/{metricFilterId}"},
    {"ListSubscriptionFilters", "GET",
     "/v1/projects/{projectId}/observability/log-groups/{logGroupId}/subscription-filters"},
    {"CreateSubscriptionFilter", "POST",
     "/v1/projects/{projectId}/observability/log-groups/{logGroupId}/subscription-filters"},
    {"DeleteSubscriptionFilter", "DELETE",
     "/v1/projects/{projectId}/observability/log-groups/{logGroupId}/subscription-filters/{subscriptionFilterId}"},
    {"GetSubscriptionFilter", "GET",
     "/v1/projects/{projectId}/observability/log-groups/{logGroupId}/subscription-filters/{subscriptionFilterId}"},
    {"UpdateSubscriptionFilter", "PATCH",
     "/v1/projects/{projectId}/observability/log-groups/{logGroupId}/subscription-filters/{subscriptionFilterId}"},
    // Metrics and the metric catalog
    {"GetMetricCatalog", "GET", "/v1/projects/{projectId}/observability/metric-catalog"},
    {"PutMetricData", "POST", "/v1/projects/{projectId}/observability/metrics/actions/put-metric-data"},
    {"MetricsQueryInstant", "POST", "/v1/projects/{projectId}/observability/metrics/actions/query-instant"},
    {"MetricsQueryRange", "POST", "/v1/projects/{projectId}/observability/metrics/actions/query-range"},
    {"ListMetricNamespaces", "GET", "/v1/projects/{projectId}/observability/metrics/namespaces"},
    {"ListMetricNames", "GET", "/v1/projects/{projectId}/observability/metrics/namespaces/{namespace}/metrics"},
    {"ListMetricDimensions", "GET",
     "/v1/projects/{projectId}/observability/metrics/namespaces/{namespace}/metrics/{metricName}/dimensions"},
    // Traces
    {"SearchTraces", "POST", "/v1/projects/{projectId}/observability/traces/actions/search"},
    {"ListTraceOperations", "GET", "/v1/projects/{projectId}/observability/traces/operations"},
    {"GetTrace", "GET", "/v1/projects/{projectId}/observability/traces/{traceId}"},
    // Administration: alerts, silences and back ends
    {"ListObservabilityAlertGroups", "GET", "/v1/observability/admin/alertgroups"},
    {"ListObservabilityAlerts", "GET", "/v1/observability/admin/alerts"},
    {"GetObservabilityBackendsHealth", "GET", "/v1/observability/admin/backends/health"},
    {"GetObservabilityCardinality", "GET", "/v1/observability/admin/cardinality"},
    {"GetObservabilityIngestRate", "GET", "/v1/observability/admin/ingest-rate"},
    {"ListObservabilitySilences", "GET", "/v1/observability/admin/silences"},
    {"CreateObservabilitySilence", "POST", "/v1/observability/admin/silences"},
    {"DeleteObservabilitySilence", "DELETE", "/v1/observability/admin/silences/{silenceId}"},
    // Administration: log bundles and the operator webhook
    {"ListObservabilityLogBundles", "GET", "/v1/observability/admin/log-bundles"},
    {"CreateObservabilityLogBundle", "POST", "/v1/observability/admin/log-bundles"},
    {"DeleteObservabilityLogBundle", "DELETE", "/v1/observability/admin/log-bundles/{bundleId}"},
    {"GetObservabilityLogBundle", "GET", "/v1/observability/admin/log-bundles/{bundleId}"},
    {"UpdateObservabilityLogBundle", "PATCH", "/v1/observability/admin/log-bundles/{bundleId}"},
    {"DownloadObservabilityLogBundle", "GET", "/v1/observability/admin/log-bundles/{bundleId}/download"},
    {"ClearObservabilityOperatorWebhook", "DELETE", "/v1/observability/admin/operator-webhook"},
    {"GetObservabilityOperatorWebhook", "GET", "/v1/observability/admin/operator-webhook"},
    {"SetObservabilityOperatorWebhook", "PUT", "/v1/observability/admin/operator-webhook"},
    // Administration: platform health, reconcilers and tenant limits
    {"GetObservabilityPlatformHealth", "GET", "/v1/observability/admin/platform-health"},
    {"ResetObservabilityPlatformHealthComponent", "POST",
     "/v1/observability/admin/platform-health/components/{componentId}/reset"},
    {"ListObservabilityPlatformHealthComponentVersions", "GET",
     "/v1/observability/admin/platform-health/components/{componentId}/versions"},
    {"GetObservabilityReconcilers", "GET", "/v1/observability/admin/reconcilers"},
    {"GetObservabilityReconcilerFleet", "GET", "/v1/observability/admin/reconcilers/fleet"},
    {"GetObservabilityReconcilerDetail", "GET", "/v1/observability/admin/reconcilers/{name}"},
    {"GetObservabilityReconcilerDrift", "GET", "/v1/observability/admin/reconcilers/{name}/drift"},
    {"ReconcileObservabilityReconciler", "POST", "/v1/observability/admin/reconcilers/{name}/reconcile"},
    {"SetObservabilityTenantLimits", "POST", "/v1/observability/admin/tenants/{projectId}/limits"},
};

TEST(ObservabilityOperations, TheAreaHoldsExactlyItsOperations) {
  const auto described = areatest::AreaOperations("observability");
  EXPECT_EQ(described.size(), std::size(kObservabilityOperations));
  EXPECT_EQ(described.size(), 77u);
  for (const auto& want : kObservabilityOperations) {
    auto it = described.find(want.name);
    ASSERT_NE(it, described.end()) << want.name << " is not in observability.yaml";
    EXPECT_EQ(it->second.first, want.method) << want.name;
    EXPECT_EQ(it->second.second, want.path) << want.name;
  }
}

TEST(ObservabilityOperations, EveryOneIsAPlatformOperation) {
  const auto listed = areatest::PlatformOperations();
  if (listed.empty()) GTEST_SKIP() << "the list of platform operations is not readable here";
  // The list gives the log and metrics paths only below the project's
  // observability path: such a listed tail must end the described path.
  for (const auto& want : kObservabilityOperations) {
    auto it = listed.find(want.name);
    ASSERT_NE(it, listed.end()) << want.name;
    EXPECT_EQ(it->second.first, want.method) << want.name;
    const std::string& path = it->second.second;
    const std::string_view described = want.path;
    EXPECT_TRUE(described == path || (!path.starts_with("/v1/") && described.ends_with("/observability" + path)))
        << want.name << ": described " << described << ", listed " << path;
  }
}

// A time written at `offset` seconds east of UTC, given as its local wall
// clock.
Time At(int y, unsigned mo, unsigned d, int h, int mi, int s, std::uint32_t nanos = 0, std::int32_t offset = 0) {
  using namespace std::chrono;
  Time t;
  t.seconds = sys_days(year(y) / month(mo) / day(d)) + hours(h) + minutes(mi) + seconds(s) - seconds(offset);
  t.nanos = nanos;
  t.offset = offset;
  return t;
}

JSONValue Parsed(std::string_view text) {
  auto v = ParseJSON(text);
  EXPECT_TRUE(v) << text;
  return v ? *v : JSONValue();
}

// --- Over the wire -------------------------------------------------------------

// A fake platform whose every request gets the answer set last with Answer()
// (204 by default), so that any status, content type and body can be given to
// any operation, those at the root of the API included.
class ObservabilityOverHTTP : public areatest::AnsweringTest {
 protected:
  ObservabilityOverHTTP() : AnsweringTest(fakeapi::Reply{204, "", "", {}}, "/{rest...}") {}
};

// Query keys: only the set ones, in the declared order, escaped as query
// components; date-times in RFC 3339 with the fraction only as far as it is
// not zero, their colons and plus signs escaped.
TEST_F(ObservabilityOverHTTP, QueriesKeepTheirOrderFormsAndEscaping) {
  Answer(200, "application/json", R"({"items":[]})");
  ListAlarmsParams alarms_all;
  alarms_all.Origin = ListAlarmsParamsOrigin(ListAlarmsParamsOrigin::kPlatformBuiltin);
  alarms_all.Limit = 20;
  alarms_all.PageToken = "a/b+c";
  ListAlarmsParams alarms_unset;
  DeleteAlarmParams not_forced;
  not_forced.Force = false;
  DeleteAlarmParams force_unset;
  ListAlarmHistoryParams history;
  history.Limit = 0;
  ListDashboardsParams dashboards;
  dashboards.Limit = 5;
  dashboards.PageToken = "n";
  ListLogGroupsParams groups;
  groups.Origin = ListLogGroupsParamsOrigin(ListLogGroupsParamsOrigin::kPlatformGuestLogs);
  groups.Limit = 1;
  ListLogGroupsParams groups_unset;
  GetLogGroupEventsParams half_second;
  half_second.From = At(2026, 3, 2, 10, 0, 0, 500'000'000);
  GetLogGroupEventsParams every_event_key;
  every_event_key.From = At(2026, 3, 2, 10, 0, 0);
  every_event_key.To = At(2026, 3, 2, 12, 30, 0, 0, 7200);
  every_event_key.Limit = 0;
  every_event_key.Filter = "";
  every_event_key.Resource = "instance/i-1";
  every_event_key.Unit = "sshd.service";
  every_event_key.Identifier = "sshd";
  every_event_key.Transport = GetLogGroupEventsParamsTransport(GetLogGroupEventsParamsTransport::kJournal);
  every_event_key.MinLevel = GetLogGroupEventsParamsMinLevel(GetLogGroupEventsParamsMinLevel::kWarning);
  GetLogEventsParams stream_levels;
  stream_levels.MinLevel = GetLogEventsParamsMinLevel(GetLogEventsParamsMinLevel::kWarning);
  stream_levels.Transport = GetLogEventsParamsTransport(GetLogEventsParamsTransport::kJournal);
  stream_levels.Filter = "level:error";
  GetLogGroupFacetsParams facets;
  facets.Resource = "r";
  facets.Limit = 3;
  facets.To = At(2026, 1, 1, 0, 0, 0, 120'000'000);
  ListLogStreamsParams streams;
  streams.PageToken = "p q";
  ListMetricFiltersParams metric_filters;
  metric_filters.Limit = 50;
  metric_filters.PageToken = "tok/1=2";
  ListSubscriptionFiltersParams subscription_filters;
  GetMetricCatalogParams catalog;
  catalog.Kind = GetMetricCatalogParamsKind(GetMetricCatalogParamsKind::kHistogram);
  catalog.Category = GetMetricCatalogParamsCategory(GetMetricCatalogParamsCategory::kWorkload);
  ListMetricNamespacesParams namespaces;
  namespaces.Category = ListMetricNamespacesParamsCategory(ListMetricNamespacesParamsCategory::kPlatform);
  ListMetricDimensionsParams dimensions;
  dimensions.Category = ListMetricDimensionsParamsCategory("workload");
  ListTraceOperationsParams trace_all;
  trace_all.End = At(2026, 3, 2, 10, 0, 0, 0, 7200);
  trace_all.Start = At(2026, 3, 2, 0, 0, 0);
  trace_all.InstanceId = "i-1";
  trace_all.Service = "api gw";
  ListTraceOperationsParams trace_fraction;
  trace_fraction.Start = At(2026, 3, 2, 0, 0, 1, 120'000'000);
  trace_fraction.End = At(2026, 3, 2, 0, 0, 1, 1, -18000);

  const std::string alarms = "/v1/projects/p1/observability/alarms";
  struct Case {
    const char* name;
    std::function<bool()> call;
    const char* method;
    std::string path;
    const char* query;
  } cases[] = {
      {"alarms without params", [&] { return bool(client_.ListAlarmsWithResponse(ctx_, "p1", nullptr)); }, "GET",
       alarms, ""},
      {"alarms with nothing set", [&] { return bool(client_.ListAlarmsWithResponse(ctx_, "p1", &alarms_unset)); },
       "GET", alarms, ""},
      {"alarms with every key", [&] { return bool(client_.ListAlarmsWithResponse(ctx_, "p1", &alarms_all)); }, "GET",
       alarms, "origin=platform.builtin&limit=20&page_token=a%2Fb%2Bc"},
      {"delete not forced", [&] { return bool(client_.DeleteAlarmWithResponse(ctx_, "p1", "a-1", &not_forced)); },
       "DELETE", alarms + "/a-1", "force=false"},
      {"delete with force unset",
       [&] { return bool(client_.DeleteAlarmWithResponse(ctx_, "p1", "a-1", &force_unset)); }, "DELETE",
       alarms + "/a-1", ""},
      {"delete without params", [&] { return bool(client_.DeleteAlarmWithResponse(ctx_, "p1", "a-1", nullptr)); },
       "DELETE", alarms + "/a-1", ""},
      {"history with limit 0",
       [&] { return bool(client_.ListAlarmHistoryWithResponse(ctx_, "p1", "a-1", &history)); }, "GET",
       alarms + "/a-1/history", "limit=0"},
      {"dashboards", [&] { return bool(client_.ListDashboardsWithResponse(ctx_, "p1", &dashboards)); }, "GET",
       "/v1/projects/p1/observability/dashboards", "limit=5&page_token=n"},
      {"log groups by origin", [&] { return bool(client_.ListLogGroupsWithResponse(ctx_, "p1", &groups)); }, "GET",
       "/v1/projects/p1/observability/log-groups", "origin=platform.guest-logs&limit=1"},
      {"log groups with nothing set",
       [&] { return bool(client_.ListLogGroupsWithResponse(ctx_, "p1", &groups_unset)); }, "GET",
       "/v1/projects/p1/observability/log-groups", ""},
      {"log groups without params", [&] { return bool(client_.ListLogGroupsWithResponse(ctx_, "p1", nullptr)); }, "GET",
       "/v1/projects/p1/observability/log-groups", ""},
      {"group events from half a second past ten",
       [&] { return bool(client_.GetLogGroupEventsWithResponse(ctx_, "p1", "lg-1", &half_second)); }, "GET",
       "/v1/projects/p1/observability/log-groups/lg-1/events", "from=2026-03-02T10%3A00%3A00.5Z"},
      {"group events with every key",
       [&] { return bool(client_.GetLogGroupEventsWithResponse(ctx_, "p1", "lg-1", &every_event_key)); }, "GET",
       "/v1/projects/p1/observability/log-groups/lg-1/events",
       "from=2026-03-02T10%3A00%3A00Z&to=2026-03-02T12%3A30%3A00%2B02%3A00&limit=0&filter=&resource=instance%2Fi-1"
       "&unit=sshd.service&identifier=sshd&transport=journal&min_level=warning"},
      {"stream events: transport, then min_level, after the rest",
       [&] { return bool(client_.GetLogEventsWithResponse(ctx_, "p1", "lg-1", "s-1", &stream_levels)); }, "GET",
       "/v1/projects/p1/observability/log-groups/lg-1/streams/s-1/events",
       "filter=level%3Aerror&transport=journal&min_level=warning"},
      {"facets", [&] { return bool(client_.GetLogGroupFacetsWithResponse(ctx_, "p1", "lg-1", &facets)); }, "GET",
       "/v1/projects/p1/observability/log-groups/lg-1/facets", "to=2026-01-01T00%3A00%3A00.12Z&limit=3&resource=r"},
      {"streams", [&] { return bool(client_.ListLogStreamsWithResponse(ctx_, "p1", "lg-1", &streams)); }, "GET",
       "/v1/projects/p1/observability/log-groups/lg-1/streams", "page_token=p+q"},
      {"metric filters",
       [&] { return bool(client_.ListMetricFiltersWithResponse(ctx_, "p1", "lg-1", &metric_filters)); }, "GET",
       "/v1/projects/p1/observability/log-groups/lg-1/metric-filters", "limit=50&page_token=tok%2F1%3D2"},
      {"subscription filters with nothing set",
       [&] { return bool(client_.ListSubscriptionFiltersWithResponse(ctx_, "p1", "lg-1", &subscription_filters)); },
       "GET", "/v1/projects/p1/observability/log-groups/lg-1/subscription-filters", ""},
      {"catalog: category, then kind", [&] { return bool(client_.GetMetricCatalogWithResponse(ctx_, "p1", &catalog)); },
       "GET", "/v1/projects/p1/observability/metric-catalog", "category=workload&kind=histogram"},
      {"catalog without params", [&] { return bool(client_.GetMetricCatalogWithResponse(ctx_, "p1", nullptr)); }, "GET",
       "/v1/projects/p1/observability/metric-catalog", ""},
      {"namespaces", [&] { return bool(client_.ListMetricNamespacesWithResponse(ctx_, "p1", &namespaces)); }, "GET",
       "/v1/projects/p1/observability/metrics/namespaces", "category=platform"},
      {"dimensions",
       [&] { return bool(client_.ListMetricDimensionsWithResponse(ctx_, "p1", "vm", "cpu", &dimensions)); }, "GET",
       "/v1/projects/p1/observability/metrics/namespaces/vm/metrics/cpu/dimensions", "category=workload"},
      {"trace operations with every key",
       [&] { return bool(client_.ListTraceOperationsWithResponse(ctx_, "p1", &trace_all)); }, "GET",
       "/v1/projects/p1/observability/traces/operations",
       "service=api+gw&instanceId=i-1&start=2026-03-02T00%3A00%3A00Z&end=2026-03-02T10%3A00%3A00%2B02%3A00"},
      {"trace operations with fractions",
       [&] { return bool(client_.ListTraceOperationsWithResponse(ctx_, "p1", &trace_fraction)); }, "GET",
       "/v1/projects/p1/observability/traces/operations",
       "start=2026-03-02T00%3A00%3A01.12Z&end=2026-03-02T00%3A00%3A01.000000001-05%3A00"},
      {"trace operations without params",
       [&] { return bool(client_.ListTraceOperationsWithResponse(ctx_, "p1", nullptr)); }, "GET",
       "/v1/projects/p1/observability/traces/operations", ""},
  };
  for (const auto& c : cases) {
    fake_.ClearRequests();
    ASSERT_TRUE(c.call()) << c.name;
    auto r = OnlyRequest();
    EXPECT_EQ(r.method, c.method) << c.name;
    EXPECT_EQ(r.path, c.path) << c.name;
    EXPECT_EQ(r.query, c.query) << c.name;
  }
}

// What each body operation carries: content type and the exact body (keys in
// order; optional keys only when set, also when false, zero or empty;
// required keys always, a list, map or free-form object never set as null);
// and the bodiless POSTs carry neither a body nor a content type.
TEST_F(ObservabilityOverHTTP, RequestsCarryTheirExactBodies) {
  CreateAlarmRequest alarm_zero;
  UpdateAlarmRequest alarm_threshold;
  alarm_threshold.Threshold = 2.5;
  alarm_threshold.Enabled = false;
  DisableAlarmActionsJSONRequestBody until;
  until.Until = At(2026, 3, 2, 10, 0, 0, 250'000'000);

  CreateDashboardRequest dashboard_nested;
  dashboard_nested.Name = "ops";
  dashboard_nested.Body = Parsed(
      R"({"widgets":[{"type":"text_markdown","id":"w1","position":{"y":0,"x":1}}],"title":"T","schemaVersion":1,)"
      R"("ratio":1.50,"big":12345678901234567890,"none":null,"on":true})");
  UpdateDashboardRequest dashboard_body_only;
  dashboard_body_only.Body = Parsed(R"({"b":[3,2,1],"a":{}})");

  UpdateNotificationChannelRequest channel_config_only;
  channel_config_only.Config = Parsed(R"({"url":"https://h/x","headers":{"X-B":"2","X-A":"1"}})");

  UpdateLogGroupRequest emf_off;
  emf_off.EmfEnabled = false;
  emf_off.Tags = Map<std::string>::Empty();
  PutLogEventsRequest events_empty;
  events_empty.Events = List<LogEvent>::Empty();
  PutLogEventsRequest events_one;
  LogEvent event;
  event.Message = "hi";
  event.Timestamp = At(2026, 3, 2, 10, 0, 0);
  events_one.Events = List<LogEvent>{event};

  UpdateMetricFilterRequest filter_disabled;
  filter_disabled.Enabled = false;

  PutMetricDataRequest data_empty;
  data_empty.Namespace = "app";
  data_empty.MetricData = List<MetricDatum>::Empty();
  PutMetricDataRequest data_points;
  data_points.Namespace = "app";
  MetricDatum bare;
  bare.MetricName = "m";
  bare.Value = 0.1;
  MetricDatum dimensioned;
  dimensioned.MetricName = "m";
  dimensioned.Value = -1e-7;
  dimensioned.Dimensions = Map<std::string>::Empty();
  dimensioned.Timestamp = At(2026, 3, 2, 10, 0, 0, 0, 3600);
  data_points.MetricData = List<MetricDatum>{bare, dimensioned};
  MetricsQueryInstantRequest instant;
  instant.Query = "up";
  MetricsQueryRangeRequest range;
  range.Query = "rate(x[5m])";
  range.Start = At(2026, 3, 2, 10, 0, 0);
  range.End = At(2026, 3, 2, 11, 0, 0);
  MetricsQueryRangeRequest range_step = range;
  range_step.Step = 60;
  range_step.Category = MetricsQueryRangeRequestCategory(MetricsQueryRangeRequestCategory::kWorkload);

  SearchTracesRequest no_operations;
  no_operations.Operations = List<std::string>::Empty();

  CreateSilenceRequest silence;
  silence.StartsAt = At(2026, 3, 2, 10, 0, 0, 0, 7200);
  silence.EndsAt = At(2026, 3, 2, 12, 0, 0, 0, -3600);
  SilenceMatcher matcher;
  matcher.Name = "alertname";
  matcher.Value = "Disk.*";
  matcher.IsRegex = true;
  silence.Matchers = List<SilenceMatcher>{matcher};

  CreateLogBundleRequest bundle_window;
  bundle_window.Start = At(2026, 3, 1, 0, 0, 0);
  bundle_window.End = At(2026, 3, 2, 0, 0, 0);
  CreateLogBundleRequest bundle_no_groups = bundle_window;
  bundle_no_groups.LogGroupIds = List<std::string>::Empty();
  UpdateLogBundleRequest bundle_closed;
  bundle_closed.Status = UpdateLogBundleRequestStatus(UpdateLogBundleRequestStatus::kClosed);
  SetOperatorWebhookRequest webhook_bare;
  SetOperatorWebhookRequest webhook_empty_headers;
  webhook_empty_headers.Url = "https://h";
  webhook_empty_headers.Headers = Map<std::string>::Empty();
  SetOperatorWebhookRequest webhook_headers;
  webhook_headers.Url = "https://h";
  webhook_headers.Headers = Map<std::string>{{"X-Z", "z"}, {"Authorization", "Bearer t"}};
  TenantLimits dashboards_only;
  dashboards_only.MaxDashboardsPerProject = 0;

  const std::string alarm = "/v1/projects/p1/observability/alarms/a-1";
  const std::string admin = "/v1/observability/admin";
  struct Case {
    std::string name;
    std::function<bool()> call;
    std::string method;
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
    fake_.ClearRequests();
    ASSERT_TRUE(c.call()) << c.name;
    auto r = OnlyRequest();
    EXPECT_EQ(r.method, c.method) << c.name;
    EXPECT_EQ(r.path, c.path) << c.name;
    EXPECT_EQ(r.query, "") << c.name;
    EXPECT_EQ(r.Header("Content-Type"), c.content_type) << c.name;
    EXPECT_EQ(r.body, c.body) << c.name;
  }
}

// A value that JSON cannot hold fails the call before anything is sent.
TEST_F(ObservabilityOverHTTP, NaNAndInfinitiesAreRefusedBeforeSending) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* name;
    std::function<base::Status()> call;
  } cases[] = {
      {"NaN data point",
       [&]() -> base::Status {
         PutMetricDataRequest req;
         MetricDatum d;
         d.Value = nan;
         req.MetricData = List<MetricDatum>{MetricDatum{}, d};
         auto r = client_.PutMetricDataWithResponse(ctx_, "p1", req);
         if (!r) return std::unexpected(r.error());
         return {};
       }},
      {"infinite data point",
       [&]() -> base::Status {
         PutMetricDataRequest req;
         MetricDatum d;
         d.Value = -inf;
         req.MetricData = List<MetricDatum>{d};
         auto r = client_.PutMetricDataWithResponse(ctx_, "p1", req);
         if (!r) return std::unexpected(r.error());
         return {};
       }},
      {"NaN alarm threshold",
       [&]() -> base::Status {
         CreateAlarmRequest req;
         req.Threshold = nan;
         auto r = client_.CreateAlarmWithResponse(ctx_, "p1", req);
         if (!r) return std::unexpected(r.error());
         return {};
       }},
      {"infinite threshold of an update",
       [&]() -> base::Status {
         UpdateAlarmRequest req;
         req.Threshold = inf;
         auto r = client_.UpdateAlarmWithResponse(ctx_, "p1", "a-1", req);
         if (!r) return std::unexpected(r.error());
         return {};
       }},
  };
  for (const auto& c : cases) {
    fake_.ClearRequests();
    auto s = c.call();
    ASSERT_FALSE(s) << c.name;
    EXPECT_TRUE(s.error().Text().starts_with("json: unsupported value")) << c.name << ": " << s.error().Text();
    EXPECT_TRUE(fake_.Requests().empty()) << c.name;
  }
  // The builder alone fails the same way.
  PutMetricDataRequest req;
  MetricDatum d;
  d.Value = nan;
  req.MetricData = List<MetricDatum>{d};
  EXPECT_FALSE(NewPutMetricDataRequest("http://h/", "p1", req));
}

// A date-time is written with a four-digit year: one outside 0 to 9999 (in
// the offset it is written with) fails the encoding, and nothing is sent.
// The years at either end are written.
TEST_F(ObservabilityOverHTTP, DatesOutsideFourDigitYearsAreRefusedBeforeSending) {
  auto put_point = [&](Time t) -> base::Status {
    PutMetricDataRequest req;
    MetricDatum d;
    d.Timestamp = t;
    req.MetricData = List<MetricDatum>{d};
    auto r = client_.PutMetricDataWithResponse(ctx_, "p1", req);
    if (!r) return std::unexpected(r.error());
    return {};
  };
  auto create_bundle = [&](Time start, Time end) -> base::Status {
    CreateLogBundleRequest req;
    req.Start = start;
    req.End = end;
    auto r = client_.CreateObservabilityLogBundleWithResponse(ctx_, req);
    if (!r) return std::unexpected(r.error());
    return {};
  };
  const Time fine = At(2026, 3, 1, 0, 0, 0);
  struct Case {
    const char* name;
    std::function<base::Status()> call;
    bool sent;
  } cases[] = {
      {"data point in year 10000", [&] { return put_point(At(10000, 1, 1, 0, 0, 0)); }, false},
      {"data point in year -1", [&] { return put_point(At(-1, 12, 31, 23, 59, 59)); }, false},
      {"data point in year 9999", [&] { return put_point(At(9999, 12, 31, 23, 59, 59, 999'999'999)); }, true},
      {"data point in year 0", [&] { return put_point(At(0, 1, 1, 0, 0, 0)); }, true},
      {"UTC year 9999 written in year 10000", [&] { return put_point(At(10000, 1, 1, 0, 30, 0, 0, 3600)); }, false},
      {"UTC year 0 written in year -1", [&] { return put_point(At(-1, 12, 31, 23, 30, 0, 0, -3600)); }, false},
      {"bundle start in year 10000", [&] { return create_bundle(At(10000, 1, 1, 0, 0, 0), fine); }, false},
      {"bundle end in year -5", [&] { return create_bundle(fine, At(-5, 6, 1, 0, 0, 0)); }, false},
      {"bundle in range", [&] { return create_bundle(fine, fine); }, true},
  };
  for (const auto& c : cases) {
    fake_.ClearRequests();
    auto s = c.call();
    EXPECT_EQ(fake_.Requests().size(), c.sent ? 1u : 0u) << c.name;
    if (c.sent) {
      EXPECT_TRUE(s) << c.name << ": " << s.error().Text();
    } else {
      ASSERT_FALSE(s) << c.name;
      EXPECT_EQ(s.error().Text(), "Time.MarshalJSON: year outside of range [0,9999]") << c.name;
    }
  }
}

// Which typed field each answer fills: the declared status with a JSON
// content type, and nothing else.
TEST_F(ObservabilityOverHTTP, EachDeclaredStatusFillsItsOwnField) {
  const std::string problem = R"({"code":"X","status":0,"title":"t","type":"about:blank"})";
  const std::string alarm = R"({"id":"a-1","name":"cpu","state":"ok","datapointsToAlarm":1})";
  const std::string dashboard = R"({"id":"db-1","name":"d","body":{"title":"T"},"origin":"customer"})";
  const std::string bundle = R"({"id":"b-1","jobStatus":"pending","logGroupIds":["lg-1"],"status":"open"})";

#define FIELD(r, f) std::pair<std::string, bool>(#f, (r)->f.has_value())
  using Fields = std::vector<std::pair<std::string, bool>>;
  struct Case {
    std::string name;
    int status;
    std::string content_type;
    std::string body;
    std::function<base::Result<Fields>()> call;
    std::string filled;  // the one field filled, "" for none
  } cases[] = {
      {"alarm deleted", 204, "", "",
       [&]() -> base::Result<Fields> {
         auto r = client_.DeleteAlarmWithResponse(ctx_, "p1", "a-1", nullptr);
         if (!r) return std::unexpected(r.error());
         if (r->StatusCode() != 204) return base::Fail("status");
         return Fields{FIELD(r, ApplicationproblemJSON403), FIELD(r, ApplicationproblemJSON404)};
       },
       ""},
      {"alarm delete refused", 403, "application/problem+json", problem,
       [&]() -> base::Result<Fields> {
         auto r = client_.DeleteAlarmWithResponse(ctx_, "p1", "a-1", nullptr);
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, ApplicationproblemJSON403), FIELD(r, ApplicationproblemJSON404)};
       },
       "ApplicationproblemJSON403"},
      {"alarm missing", 404, "application/problem+json", problem,
       [&]() -> base::Result<Fields> {
         auto r = client_.GetAlarmWithResponse(ctx_, "p1", "a-1");
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON200), FIELD(r, ApplicationproblemJSON404)};
       },
       "ApplicationproblemJSON404"},
      {"alarm missing, plain text", 404, "text/plain", "gone",
       [&]() -> base::Result<Fields> {
         auto r = client_.GetAlarmWithResponse(ctx_, "p1", "a-1");
         if (!r) return std::unexpected(r.error());
         if (r->Body != "gone") return base::Fail("body");
         return Fields{FIELD(r, JSON200), FIELD(r, ApplicationproblemJSON404)};
       },
       ""},
      {"actions enabled", 200, "application/json", alarm,
       [&]() -> base::Result<Fields> {
         auto r = client_.EnableAlarmActionsWithResponse(ctx_, "p1", "a-1");
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON200), FIELD(r, ApplicationproblemJSON404)};
       },
       "JSON200"},
      {"built-ins answered 404", 404, "application/problem+json", problem,
       [&]() -> base::Result<Fields> {
         auto r = client_.ListBuiltinDashboardsWithResponse(ctx_, "p1");
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON200)};
       },
       ""},
      {"dashboard name taken", 409, "application/problem+json", problem,
       [&]() -> base::Result<Fields> {
         auto r = client_.CreateDashboardWithResponse(ctx_, "p1", {});
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON201), FIELD(r, ApplicationproblemJSON400), FIELD(r, ApplicationproblemJSON409)};
       },
       "ApplicationproblemJSON409"},
      {"clone name taken", 409, "application/problem+json", problem,
       [&]() -> base::Result<Fields> {
         auto r = client_.CloneDashboardWithResponse(ctx_, "p1", "db-1", {});
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON201), FIELD(r, ApplicationproblemJSON404), FIELD(r, ApplicationproblemJSON409)};
       },
       "ApplicationproblemJSON409"},
      {"clone made", 201, "application/json", dashboard,
       [&]() -> base::Result<Fields> {
         auto r = client_.CloneDashboardWithResponse(ctx_, "p1", "db-1", {});
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON201), FIELD(r, ApplicationproblemJSON409)};
       },
       "JSON201"},
      {"dashboard deleted", 200, "application/json", "{}",
       [&]() -> base::Result<Fields> {
         auto r = client_.DeleteDashboardWithResponse(ctx_, "p1", "db-1");
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, ApplicationproblemJSON404)};
       },
       ""},
      {"channel test dispatched", 202, "application/json",
       R"({"correlationId":"c","dispatchedAt":"2026-03-02T10:00:00Z","status":"dispatched"})",
       [&]() -> base::Result<Fields> {
         auto r = client_.TestNotificationChannelWithResponse(ctx_, "p1", "nc-1");
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON202), FIELD(r, ApplicationproblemJSON404), FIELD(r, ApplicationproblemJSON429)};
       },
       "JSON202"},
      {"channel test throttled", 429, "application/problem+json", problem,
       [&]() -> base::Result<Fields> {
         auto r = client_.TestNotificationChannelWithResponse(ctx_, "p1", "nc-1");
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON202), FIELD(r, ApplicationproblemJSON404), FIELD(r, ApplicationproblemJSON429)};
       },
       "ApplicationproblemJSON429"},
      {"channel deleted", 204, "", "",
       [&]() -> base::Result<Fields> {
         auto r = client_.DeleteNotificationChannelWithResponse(ctx_, "p1", "nc-1");
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, ApplicationproblemJSON404)};
       },
       ""},
      {"log group deleted", 204, "", "",
       [&]() -> base::Result<Fields> {
         auto r = client_.DeleteLogGroupWithResponse(ctx_, "p1", "lg-1");
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, ApplicationproblemJSON404)};
       },
       ""},
      {"log group to delete missing", 404, "application/problem+json", problem,
       [&]() -> base::Result<Fields> {
         auto r = client_.DeleteLogGroupWithResponse(ctx_, "p1", "lg-1");
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, ApplicationproblemJSON404)};
       },
       "ApplicationproblemJSON404"},
      {"log group without a JSON type", 200, "text/plain", R"({"id":"lg-1"})",
       [&]() -> base::Result<Fields> {
         auto r = client_.GetLogGroupWithResponse(ctx_, "p1", "lg-1");
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON200), FIELD(r, ApplicationproblemJSON404)};
       },
       ""},
      {"events accepted", 202, "application/json", R"({"accepted":3})",
       [&]() -> base::Result<Fields> {
         auto r = client_.PutLogEventsWithResponse(ctx_, "p1", "lg-1", "s", {});
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON202), FIELD(r, ApplicationproblemJSON400), FIELD(r, ApplicationproblemJSON404),
                       FIELD(r, ApplicationproblemJSON409), FIELD(r, ApplicationproblemJSON503)};
       },
       "JSON202"},
      {"events into the guest-log group", 409, "application/problem+json", problem,
       [&]() -> base::Result<Fields> {
         auto r = client_.PutLogEventsWithResponse(ctx_, "p1", "lg-1", "s", {});
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON202), FIELD(r, ApplicationproblemJSON409), FIELD(r, ApplicationproblemJSON503)};
       },
       "ApplicationproblemJSON409"},
      {"group events while the store is away", 503, "application/problem+json", problem,
       [&]() -> base::Result<Fields> {
         auto r = client_.GetLogGroupEventsWithResponse(ctx_, "p1", "lg-1", nullptr);
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON200), FIELD(r, ApplicationproblemJSON400), FIELD(r, ApplicationproblemJSON404),
                       FIELD(r, ApplicationproblemJSON503)};
       },
       "ApplicationproblemJSON503"},
      {"facets while the store is away", 503, "application/problem+json", problem,
       [&]() -> base::Result<Fields> {
         auto r = client_.GetLogGroupFacetsWithResponse(ctx_, "p1", "lg-1", nullptr);
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON200), FIELD(r, ApplicationproblemJSON503)};
       },
       "ApplicationproblemJSON503"},
      {"metric filter throttled", 429, "application/problem+json", problem,
       [&]() -> base::Result<Fields> {
         auto r = client_.CreateMetricFilterWithResponse(ctx_, "p1", "lg-1", {});
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON201), FIELD(r, ApplicationproblemJSON400), FIELD(r, ApplicationproblemJSON404),
                       FIELD(r, ApplicationproblemJSON429)};
       },
       "ApplicationproblemJSON429"},
      {"subscription filter made, problem type", 201, "application/problem+json",
       R"({"id":"sf-1","name":"f","state":"active"})",
       [&]() -> base::Result<Fields> {
         auto r = client_.CreateSubscriptionFilterWithResponse(ctx_, "p1", "lg-1", {});
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON201), FIELD(r, ApplicationproblemJSON429)};
       },
       "JSON201"},
      {"subscription filter deleted", 204, "", "",
       [&]() -> base::Result<Fields> {
         auto r = client_.DeleteSubscriptionFilterWithResponse(ctx_, "p1", "lg-1", "sf-1");
         if (!r) return std::unexpected(r.error());
         if (!r->Body.empty() || r->StatusCode() != 204) return base::Fail("status or body");
         return Fields{FIELD(r, ApplicationproblemJSON404)};
       },
       ""},
      {"metric filter missing, plain text", 404, "text/plain", "no",
       [&]() -> base::Result<Fields> {
         auto r = client_.DeleteMetricFilterWithResponse(ctx_, "p1", "lg-1", "mf-1");
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, ApplicationproblemJSON404)};
       },
       ""},
      {"metric data over quota", 429, "application/problem+json", problem,
       [&]() -> base::Result<Fields> {
         auto r = client_.PutMetricDataWithResponse(ctx_, "p1", {});
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON202), FIELD(r, ApplicationproblemJSON400), FIELD(r, ApplicationproblemJSON403),
                       FIELD(r, ApplicationproblemJSON429), FIELD(r, ApplicationproblemJSON503)};
       },
       "ApplicationproblemJSON429"},
      {"metric data forbidden", 403, "application/problem+json", problem,
       [&]() -> base::Result<Fields> {
         auto r = client_.PutMetricDataWithResponse(ctx_, "p1", {});
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON202), FIELD(r, ApplicationproblemJSON403)};
       },
       "ApplicationproblemJSON403"},
      {"metric names answered 404", 404, "application/problem+json", problem,
       [&]() -> base::Result<Fields> {
         auto r = client_.ListMetricNamesWithResponse(ctx_, "p1", "vm", nullptr);
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON200), FIELD(r, ApplicationproblemJSON503)};
       },
       ""},
      {"range query while the store is away", 503, "application/problem+json", problem,
       [&]() -> base::Result<Fields> {
         auto r = client_.MetricsQueryRangeWithResponse(ctx_, "p1", {});
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON200), FIELD(r, ApplicationproblemJSON400), FIELD(r, ApplicationproblemJSON503)};
       },
       "ApplicationproblemJSON503"},
      {"trace store away", 503, "application/problem+json", problem,
       [&]() -> base::Result<Fields> {
         auto r = client_.GetTraceWithResponse(ctx_, "p1", "t-1");
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON200), FIELD(r, ApplicationproblemJSON404), FIELD(r, ApplicationproblemJSON503)};
       },
       "ApplicationproblemJSON503"},
      {"back-end health declares no error", 503, "application/problem+json", problem,
       [&]() -> base::Result<Fields> {
         auto r = client_.GetObservabilityBackendsHealthWithResponse(ctx_);
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON200)};
       },
       ""},
      {"silence made", 201, "application/json", R"({"silenceId":"s-1"})",
       [&]() -> base::Result<Fields> {
         auto r = client_.CreateObservabilitySilenceWithResponse(ctx_, {});
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON201), FIELD(r, ApplicationproblemJSON400), FIELD(r, ApplicationproblemJSON503)};
       },
       "JSON201"},
      {"silence deleted", 204, "", "",
       [&]() -> base::Result<Fields> {
         auto r = client_.DeleteObservabilitySilenceWithResponse(ctx_, "s-1");
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, ApplicationproblemJSON404), FIELD(r, ApplicationproblemJSON503)};
       },
       ""},
      {"silence to delete missing", 404, "application/problem+json", problem,
       [&]() -> base::Result<Fields> {
         auto r = client_.DeleteObservabilitySilenceWithResponse(ctx_, "s-1");
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, ApplicationproblemJSON404), FIELD(r, ApplicationproblemJSON503)};
       },
       "ApplicationproblemJSON404"},
      {"bundle made answered 200", 200, "application/json", bundle,
       [&]() -> base::Result<Fields> {
         auto r = client_.CreateObservabilityLogBundleWithResponse(ctx_, {});
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON202), FIELD(r, ApplicationproblemJSON400), FIELD(r, ApplicationproblemJSON503)};
       },
       ""},
      {"bundle made", 202, "application/json", bundle,
       [&]() -> base::Result<Fields> {
         auto r = client_.CreateObservabilityLogBundleWithResponse(ctx_, {});
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON202), FIELD(r, ApplicationproblemJSON400), FIELD(r, ApplicationproblemJSON503)};
       },
       "JSON202"},
      {"bundle downloaded", 200, "application/json", R"({"not":"decoded"})",
       [&]() -> base::Result<Fields> {
         auto r = client_.DownloadObservabilityLogBundleWithResponse(ctx_, "b-1");
         if (!r) return std::unexpected(r.error());
         if (r->Body != R"({"not":"decoded"})") return base::Fail("body");
         return Fields{FIELD(r, ApplicationproblemJSON404), FIELD(r, ApplicationproblemJSON409),
                       FIELD(r, ApplicationproblemJSON503)};
       },
       ""},
      {"bundle not ready", 409, "application/json", problem,
       [&]() -> base::Result<Fields> {
         auto r = client_.DownloadObservabilityLogBundleWithResponse(ctx_, "b-1");
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, ApplicationproblemJSON404), FIELD(r, ApplicationproblemJSON409),
                       FIELD(r, ApplicationproblemJSON503)};
       },
       "ApplicationproblemJSON409"},
      {"bundle to download missing, plain text", 404, "text/plain", "missing",
       [&]() -> base::Result<Fields> {
         auto r = client_.DownloadObservabilityLogBundleWithResponse(ctx_, "b-1");
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, ApplicationproblemJSON404), FIELD(r, ApplicationproblemJSON409)};
       },
       ""},
      {"bundle deleted with a body", 200, "application/json", bundle,
       [&]() -> base::Result<Fields> {
         auto r = client_.DeleteObservabilityLogBundleWithResponse(ctx_, "b-1");
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, ApplicationproblemJSON404), FIELD(r, ApplicationproblemJSON503)};
       },
       ""},
      {"webhook cleared", 204, "", "",
       [&]() -> base::Result<Fields> {
         auto r = client_.ClearObservabilityOperatorWebhookWithResponse(ctx_);
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, ApplicationproblemJSON403), FIELD(r, ApplicationproblemJSON503)};
       },
       ""},
      {"webhook held in the environment", 403, "application/problem+json", problem,
       [&]() -> base::Result<Fields> {
         auto r = client_.SetObservabilityOperatorWebhookWithResponse(ctx_, {});
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON200), FIELD(r, ApplicationproblemJSON400), FIELD(r, ApplicationproblemJSON403),
                       FIELD(r, ApplicationproblemJSON503)};
       },
       "ApplicationproblemJSON403"},
      {"platform health as text", 200, "text/plain", R"({"packVersion":"1"})",
       [&]() -> base::Result<Fields> {
         auto r = client_.GetObservabilityPlatformHealthWithResponse(ctx_);
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON200), FIELD(r, ApplicationproblemJSON503)};
       },
       ""},
      {"component reset conflicts", 409, "application/problem+json", problem,
       [&]() -> base::Result<Fields> {
         auto r = client_.ResetObservabilityPlatformHealthComponentWithResponse(ctx_, "c-1", {});
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON200), FIELD(r, ApplicationproblemJSON404), FIELD(r, ApplicationproblemJSON409),
                       FIELD(r, ApplicationproblemJSON503)};
       },
       "ApplicationproblemJSON409"},
      {"tenant limits accepted", 202, "application/json", "{}",
       [&]() -> base::Result<Fields> {
         auto r = client_.SetObservabilityTenantLimitsWithResponse(ctx_, "p1", {});
         if (!r) return std::unexpected(r.error());
         if (r->JSON202 && (r->JSON202->ProjectId || r->JSON202->Status)) return base::Fail("members set");
         return Fields{FIELD(r, JSON202), FIELD(r, ApplicationproblemJSON400)};
       },
       "JSON202"},
      {"tenant limits answered 200", 200, "application/json", R"({"status":"ok"})",
       [&]() -> base::Result<Fields> {
         auto r = client_.SetObservabilityTenantLimitsWithResponse(ctx_, "p1", {});
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON202), FIELD(r, ApplicationproblemJSON400)};
       },
       ""},
  };
#undef FIELD
  for (const auto& c : cases) {
    Answer(c.status, c.content_type, c.body);
    auto fields = c.call();
    ASSERT_TRUE(fields) << c.name << ": " << fields.error().Text();
    for (const auto& [field, set] : *fields) EXPECT_EQ(set, field == c.filled) << c.name << ": " << field;
  }
}

// Answers that must not decode fail the typed call with the decoding error
// and no response record.
TEST_F(ObservabilityOverHTTP, UndecodableAnswersFailTheCall) {
  struct Case {
    const char* name;
    int status;
    std::string body;
    std::function<base::Status()> call;
    const char* error_part;
  } cases[] = {
      {"alarm state as a number", 200, R"({"id":"a-1","state":3})",
       [&]() -> base::Status {
         auto r = client_.GetAlarmWithResponse(ctx_, "p1", "a-1");
         return r ? base::Status{} : std::unexpected(r.error());
       },
       "json: "},
      {"channel not JSON", 200, "{",
       [&]() -> base::Status {
         auto r = client_.GetNotificationChannelWithResponse(ctx_, "p1", "nc-1");
         return r ? base::Status{} : std::unexpected(r.error());
       },
       "json: "},
      {"channel config as an array", 200, R"({"id":"nc-1","config":[1]})",
       [&]() -> base::Status {
         auto r = client_.GetNotificationChannelWithResponse(ctx_, "p1", "nc-1");
         return r ? base::Status{} : std::unexpected(r.error());
       },
       "json: "},
      {"log group not JSON", 200, "not json",
       [&]() -> base::Status {
         auto r = client_.GetLogGroupWithResponse(ctx_, "p1", "lg-1");
         return r ? base::Status{} : std::unexpected(r.error());
       },
       "json: "},
      {"filter time not RFC 3339", 200, R"({"id":"mf-1","createdAt":"March 2"})",
       [&]() -> base::Status {
         auto r = client_.GetMetricFilterWithResponse(ctx_, "p1", "lg-1", "mf-1");
         return r ? base::Status{} : std::unexpected(r.error());
       },
       "March 2"},
      {"sample value as a string", 200, R"({"items":[{"metric":{},"timestamp":"2026-03-02T10:00:00Z","value":"1"}]})",
       [&]() -> base::Status {
         auto r = client_.MetricsQueryInstantWithResponse(ctx_, "p1", {});
         return r ? base::Status{} : std::unexpected(r.error());
       },
       "float64"},
      {"bucket bound beyond 32 bits", 200, R"({"items":[{"name":"h","buckets":[1,3.5e38,1e39]}]})",
       [&]() -> base::Status {
         auto r = client_.GetMetricCatalogWithResponse(ctx_, "p1", nullptr);
         return r ? base::Status{} : std::unexpected(r.error());
       },
       "float32"},
      {"trace without spans array", 200, R"({"traceId":"t","spans":{}})",
       [&]() -> base::Status {
         auto r = client_.GetTraceWithResponse(ctx_, "p1", "t");
         return r ? base::Status{} : std::unexpected(r.error());
       },
       "json: "},
      {"alert activeAt not RFC 3339", 200, R"({"items":[{"id":"x","activeAt":"now"}]})",
       [&]() -> base::Status {
         auto r = client_.ListObservabilityAlertsWithResponse(ctx_);
         return r ? base::Status{} : std::unexpected(r.error());
       },
       "now"},
      {"rule count beyond 32 bits", 200, R"({"items":[{"file":"f","name":"g","ruleCount":4294967296}]})",
       [&]() -> base::Status {
         auto r = client_.ListObservabilityAlertGroupsWithResponse(ctx_);
         return r ? base::Status{} : std::unexpected(r.error());
       },
       "int32"},
      {"bundle start not RFC 3339", 200, R"({"id":"b","start":"26-03-02T10:00:00Z"})",
       [&]() -> base::Status {
         auto r = client_.GetObservabilityLogBundleWithResponse(ctx_, "b");
         return r ? base::Status{} : std::unexpected(r.error());
       },
       "RFC 3339"},
      {"tenant answer with a numeric project", 202, R"({"projectId":7})",
       [&]() -> base::Status {
         auto r = client_.SetObservabilityTenantLimitsWithResponse(ctx_, "p1", {});
         return r ? base::Status{} : std::unexpected(r.error());
       },
       "json: "},
  };
  for (const auto& c : cases) {
    Answer(c.status, "application/json", c.body);
    auto s = c.call();
    ASSERT_FALSE(s) << c.name;
    EXPECT_NE(s.error().Text().find(c.error_part), std::string::npos) << c.name << ": " << s.error().Text();
  }
}

// Free-form objects come back exactly as they were received and go out with
// the keys of every object sorted; numbers keep their text.
TEST_F(ObservabilityOverHTTP, FreeFormObjectsAreKeptExactly) {
  const std::string body =
      R"({"title":"T","schemaVersion":1,"widgets":[{"type":"gauge","id":"w","datasource":"metrics",)"
      R"("query":"up","position":{"w":6,"h":4}}],"scale":1.250,"huge":98765432109876543210,"tiny":1e-400,)"
      R"("flags":[true,false,null],"nested":{"z":{"b":1,"a":2},"a":[]}})";
  Answer(200, "application/json",
         R"({"id":"db-1","name":"d","origin":"platform.builtin","state":"active","body":)" + body + "}");
  auto got = client_.GetDashboardWithResponse(ctx_, "p1", "db-1");
  ASSERT_TRUE(got) << got.error().Text();
  ASSERT_TRUE(got->JSON200) << got->Body;
  const Dashboard& d = *got->JSON200;
  EXPECT_FALSE(d.ProjectId);  // a built-in has no project
  EXPECT_EQ(d.Origin, DashboardOrigin(DashboardOrigin::kPlatformBuiltin));
  ASSERT_TRUE(d.Body.IsObject());
  EXPECT_EQ(d.Body.Find("huge")->NumberText(), "98765432109876543210");
  EXPECT_EQ(d.Body.Find("scale")->NumberText(), "1.250");
  EXPECT_EQ(d.Body.Find("tiny")->NumberText(), "1e-400");
  const std::string sorted =
      R"({"flags":[true,false,null],"huge":98765432109876543210,"nested":{"a":[],"z":{"a":2,"b":1}},)"
      R"("scale":1.250,"schemaVersion":1,"tiny":1e-400,"title":"T",)"
      R"("widgets":[{"datasource":"metrics","id":"w","position":{"h":4,"w":6},"query":"up","type":"gauge"}]})";
  EXPECT_EQ(d.Body.Dump(), sorted);

  // Sent back in an update, the body is the same document.
  UpdateDashboardRequest update;
  update.Body = d.Body;
  fake_.ClearRequests();
  ASSERT_TRUE(client_.UpdateDashboardWithResponse(ctx_, "p1", "db-1", update));
  EXPECT_EQ(OnlyRequest().body, R"({"body":)" + sorted + "}");

  // A notification channel's config and an event's fields keep their structure.
  Answer(200, "application/json",
         R"({"id":"nc-1","type":"sms","state":"paused","config":{"addresses":["a@x","b@x"],"retry":{"max":9007199254740993}}})");
  auto channel = client_.GetNotificationChannelWithResponse(ctx_, "p1", "nc-1");
  ASSERT_TRUE(channel && channel->JSON200);
  EXPECT_EQ(channel->JSON200->Type.Value(), "sms");
  EXPECT_FALSE(channel->JSON200->Type.Valid());
  EXPECT_FALSE(channel->JSON200->State.Valid());
  EXPECT_EQ(channel->JSON200->Config.Dump(), R"({"addresses":["a@x","b@x"],"retry":{"max":9007199254740993}})");

  Answer(200, "application/json",
         R"({"items":[{"message":"m","timestamp":"2026-03-02T10:00:00.123456789+05:30"},)"
         R"({"message":"n","timestamp":"2026-03-02T10:00:00Z","level":"warning","fields":{"pid":1,"unit":"x"}}]})");
  auto events = client_.GetLogEventsWithResponse(ctx_, "p1", "lg-1", "s", nullptr);
  ASSERT_TRUE(events && events->JSON200);
  const auto& items = events->JSON200->Items;
  ASSERT_EQ(items.size(), 2u);
  EXPECT_FALSE(items[0].Fields);
  EXPECT_FALSE(items[0].Level);
  EXPECT_EQ(FormatTime(items[0].Timestamp), "2026-03-02T10:00:00.123456789+05:30");
  ASSERT_TRUE(items[1].Fields);
  EXPECT_EQ(items[1].Fields->Dump(), R"({"pid":1,"unit":"x"})");
  EXPECT_FALSE(events->JSON200->IsTruncated);
}

// The records particular to each section, read as the platform sends them.
TEST_F(ObservabilityOverHTTP, SectionRecordsDecode) {
  Answer(200, "application/json",
         R"({"id":"a-1","state":"flapping","statistic":"p99","threshold":0.1,"actionsEnabled":false,)"
         R"("ownedBy":{"id":"pack","kind":"platform"},"metricDimensions":{},"somethingNew":1})");
  auto alarm = client_.GetAlarmWithResponse(ctx_, "p1", "a-1");
  ASSERT_TRUE(alarm && alarm->JSON200);
  EXPECT_EQ(alarm->JSON200->State.Value(), "flapping");
  EXPECT_FALSE(alarm->JSON200->State.Valid());
  EXPECT_FALSE(alarm->JSON200->Statistic->Valid());
  EXPECT_EQ(alarm->JSON200->Threshold, 0.1);
  EXPECT_EQ(alarm->JSON200->ActionsEnabled, false);
  ASSERT_TRUE(alarm->JSON200->OwnedBy);
  EXPECT_EQ(alarm->JSON200->OwnedBy->Kind, ResourceOwnerKind(ResourceOwnerKind::kPlatform));
  ASSERT_TRUE(alarm->JSON200->MetricDimensions);
  EXPECT_TRUE(alarm->JSON200->MetricDimensions->empty());
  EXPECT_FALSE(alarm->JSON200->Origin);

  Answer(200, "application/json",
         R"({"items":[{"alarmId":"a-1","id":"h-1","projectId":"p1","toState":"alarm",)"
         R"("transitionAt":"2026-03-02T10:00:00Z","vmalertEval":{"value":"1.5","labels":{}}}],"nextPageToken":"n"})");
  auto history = client_.ListAlarmHistoryWithResponse(ctx_, "p1", "a-1", nullptr);
  ASSERT_TRUE(history && history->JSON200);
  ASSERT_EQ(history->JSON200->Items.size(), 1u);
  EXPECT_FALSE(history->JSON200->Items[0].FromState);
  ASSERT_TRUE(history->JSON200->Items[0].VmalertEval);
  EXPECT_EQ(history->JSON200->Items[0].VmalertEval->Dump(), R"({"labels":{},"value":"1.5"})");

  Answer(200, "application/json", R"({"items":[{"name":"h","kind":"histogram","buckets":[0.1,2.5,0.001]}]})");
  auto catalog = client_.GetMetricCatalogWithResponse(ctx_, "p1", nullptr);
  ASSERT_TRUE(catalog && catalog->JSON200);
  ASSERT_TRUE(catalog->JSON200->Items[0].Buckets);
  const auto& buckets = *catalog->JSON200->Items[0].Buckets;
  ASSERT_EQ(buckets.size(), 3u);
  EXPECT_EQ(buckets[0], 0.1f);  // the nearest 32-bit value
  EXPECT_NE(static_cast<double>(buckets[0]), 0.1);
  EXPECT_EQ(buckets[1], 2.5f);
  EXPECT_FALSE(catalog->JSON200->Items[0].Labels);

  Answer(200, "application/json",
         R"({"traceId":"t","spans":[{"spanId":"s1","name":"root","attributes":{"z":"1","a":"2","m":"3"}}]})");
  auto trace = client_.GetTraceWithResponse(ctx_, "p1", "t");
  ASSERT_TRUE(trace && trace->JSON200);
  const Span& span = trace->JSON200->Spans[0];
  EXPECT_FALSE(span.ParentSpanId);
  auto span_json = EncodeJSONBody(span);
  ASSERT_TRUE(span_json);
  EXPECT_TRUE(span_json->starts_with(R"({"attributes":{"a":"2","m":"3","z":"1"},)")) << *span_json;

  Answer(200, "application/json", R"({"items":[{"id":"x","activeAt":"2026-03-02T10:00:00Z","state":"firing"}]})");
  auto no_held = client_.ListObservabilityAlertsWithResponse(ctx_);
  ASSERT_TRUE(no_held && no_held->JSON200);
  EXPECT_FALSE(no_held->JSON200->Held);
  Answer(200, "application/json", R"({"items":[],"held":[]})");
  auto empty_held = client_.ListObservabilityAlertsWithResponse(ctx_);
  ASSERT_TRUE(empty_held && empty_held->JSON200);
  ASSERT_TRUE(empty_held->JSON200->Held);
  EXPECT_TRUE(empty_held->JSON200->Held->empty());

  Answer(200, "application/json",
         R"({"alertmanager":{"status":"up"},"victoriaLogs":{"status":"sleepy","error":"e"},)"
         R"("victoriaMetrics":{"status":"down"},"vmalert":{"status":"unknown","url":"http://v"}})");
  auto backends = client_.GetObservabilityBackendsHealthWithResponse(ctx_);
  ASSERT_TRUE(backends && backends->JSON200);
  EXPECT_FALSE(backends->JSON200->VictoriaLogs.Status.Valid());
  EXPECT_TRUE(backends->JSON200->Vmalert.Status.Valid());

  Answer(200, "application/json", R"({"logs":{"bytesPerSecond":1.5,"samplesPerSecond":0},"metrics":{}})");
  auto rate = client_.GetObservabilityIngestRateWithResponse(ctx_);
  ASSERT_TRUE(rate && rate->JSON200);
  EXPECT_EQ(rate->JSON200->Logs.BytesPerSecond, 1.5);

  Answer(200, "application/json", R"({"id":"b-1","jobStatus":"done","severityFloor":"info","logGroupIds":[]})");
  auto bundle = client_.GetObservabilityLogBundleWithResponse(ctx_, "b-1");
  ASSERT_TRUE(bundle && bundle->JSON200);
  EXPECT_EQ(bundle->JSON200->JobStatus.Value(), "done");
  EXPECT_FALSE(bundle->JSON200->JobStatus.Valid());
  EXPECT_FALSE(bundle->JSON200->SeverityFloor->Valid());

  Answer(200, "application/json",
         R"({"name":"pack","items":[{"key":"k","reason":"unexpected","direction":"reap"}],"truncated":0})");
  auto drift = client_.GetObservabilityReconcilerDriftWithResponse(ctx_, "pack");
  ASSERT_TRUE(drift && drift->JSON200);
  EXPECT_FALSE(drift->JSON200->Coverage);
  EXPECT_FALSE(drift->JSON200->Items[0].Reason.Valid());
  Answer(200, "application/json", R"({"name":"pack","items":[],"coverage":[]})");
  auto covered = client_.GetObservabilityReconcilerDriftWithResponse(ctx_, "pack");
  ASSERT_TRUE(covered && covered->JSON200);
  ASSERT_TRUE(covered->JSON200->Coverage);
  EXPECT_TRUE(covered->JSON200->Coverage->empty());

  Answer(200, "application/json",
         R"({"breaker":{"tripped":true},"history":[{"at":"2026-03-02T10:00:00Z","outcome":"skipped_lock_held"}],)"
         R"("status":{"name":"fleet","health":"unknown","lastTickActions":[{"count":2,"name":"reap"}]}})");
  auto detail = client_.GetObservabilityReconcilerDetailWithResponse(ctx_, "fleet");
  ASSERT_TRUE(detail && detail->JSON200);
  EXPECT_TRUE(detail->JSON200->Breaker.Tripped);
  EXPECT_TRUE(detail->JSON200->History[0].Outcome.Valid());
  EXPECT_FALSE(detail->JSON200->Status.Health.Valid());
  EXPECT_EQ(detail->JSON200->Status.LastTickActions[0].Count, 2);
}

// --- Without the wire ------------------------------------------------------------

TEST(ObservabilityPaths, ParametersAreEscapedAsOneSegmentEach) {
  struct Case {
    const char* name;
    base::Result<base::http::Request> request;
    const char* want;
  } cases[] = {
      {"alarm", NewGetAlarmRequest("http://h/", "p1", "a/1"), "http://h/v1/projects/p1/observability/alarms/a%2F1"},
      {"dashboard", NewGetDashboardRequest("http://h/", "p 1", "db/1"),
       "http://h/v1/projects/p%201/observability/dashboards/db%2F1"},
      {"channel", NewGetNotificationChannelRequest("http://h/", "p1", "nc/1?x"),
       "http://h/v1/projects/p1/observability/notification-channels/nc%2F1%3Fx"},
      {"stream", NewGetLogEventsRequest("http://h/", "p1", "lg-1", "a/b c", nullptr),
       "http://h/v1/projects/p1/observability/log-groups/lg-1/streams/a%2Fb%20c/events"},
      {"stream below a base path", NewPutLogEventsRequest("http://h/api/", "p1", "lg 1", "s", {}),
       "http://h/api/v1/projects/p1/observability/log-groups/lg%201/streams/s/events"},
      {"metric filter", NewGetMetricFilterRequest("http://h/", "p1", "lg/1", ".."),
       "http://h/v1/projects/p1/observability/log-groups/lg%2F1/metric-filters/%2E%2E"},
      {"metric names", NewListMetricDimensionsRequest("http://h/", "p1", "a/b", "c d", nullptr),
       "http://h/v1/projects/p1/observability/metrics/namespaces/a%2Fb/metrics/c%20d/dimensions"},
      {"trace", NewGetTraceRequest("http://h/", "p1", "t/1"), "http://h/v1/projects/p1/observability/traces/t%2F1"},
      {"silence", NewDeleteObservabilitySilenceRequest("http://h/", "s/1"),
       "http://h/v1/observability/admin/silences/s%2F1"},
      {"bundle", NewDownloadObservabilityLogBundleRequest("http://h/", "b/1"),
       "http://h/v1/observability/admin/log-bundles/b%2F1/download"},
      {"component", NewListObservabilityPlatformHealthComponentVersionsRequest("http://h/", "c/1"),
       "http://h/v1/observability/admin/platform-health/components/c%2F1/versions"},
      {"reconciler", NewGetObservabilityReconcilerDriftRequest("http://h/", "a/b"),
       "http://h/v1/observability/admin/reconcilers/a%2Fb/drift"},
      {"tenant", NewSetObservabilityTenantLimitsRequest("http://h/", "p/1", {}),
       "http://h/v1/observability/admin/tenants/p%2F1/limits"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(c.request) << c.name << ": " << c.request.error().Text();
    EXPECT_EQ(c.request->url, c.want) << c.name;
  }
  // The reconciler named "fleet" forms the fleet report's request.
  auto named_fleet = NewGetObservabilityReconcilerDetailRequest("http://h/", "fleet");
  auto fleet = NewGetObservabilityReconcilerFleetRequest("http://h/");
  ASSERT_TRUE(named_fleet && fleet);
  EXPECT_EQ(named_fleet->url, fleet->url);
  EXPECT_EQ(named_fleet->method, fleet->method);
}

TEST(ObservabilityEnumerations, ValidAcceptsExactlyTheListedValues) {
  struct Case {
    const char* name;
    std::function<bool(const char*)> valid;
    std::vector<const char*> accepted;
    std::vector<const char*> refused;
  } cases[] = {
      {"AlarmState", [](const char* v) { return AlarmState(v).Valid(); },
       {"ok", "alarm", "deleted", "pending", "insufficient_data"}, {"", "OK", "insufficient-data"}},
      {"AlarmStateTransitionToState", [](const char* v) { return AlarmStateTransitionToState(v).Valid(); },
       {"ok", "alarm", "pending", "insufficient_data"}, {"deleted"}},
      {"CreateAlarmRequestComparisonOperator",
       [](const char* v) { return CreateAlarmRequestComparisonOperator(v).Valid(); },
       {"LessThanThreshold", "GreaterThanThreshold", "LessThanOrEqualToThreshold", "GreaterThanOrEqualToThreshold"},
       {"lessThanThreshold"}},
      {"UpdateAlarmRequestTreatMissingData", [](const char* v) { return UpdateAlarmRequestTreatMissingData(v).Valid(); },
       {"ignore", "missing", "breaching", "not_breaching"}, {"notBreaching"}},
      {"ListAlarmsParamsOrigin", [](const char* v) { return ListAlarmsParamsOrigin(v).Valid(); },
       {"customer", "platform.builtin"}, {"platform"}},
      {"DashboardState", [](const char* v) { return DashboardState(v).Valid(); }, {"active", "deleted"}, {"Active"}},
      {"CreateNotificationChannelRequestType",
       [](const char* v) { return CreateNotificationChannelRequestType(v).Valid(); },
       {"email", "slack", "webhook", "pagerduty"}, {"sms"}},
      {"ChannelTestResultStatus", [](const char* v) { return ChannelTestResultStatus(v).Valid(); },
       {"dispatched", "alertmanager_unreachable"}, {"failed"}},
      {"ListLogGroupsParamsOrigin", [](const char* v) { return ListLogGroupsParamsOrigin(v).Valid(); },
       {"platform.pack", "platform.system", "platform.guest-logs", "platform.audit-shadow", "platform.image-builder"},
       {"customer", ""}},
      {"GetLogGroupEventsParamsMinLevel", [](const char* v) { return GetLogGroupEventsParamsMinLevel(v).Valid(); },
       {"crit", "info", "alert", "debug", "emerg", "error", "notice", "warning"}, {"warn", "critical"}},
      {"GetLogEventsParamsTransport", [](const char* v) { return GetLogEventsParamsTransport(v).Valid(); },
       {"audit", "driver", "kernel", "stdout", "syslog", "journal"}, {"stderr"}},
      {"MetricFilterState", [](const char* v) { return MetricFilterState(v).Valid(); }, {"active", "deleted"},
       {"disabled"}},
      {"MetricCatalogEntryStability", [](const char* v) { return MetricCatalogEntryStability(v).Valid(); },
       {"stable", "deprecated", "experimental"}, {"beta"}},
      {"GetMetricCatalogParamsKind", [](const char* v) { return GetMetricCatalogParamsKind(v).Valid(); },
       {"gauge", "counter", "histogram"}, {"summary"}},
      {"ComponentHealthStatus", [](const char* v) { return ComponentHealthStatus(v).Valid(); },
       {"up", "down", "unknown"}, {"degraded"}},
      {"LogBundleSeverityFloor", [](const char* v) { return LogBundleSeverityFloor(v).Valid(); },
       {"INFO", "WARN", "DEBUG", "ERROR", "FATAL"}, {"info", "WARNING"}},
      {"OperatorWebhookSource", [](const char* v) { return OperatorWebhookSource(v).Valid(); },
       {"env", "none", "openbao"}, {"vault"}},
      {"PlatformHealthComponentState", [](const char* v) { return PlatformHealthComponentState(v).Valid(); },
       {"missing", "installed", "operator-edited"}, {"operator_edited"}},
      {"ReconcilerStatusHealth", [](const char* v) { return ReconcilerStatusHealth(v).Valid(); },
       {"failed", "degraded", "disabled", "converged", "never_ran", "restoring"}, {"unknown"}},
      {"ReconcilerFleetStatusHealth", [](const char* v) { return ReconcilerFleetStatusHealth(v).Valid(); },
       {"failed", "unknown", "degraded", "disabled", "converged", "never_ran", "restoring"}, {"stale"}},
      {"ReconcilerTickRecordOutcome", [](const char* v) { return ReconcilerTickRecordOutcome(v).Valid(); },
       {"ok", "noop", "error", "dry_run", "disabled", "never_ran", "interrupted", "skipped_lock_held",
        "skipped_operator_edit", "waiting_on_dependency", "circuit_breaker_tripped"},
       {"skipped"}},
      {"ReconcilerDriftItemReason", [](const char* v) { return ReconcilerDriftItemReason(v).Valid(); },
       {"acting", "backoff", "dry_run", "cooldown", "image_mode", "apply_failed", "replace_budget", "circuit_breaker",
        "refresh_stalled", "unexpected_kind", "blocked_on_owner", "unexpected_state", "unexpected_value",
        "lb_health_suspect", "process_suspended", "rebalance_stalled", "suppressed_no_reap", "awaiting_confirmation",
        "suppressed_restore_mode", "suppressed_unconfigured"},
       {"unexpected", "unexpect", "unexpected_"}},
  };
  for (const auto& c : cases) {
    for (const char* v : c.accepted) EXPECT_TRUE(c.valid(v)) << c.name << " " << v;
    for (const char* v : c.refused) EXPECT_FALSE(c.valid(v)) << c.name << " '" << v << "'";
  }
}

}  // namespace
}  // namespace gen
