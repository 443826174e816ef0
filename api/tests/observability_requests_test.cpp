// The observability API's requests as they reach the fake platform over
// loopback HTTP: query keys with their order, forms and escaping, and the
// values that JSON cannot hold or a date-time cannot write (NaN, infinities,
// years outside four digits), refused before anything is sent.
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

// --- Over the wire -------------------------------------------------------------

using areatest::ObservabilityOverHTTP;
using areatest::At;

// Query keys: only the set ones, in the declared order, escaped as query
// components; date-times in RFC 3339 with the fraction only as far as it is
// not zero, their colons and plus signs escaped.
TEST_F(ObservabilityOverHTTP, QueriesKeepTheirOrderFormsAndEscaping) {
  // One answer serves all the rows, because only the requests are examined; a call merely has to
  // succeed with it.
  Answer(200, "application/json", R"({"items":[]})");
  ListAlarmsParams alarms_all;
  alarms_all.Origin = ListAlarmsParamsOrigin(ListAlarmsParamsOrigin::kPlatformBuiltin);
  alarms_all.Limit = 20;
  // A plus sign left bare in a query would be read back as a space, so the token has to travel as
  // a%2Fb%2Bc.
  alarms_all.PageToken = "a/b+c";
  // A params object with nothing set must give the same empty query as a null pointer; the rows
  // below try both.
  ListAlarmsParams alarms_unset;
  DeleteAlarmParams not_forced;
  // A key is sent because it is set, not because its value differs from the default: false goes
  // out as force=false, while force_unset sends no key at all.
  not_forced.Force = false;
  DeleteAlarmParams force_unset;
  ListAlarmHistoryParams history;
  // Zero is a set value like any other and is written as limit=0.
  history.Limit = 0;
  ListDashboardsParams dashboards;
  dashboards.Limit = 5;
  dashboards.PageToken = "n";
  ListLogGroupsParams groups;
  groups.Origin = ListLogGroupsParamsOrigin(ListLogGroupsParamsOrigin::kPlatformGuestLogs);
  groups.Limit = 1;
  ListLogGroupsParams groups_unset;
  GetLogGroupEventsParams half_second;
  // 500'000'000 nanoseconds are written as .5, with the trailing zeros dropped.
  half_second.From = At(2026, 3, 2, 10, 0, 0, 500'000'000);
  GetLogGroupEventsParams every_event_key;
  every_event_key.From = At(2026, 3, 2, 10, 0, 0);
  // At() takes the local wall clock and subtracts the offset, so 12:30 at 7200 seconds east is
  // stored as 10:30 UTC. The query must show the local form again, 12:30:00+02:00, with the plus
  // sign as %2B.
  every_event_key.To = At(2026, 3, 2, 12, 30, 0, 0, 7200);
  every_event_key.Limit = 0;
  // An empty string that is set still produces its key, as filter= with nothing after it.
  every_event_key.Filter = "";
  every_event_key.Resource = "instance/i-1";
  every_event_key.Unit = "sshd.service";
  every_event_key.Identifier = "sshd";
  every_event_key.Transport = GetLogGroupEventsParamsTransport(GetLogGroupEventsParamsTransport::kJournal);
  every_event_key.MinLevel = GetLogGroupEventsParamsMinLevel(GetLogGroupEventsParamsMinLevel::kWarning);
  // The fields are filled in the reverse of the order expected in the query, which is filter,
  // transport, min_level, so the order of assignment cannot be what decides it.
  GetLogEventsParams stream_levels;
  stream_levels.MinLevel = GetLogEventsParamsMinLevel(GetLogEventsParamsMinLevel::kWarning);
  stream_levels.Transport = GetLogEventsParamsTransport(GetLogEventsParamsTransport::kJournal);
  stream_levels.Filter = "level:error";
  GetLogGroupFacetsParams facets;
  facets.Resource = "r";
  facets.Limit = 3;
  // To is assigned last yet has to come first in the query. Its 120'000'000 nanoseconds become
  // .12.
  facets.To = At(2026, 1, 1, 0, 0, 0, 120'000'000);
  ListLogStreamsParams streams;
  // A space is escaped as a plus sign, the query form, and not as %20.
  streams.PageToken = "p q";
  ListMetricFiltersParams metric_filters;
  metric_filters.Limit = 50;
  // The equals sign inside the value has to become %3D, or it could be confused with the one that
  // separates key and value.
  metric_filters.PageToken = "tok/1=2";
  ListSubscriptionFiltersParams subscription_filters;
  GetMetricCatalogParams catalog;
  catalog.Kind = GetMetricCatalogParamsKind(GetMetricCatalogParamsKind::kHistogram);
  catalog.Category = GetMetricCatalogParamsCategory(GetMetricCatalogParamsCategory::kWorkload);
  ListMetricNamespacesParams namespaces;
  namespaces.Category = ListMetricNamespacesParamsCategory(ListMetricNamespacesParamsCategory::kPlatform);
  ListMetricDimensionsParams dimensions;
  // The enum is built from plain text here instead of a named constant, and has to be written the
  // same way.
  dimensions.Category = ListMetricDimensionsParamsCategory("workload");
  // Start, end and instance are filled in before the service, but the query has to run service,
  // instanceId, start, end.
  ListTraceOperationsParams trace_all;
  trace_all.End = At(2026, 3, 2, 10, 0, 0, 0, 7200);
  trace_all.Start = At(2026, 3, 2, 0, 0, 0);
  trace_all.InstanceId = "i-1";
  trace_all.Service = "api gw";
  ListTraceOperationsParams trace_fraction;
  trace_fraction.Start = At(2026, 3, 2, 0, 0, 1, 120'000'000);
  // A single nanosecond needs all nine digits, .000000001, and -18000 seconds is the offset
  // -05:00. The minus sign needs no escaping, unlike the plus of an eastern offset.
  trace_fraction.End = At(2026, 3, 2, 0, 0, 1, 1, -18000);

  const std::string alarms = "/v1/projects/p1/observability/alarms";
  // A row pairs a call with the request it must cause. The response types differ between
  // operations, so each lambda keeps only whether the call succeeded. The lambdas capture the
  // params by reference and run in the loop below, which is why the params are declared outside
  // the table.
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
    // Requests pile up in the fake platform, so the record is emptied before each row to leave
    // OnlyRequest() with just this row's request.
    fake_.ClearRequests();
    ASSERT_TRUE(c.call()) << c.name;
    auto r = OnlyRequest();
    EXPECT_EQ(r.method, c.method) << c.name;
    EXPECT_EQ(r.path, c.path) << c.name;
    // The query is compared as one string that is still escaped, so a changed key order, a
    // different escape or an extra key each show up as a mismatch.
    EXPECT_EQ(r.query, c.query) << c.name;
  }
}

