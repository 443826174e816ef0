// What the observability API makes of the fake platform's answers over
// loopback HTTP: answers that must not decode fail the call, and free-form
// objects are kept exactly.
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

// Answers that must not decode fail the typed call with the decoding error
// and no response record.
TEST_F(ObservabilityOverHTTP, UndecodableAnswersFailTheCall) {
  // One row is an answer plus the typed call that receives it. The rows share no decoder, so
  // error_part holds only a telling fragment of the expected error: the "json: " prefix, the name
  // of the numeric type that could not hold the value, or the rejected text itself.
  struct Case {
    const char* name;
    int status;
    std::string body;
    // The operations return different response types, so each lambda reduces its result to a
    // base::Status: an error is passed on and a decoded response is dropped.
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
         // The value is a number in quotes. It must not be read as 1, and the error has to name
         // float64, the type that was wanted.
         auto r = client_.MetricsQueryInstantWithResponse(ctx_, "p1", {});
         return r ? base::Status{} : std::unexpected(r.error());
       },
       "float64"},
      {"bucket bound beyond 32 bits", 200, R"({"items":[{"name":"h","buckets":[1,3.5e38,1e39]}]})",
       [&]() -> base::Status {
         // The bound 1 fits a 32-bit float, but 3.5e38 is already past the largest one, about
         // 3.4028e38, so the list fails at its second element instead of yielding an infinity.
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
         // 4294967296 is 2^32, while an int32 ends at 2147483647. Cut down to 32 bits it would
         // become 0 and look like a valid count, so the call has to fail.
         auto r = client_.ListObservabilityAlertGroupsWithResponse(ctx_);
         return r ? base::Status{} : std::unexpected(r.error());
       },
       "int32"},
      {"bundle start not RFC 3339", 200, R"({"id":"b","start":"26-03-02T10:00:00Z"})",
       [&]() -> base::Status {
         // The year has only two digits, so the text resembles a date-time without being one.
         auto r = client_.GetObservabilityLogBundleWithResponse(ctx_, "b");
         return r ? base::Status{} : std::unexpected(r.error());
       },
       "RFC 3339"},
      {"tenant answer with a numeric project", 202, R"({"projectId":7})",
       [&]() -> base::Status {
         // This answer has status 202, which shows that a success other than 200 has its body
         // decoded and checked too.
         auto r = client_.SetObservabilityTenantLimitsWithResponse(ctx_, "p1", {});
         return r ? base::Status{} : std::unexpected(r.error());
       },
       "json: "},
  };
  for (const auto& c : cases) {
    // The answer must be in place before the call, as the fake platform gives whichever one was
    // set last.
    Answer(c.status, "application/json", c.body);
    auto s = c.call();
    // The next line reads s.error(), which exists only after a failure, so a call that succeeds
    // has to end the test here.
    ASSERT_FALSE(s) << c.name;
    EXPECT_NE(s.error().Text().find(c.error_part), std::string::npos) << c.name << ": " << s.error().Text();
  }
}

// Free-form objects come back exactly as they were received and go out with
// the keys of every object sorted; numbers keep their text.
TEST_F(ObservabilityOverHTTP, FreeFormObjectsAreKeptExactly) {
  // The numbers are picked to break under conversion: 98765432109876543210 exceeds 2^64, 1e-400
  // would underflow to 0 as a double, and 1.250 would lose its last zero. The keys are
  // deliberately unsorted, also inside the nested objects.
  const std::string body =
      R"({"title":"T","schemaVersion":1,"widgets":[{"type":"gauge","id":"w","datasource":"metrics",)"
      R"("query":"up","position":{"w":6,"h":4}}],"scale":1.250,"huge":98765432109876543210,"tiny":1e-400,)"
      R"("flags":[true,false,null],"nested":{"z":{"b":1,"a":2},"a":[]}})";
  Answer(200, "application/json",
         R"({"id":"db-1","name":"d","origin":"platform.builtin","state":"active","body":)" + body + "}");
  auto got = client_.GetDashboardWithResponse(ctx_, "p1", "db-1");
  ASSERT_TRUE(got) << got.error().Text();
  ASSERT_TRUE(got->JSON200) << got->Body;
  // This reference points into got, so got has to stay alive for as long as d is used.
  const Dashboard& d = *got->JSON200;
  EXPECT_FALSE(d.ProjectId);  // a built-in has no project
  EXPECT_EQ(d.Origin, DashboardOrigin(DashboardOrigin::kPlatformBuiltin));
  ASSERT_TRUE(d.Body.IsObject());
  EXPECT_EQ(d.Body.Find("huge")->NumberText(), "98765432109876543210");
  EXPECT_EQ(d.Body.Find("scale")->NumberText(), "1.250");
  EXPECT_EQ(d.Body.Find("tiny")->NumberText(), "1e-400");
  // Only object keys move: "z":{"b":1,"a":2} becomes "z":{"a":2,"b":1}, whereas the elements of
  // flags keep their order.
  const std::string sorted =
      R"({"flags":[true,false,null],"huge":98765432109876543210,"nested":{"a":[],"z":{"a":2,"b":1}},)"
      R"("scale":1.250,"schemaVersion":1,"tiny":1e-400,"title":"T",)"
      R"("widgets":[{"datasource":"metrics","id":"w","position":{"h":4,"w":6},"query":"up","type":"gauge"}]})";
  EXPECT_EQ(d.Body.Dump(), sorted);

  // Sent back in an update, the body is the same document.
  UpdateDashboardRequest update;
  update.Body = d.Body;
  // The earlier GET is dropped from the record so that OnlyRequest() below finds the update alone.
  // The dashboard answer stays in force and serves the update as well.
  fake_.ClearRequests();
  ASSERT_TRUE(client_.UpdateDashboardWithResponse(ctx_, "p1", "db-1", update));
  EXPECT_EQ(OnlyRequest().body, R"({"body":)" + sorted + "}");

  // A notification channel's config and an event's fields keep their structure.
  Answer(200, "application/json",
         R"({"id":"nc-1","type":"sms","state":"paused","config":{"addresses":["a@x","b@x"],"retry":{"max":9007199254740993}}})");
  auto channel = client_.GetNotificationChannelWithResponse(ctx_, "p1", "nc-1");
  ASSERT_TRUE(channel && channel->JSON200);
  // An enum value outside the known set does not fail the decoding: its text is kept and Valid()
  // reports false. A value of the wrong JSON type, such as the numeric alarm state in the test
  // above, does fail.
  EXPECT_EQ(channel->JSON200->Type.Value(), "sms");
  EXPECT_FALSE(channel->JSON200->Type.Valid());
  EXPECT_FALSE(channel->JSON200->State.Valid());
  // 9007199254740993 is 2^53 + 1, which a double would round to 9007199254740992.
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
  // All nine fraction digits and the +05:30 offset survive; the time is not rewritten as 04:30
  // UTC.
  EXPECT_EQ(FormatTime(items[0].Timestamp), "2026-03-02T10:00:00.123456789+05:30");
  ASSERT_TRUE(items[1].Fields);
  EXPECT_EQ(items[1].Fields->Dump(), R"({"pid":1,"unit":"x"})");
  EXPECT_FALSE(events->JSON200->IsTruncated);
}

}  // namespace
}  // namespace gen
