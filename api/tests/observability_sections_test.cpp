// The records particular to each section of the observability API, read as
// the fake platform sends them over loopback HTTP.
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

// The records particular to each section, read as the platform sends them.
TEST_F(ObservabilityOverHTTP, SectionRecordsDecode) {
  // Each Answer sets what the fake platform replies next, so it has to come before the call that
  // reads it. "flapping" and "p99" are outside their enumerations, and "somethingNew" is a key the
  // record does not know: none of them may fail the decode.
  Answer(200, "application/json",
         R"({"id":"a-1","state":"flapping","statistic":"p99","threshold":0.1,"actionsEnabled":false,)"
         R"("ownedBy":{"id":"pack","kind":"platform"},"metricDimensions":{},"somethingNew":1})");
  auto alarm = client_.GetAlarmWithResponse(ctx_, "p1", "a-1");
  // The first operand tells whether the call succeeded, the second whether the typed field was
  // filled; the order keeps a failed result from being dereferenced.
  ASSERT_TRUE(alarm && alarm->JSON200);
  EXPECT_EQ(alarm->JSON200->State.Value(), "flapping");
  EXPECT_FALSE(alarm->JSON200->State.Valid());
  EXPECT_FALSE(alarm->JSON200->Statistic->Valid());
  EXPECT_EQ(alarm->JSON200->Threshold, 0.1);
  EXPECT_EQ(alarm->JSON200->ActionsEnabled, false);
  ASSERT_TRUE(alarm->JSON200->OwnedBy);
  EXPECT_EQ(alarm->JSON200->OwnedBy->Kind, ResourceOwnerKind(ResourceOwnerKind::kPlatform));
  // An empty object sent for a key gives a present, empty map, while "origin", which was not sent,
  // stays absent.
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
  // The free-form value is kept as JSON and dumped with sorted keys: it arrived as value, labels
  // and leaves as labels, value.
  EXPECT_EQ(history->JSON200->Items[0].VmalertEval->Dump(), R"({"labels":{},"value":"1.5"})");

  Answer(200, "application/json", R"({"items":[{"name":"h","kind":"histogram","buckets":[0.1,2.5,0.001]}]})");
  auto catalog = client_.GetMetricCatalogWithResponse(ctx_, "p1", nullptr);
  ASSERT_TRUE(catalog && catalog->JSON200);
  ASSERT_TRUE(catalog->JSON200->Items[0].Buckets);
  const auto& buckets = *catalog->JSON200->Items[0].Buckets;
  ASSERT_EQ(buckets.size(), 3u);
  EXPECT_EQ(buckets[0], 0.1f);  // the nearest 32-bit value
  // Widening the float gives about 0.1000000015, not the double 0.1, which shows that the bucket
  // was narrowed to 32 bits. 2.5 has an exact binary form and would not show it.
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
  // The attributes arrive as z, a, m and must be encoded as a, m, z. Only the start is compared,
  // so the span's other keys are left open here.
  EXPECT_TRUE(span_json->starts_with(R"({"attributes":{"a":"2","m":"3","z":"1"},)")) << *span_json;

  // The next two answers differ in "held": left out, it decodes to an absent list; sent as [], to
  // a present list with no entries.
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
  // "sleepy" is kept but not valid, whereas "unknown" for vmalert is itself one of the listed
  // statuses.
  EXPECT_FALSE(backends->JSON200->VictoriaLogs.Status.Valid());
  EXPECT_TRUE(backends->JSON200->Vmalert.Status.Valid());

  // The empty "metrics" object must not fail the decode, although neither of the rates given for
  // "logs" is in it.
  Answer(200, "application/json", R"({"logs":{"bytesPerSecond":1.5,"samplesPerSecond":0},"metrics":{}})");
  auto rate = client_.GetObservabilityIngestRateWithResponse(ctx_);
  ASSERT_TRUE(rate && rate->JSON200);
  EXPECT_EQ(rate->JSON200->Logs.BytesPerSecond, 1.5);

  Answer(200, "application/json", R"({"id":"b-1","jobStatus":"done","severityFloor":"info","logGroupIds":[]})");
  auto bundle = client_.GetObservabilityLogBundleWithResponse(ctx_, "b-1");
  ASSERT_TRUE(bundle && bundle->JSON200);
  EXPECT_EQ(bundle->JSON200->JobStatus.Value(), "done");
  EXPECT_FALSE(bundle->JSON200->JobStatus.Valid());
  // The severity floors are upper case, so "info" decodes but is not valid; "INFO" would be.
  EXPECT_FALSE(bundle->JSON200->SeverityFloor->Valid());

  Answer(200, "application/json",
         R"({"name":"pack","items":[{"key":"k","reason":"unexpected","direction":"reap"}],"truncated":0})");
  auto drift = client_.GetObservabilityReconcilerDriftWithResponse(ctx_, "pack");
  ASSERT_TRUE(drift && drift->JSON200);
  EXPECT_FALSE(drift->JSON200->Coverage);
  // "unexpected" is only the beginning of listed reasons such as "unexpected_kind", and a prefix
  // does not count as valid.
  EXPECT_FALSE(drift->JSON200->Items[0].Reason.Valid());
  // The same call with "coverage" sent as [] must give a present, empty list, unlike the answer
  // before, which left the key out.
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
  // "unknown" is a health of the fleet report's enumeration but not of a single reconciler's, so
  // this check fails if the detail record is given the fleet's type.
  EXPECT_FALSE(detail->JSON200->Status.Health.Valid());
  EXPECT_EQ(detail->JSON200->Status.LastTickActions[0].Count, 2);
}

}  // namespace
}  // namespace gen
