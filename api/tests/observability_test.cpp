// The observability API (alarms, dashboards, notification channels, log
// groups with streams, events and filters, metrics, traces, and the
// install's observability administration) through the generated client,
// without the wire: the operations of the area, parameters escaped as one
// path segment, and the enumerations. Over loopback HTTP against the fake
// platform, the requests are in observability_requests_test.cpp and
// observability_bodies_test.cpp, the answers in
// observability_answers_test.cpp, observability_records_test.cpp and
// observability_sections_test.cpp.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "api/gen/observability.gen.h"
#include "api/tests/area_requests.h"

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

// Compares the table with the operations described for the area. Equal sizes, together with every
// row being found by name, make the two sets the same, so an operation added to the description
// fails here until it gets a row. This holds only while the names in the table are distinct: a row
// entered twice could hide a missing one.
TEST(ObservabilityOperations, TheAreaHoldsExactlyItsOperations) {
  // The result is looked up by operation name, and each entry holds the method first and the path
  // second.
  const auto described = areatest::AreaOperations("observability");
  EXPECT_EQ(described.size(), std::size(kObservabilityOperations));
  // The written-out count catches a change made to the table and the description together, which
  // the comparison above would let through. Adding or removing an operation means changing this
  // number too.
  EXPECT_EQ(described.size(), 77u);
  for (const auto& want : kObservabilityOperations) {
    auto it = described.find(want.name);
    // The assertion has to come before the iterator is used, since the end iterator must not be
    // dereferenced. It ends the test at the first name that is missing, whereas a wrong method or
    // path is reported and the loop goes on.
    ASSERT_NE(it, described.end()) << want.name << " is not in observability.yaml";
    EXPECT_EQ(it->second.first, want.method) << want.name;
    // Paths are compared as templates, so the parameter names in braces must match as well:
    // {alarmId} against {id} would fail.
    EXPECT_EQ(it->second.second, want.path) << want.name;
  }
}

// Checks in one direction only: each operation of the table must be on the platform's list with
// the same method and a fitting path. Operations on the list that the table lacks are not
// reported, since the list is not limited to this area.
TEST(ObservabilityOperations, EveryOneIsAPlatformOperation) {
  const auto listed = areatest::PlatformOperations();
  // An empty map is taken to mean that the list could not be read, and the test is then marked as
  // skipped, not passed. Without this the first lookup below would fail and blame an operation.
  if (listed.empty()) GTEST_SKIP() << "the list of platform operations is not readable here";
  // The list gives the log and metrics paths only below the project's
  // observability path: such a listed tail must end the described path.
  for (const auto& want : kObservabilityOperations) {
    auto it = listed.find(want.name);
    ASSERT_NE(it, listed.end()) << want.name;
    // The method must be equal even where the list gives only the tail of a path, because one path
    // often serves several operations: GetLogEvents and PutLogEvents differ in nothing but GET and
    // POST.
    EXPECT_EQ(it->second.first, want.method) << want.name;
    const std::string& path = it->second.second;
    // A view is enough here, as the table's strings live as long as the program; it also provides
    // ends_with for the check below.
    const std::string_view described = want.path;
    // A listed "/log-groups/{logGroupId}/events" fits because the described path ends with
    // "/observability/log-groups/{logGroupId}/events". A listed "/events" alone would not, as
    // "/observability/events" is not how that path ends. Listed paths that start with "/v1/" are
    // complete and must be equal, so they never pass as a tail.
    EXPECT_TRUE(described == path || (!path.starts_with("/v1/") && described.ends_with("/observability" + path)))
        << want.name << ": described " << described << ", listed " << path;
  }
}

// --- Without the wire ------------------------------------------------------------

TEST(ObservabilityPaths, ParametersAreEscapedAsOneSegmentEach) {
  // Each row builds its request while the array is initialised, before the loop runs. A request
  // that could not be formed is therefore kept as a failed result and reported later under the
  // name of its row.
  struct Case {
    const char* name;
    // Rows pass nullptr for optional parameters and {} for a body. The "stream" row expects a URL
    // that ends in "/events", so absent parameters must not leave a trailing "?".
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
    // The error text is evaluated only when the assertion fails, so asking a good request for its
    // error does not happen. The assertion also guards the dereference on the next line.
    ASSERT_TRUE(c.request) << c.name << ": " << c.request.error().Text();
    // Comparing the whole URL checks the base, the fixed segments and the order of the parameters
    // along with the escaping; two identifiers swapped in a path would show here.
    EXPECT_EQ(c.request->url, c.want) << c.name;
  }
  // The reconciler named "fleet" forms the fleet report's request.
  auto named_fleet = NewGetObservabilityReconcilerDetailRequest("http://h/", "fleet");
  // This operation takes no name, as "fleet" is a fixed segment of its path. Putting the same word
  // in for {name} in "/reconcilers/{name}" gives the same text.
  auto fleet = NewGetObservabilityReconcilerFleetRequest("http://h/");
  ASSERT_TRUE(named_fleet && fleet);
  // The two requests are compared with each other and not with a written URL. With the same method
  // and URL, nothing sent tells them apart, so what differs is only the type the caller decodes
  // the answer into.
  EXPECT_EQ(named_fleet->url, fleet->url);
  EXPECT_EQ(named_fleet->method, fleet->method);
}

// Runs Valid of each enumeration over values it must accept and near misses it must refuse. The
// refused ones are picked to catch a loose comparison or a mix-up of types: other letter case
// ("OK"), another separator ("insufficient-data"), a prefix ("unexpected"), or a value of a
// sibling enumeration. "deleted", for example, is an alarm state but not a state that a transition
// leads to, and "unknown" is a health of the fleet status but not of a single reconciler's.
TEST(ObservabilityEnumerations, ValidAcceptsExactlyTheListedValues) {
  struct Case {
    const char* name;
    // Every enumeration is a type of its own, so each row wraps the construction from text and the
    // call of Valid in a lambda; that lets one array and one loop serve them all.
    std::function<bool(const char*)> valid;
    // Meant to be the complete list of the enumeration's values. A value added to the enumeration
    // but not here goes unnoticed, because only the texts in the row are tried.
    std::vector<const char*> accepted;
    // Texts that must not be valid. "warn" and "critical" are refused where "warning" and "crit"
    // are the listed levels, so common aliases are not taken for them.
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
  // The checks here do not stop the test, so one run reports every wrong value in every
  // enumeration, each with the name of its row.
  for (const auto& c : cases) {
    for (const char* v : c.accepted) EXPECT_TRUE(c.valid(v)) << c.name << " " << v;
    // The quotes in the message mark where the refused value begins and ends, which matters for
    // values that would otherwise be hard to see in the output.
    for (const char* v : c.refused) EXPECT_FALSE(c.valid(v)) << c.name << " '" << v << "'";
  }
}

}  // namespace
}  // namespace gen