// A value that JSON cannot hold fails the call before anything is sent.
TEST_F(ObservabilityOverHTTP, NaNAndInfinitiesAreRefusedBeforeSending) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // No answer is set in this test: the fixture's default 204 would let a call through, so a
  // failure has to come from the encoding of the request.
  struct Case {
    const char* name;
    std::function<base::Status()> call;
  } cases[] = {
      {"NaN data point",
       [&]() -> base::Status {
         PutMetricDataRequest req;
         MetricDatum d;
         d.Value = nan;
         // The bad point comes second, after a default one that can be encoded, so the refusal
         // must also work once part of the list has been handled.
         req.MetricData = List<MetricDatum>{MetricDatum{}, d};
         auto r = client_.PutMetricDataWithResponse(ctx_, "p1", req);
         if (!r) return std::unexpected(r.error());
         return {};
       }},
      {"infinite data point",
       [&]() -> base::Status {
         PutMetricDataRequest req;
         MetricDatum d;
         // The negative infinity is tried here and the positive one in the update row below, so
         // both signs are covered.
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
    // Only the start of the text is compared, which lets one check serve NaN and both infinities.
    EXPECT_TRUE(s.error().Text().starts_with("json: unsupported value")) << c.name << ": " << s.error().Text();
    // The error alone would not prove that the request stayed at home; the empty record does.
    EXPECT_TRUE(fake_.Requests().empty()) << c.name;
  }
  // The builder alone fails the same way.
  PutMetricDataRequest req;
  MetricDatum d;
  d.Value = nan;
  req.MetricData = List<MetricDatum>{d};
  // No client is involved and the host is never contacted. The body is encoded while the request
  // is built, so a failure at this point leaves the client with nothing to send.
  EXPECT_FALSE(NewPutMetricDataRequest("http://h/", "p1", req));
}

// A date-time is written with a four-digit year: one outside 0 to 9999 (in
// the offset it is written with) fails the encoding, and nothing is sent.
// The years at either end are written.
TEST_F(ObservabilityOverHTTP, DatesOutsideFourDigitYearsAreRefusedBeforeSending) {
  // Only the timestamp is set on the point, so a refusal can be traced to the time alone.
  auto put_point = [&](Time t) -> base::Status {
    PutMetricDataRequest req;
    MetricDatum d;
    d.Timestamp = t;
    req.MetricData = List<MetricDatum>{d};
    auto r = client_.PutMetricDataWithResponse(ctx_, "p1", req);
    if (!r) return std::unexpected(r.error());
    return {};
  };
  // Both ends are parameters so that a row can spoil one and keep the other valid, which shows
  // that start and end are each checked.
  auto create_bundle = [&](Time start, Time end) -> base::Status {
    CreateLogBundleRequest req;
    req.Start = start;
    req.End = end;
    auto r = client_.CreateObservabilityLogBundleWithResponse(ctx_, req);
    if (!r) return std::unexpected(r.error());
    return {};
  };
  const Time fine = At(2026, 3, 1, 0, 0, 0);
  // The flag sent settles both expectations: one request and success, or no request and an error.
  // In the two offset rows the written year decides, not the UTC one. 00:30 on 1 January 10000 at
  // +01:00 is 23:30 on 31 December 9999 in UTC and is still refused; 23:30 on 31 December of year
  // -1 at -01:00 is 00:30 on 1 January of year 0 in UTC and is refused too.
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
    // Without this, a request from an earlier accepted row would be counted against the next one.
    fake_.ClearRequests();
    auto s = c.call();
    // The count is checked for both outcomes, before the status is looked at. A failed count does
    // not stop the loop, so the remaining rows still run.
    EXPECT_EQ(fake_.Requests().size(), c.sent ? 1u : 0u) << c.name;
    if (c.sent) {
      // The fixture's default 204 is enough for an accepted call to succeed. The message reads
      // s.error() only when the check fails, which is exactly when an error exists.
      EXPECT_TRUE(s) << c.name << ": " << s.error().Text();
    } else {
      // A call that wrongly succeeded has no error to read, so the test must stop before the next
      // line.
      ASSERT_FALSE(s) << c.name;
      // The full text is compared, and it is the same for either end of the range and for both
      // operations.
      EXPECT_EQ(s.error().Text(), "Time.MarshalJSON: year outside of range [0,9999]") << c.name;
    }
  }
}

}  // namespace
}  // namespace gen
