// Which typed field each declared status of the observability API fills,
// over loopback HTTP against the fake platform.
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

// Which typed field each answer fills: the declared status with a JSON
// content type, and nothing else.
TEST_F(ObservabilityOverHTTP, EachDeclaredStatusFillsItsOwnField) {
  // This one body serves the problem answers below while the HTTP status changes from row to row.
  // Its own "status" member is 0, so when the 403 row fills ApplicationproblemJSON403 and the 404
  // row ApplicationproblemJSON404, the choice must have come from the HTTP status and not from the
  // body.
  const std::string problem = R"({"code":"X","status":0,"title":"t","type":"about:blank"})";
  const std::string alarm = R"({"id":"a-1","name":"cpu","state":"ok","datapointsToAlarm":1})";
  const std::string dashboard = R"({"id":"db-1","name":"d","body":{"title":"T"},"origin":"customer"})";
  // Three rows send this same text: a create answered 200, a create answered 202 and a delete
  // answered 200. It fills a field in the 202 row alone, which shows that a well-formed body is
  // not enough without the declared status.
  const std::string bundle = R"({"id":"b-1","jobStatus":"pending","logGroupIds":["lg-1"],"status":"open"})";

// Pairs a member's name, spelled by the # operator, with whether that member holds a value. Since
// name and test come from one argument they cannot drift apart, and a member the answer type lacks
// fails to compile. The macro is undefined again after the table.
#define FIELD(r, f) std::pair<std::string, bool>(#f, (r)->f.has_value())
  using Fields = std::vector<std::pair<std::string, bool>>;
  // A row gives the case name, the status, content type and body to answer with, the call to make,
  // and the name of the field that should be filled, with "" for none. A call reports just the
  // fields it lists, so a field left out of its Fields is not checked by that row. When adding a
  // row, list the neighbouring fields that a wrong match could fill, not just the expected one.
  ExpectFilled({
      {"alarm deleted", 204, "", "",
       [&]() -> base::Result<Fields> {
         auto r = client_.DeleteAlarmWithResponse(ctx_, "p1", "a-1", nullptr);
         // A failed call is passed on as an error. Returning an empty list instead would look like
         // an answer that filled nothing, which is what several rows expect.
         if (!r) return std::unexpected(r.error());
         // Both fields being empty does not prove a 204, because a plain-text 404 leaves its
         // problem field empty as well. The status is therefore compared here, before the fields
         // are reported.
         if (r->StatusCode() != 204) return base::Fail("status");
         return Fields{FIELD(r, ApplicationproblemJSON403), FIELD(r, ApplicationproblemJSON404)};
       },
       ""},
      {"alarm delete refused", 403, "application/problem+json", problem,
       [&]() -> base::Result<Fields> {
         // The same call as in the row above, now refused. Listing the 404 field beside the 403
         // one shows that the problem lands in the field of its own status and not in both.
         auto r = client_.DeleteAlarmWithResponse(ctx_, "p1", "a-1", nullptr);
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, ApplicationproblemJSON403), FIELD(r, ApplicationproblemJSON404)};
       },
       "ApplicationproblemJSON403"},
      {"alarm missing", 404, "application/problem+json", problem,
       [&]() -> base::Result<Fields> {
         // JSON200 is listed too, so the row also shows that a problem body is not decoded as an
         // alarm.
         auto r = client_.GetAlarmWithResponse(ctx_, "p1", "a-1");
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON200), FIELD(r, ApplicationproblemJSON404)};
       },
       "ApplicationproblemJSON404"},
      {"alarm missing, plain text", 404, "text/plain", "gone",
       [&]() -> base::Result<Fields> {
         // Same call and status as the row above, with the content type changed to text. That
         // alone turns the expected field from ApplicationproblemJSON404 into none.
         auto r = client_.GetAlarmWithResponse(ctx_, "p1", "a-1");
         if (!r) return std::unexpected(r.error());
         // The raw text has to stay readable in Body even though no typed field took it, since a
         // caller has no other view of such an answer.
         if (r->Body != "gone") return base::Fail("body");
         return Fields{FIELD(r, JSON200), FIELD(r, ApplicationproblemJSON404)};
       },
       ""},
      {"actions enabled", 200, "application/json", alarm,
       [&]() -> base::Result<Fields> {
         // A POST without a request body still has its answer decoded: the alarm text arrives with
         // 200 and a JSON type, so JSON200 is filled.
         auto r = client_.EnableAlarmActionsWithResponse(ctx_, "p1", "a-1");
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON200), FIELD(r, ApplicationproblemJSON404)};
       },
       "JSON200"},
      {"built-ins answered 404", 404, "application/problem+json", problem,
       [&]() -> base::Result<Fields> {
         // An error status still counts as an answer, so r holds a value here and the caller has
         // to look at the status. The problem must not end up in JSON200, the one field this row
         // examines.
         auto r = client_.ListBuiltinDashboardsWithResponse(ctx_, "p1");
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON200)};
       },
       ""},
      {"dashboard name taken", 409, "application/problem+json", problem,
       [&]() -> base::Result<Fields> {
         // The empty request is enough because the row fixes the answer in advance; what the
         // request carries is tested in the bodies test.
         auto r = client_.CreateDashboardWithResponse(ctx_, "p1", {});
         if (!r) return std::unexpected(r.error());
         // Three statuses are watched together: 409 must fill its own field and leave both the 201
         // result and the 400 problem empty.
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
         // The counterpart of the row above: the same clone call with 201 and a dashboard body
         // fills JSON201 and leaves the 409 problem empty.
         auto r = client_.CloneDashboardWithResponse(ctx_, "p1", "db-1", {});
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON201), FIELD(r, ApplicationproblemJSON409)};
       },
       "JSON201"},
      {"dashboard deleted", 200, "application/json", "{}",
       [&]() -> base::Result<Fields> {
         auto r = client_.DeleteDashboardWithResponse(ctx_, "p1", "db-1");
         if (!r) return std::unexpected(r.error());
         // The answer is a 200 with a JSON type and the body {}, yet the expected name is "". The
         // 404 problem field must not pick up a body that came with another status.
         return Fields{FIELD(r, ApplicationproblemJSON404)};
       },
       ""},
      {"channel test dispatched", 202, "application/json",
       R"({"correlationId":"c","dispatchedAt":"2026-03-02T10:00:00Z","status":"dispatched"})",
       [&]() -> base::Result<Fields> {
         // The success status here is 202, so the result is looked for in JSON202. The two problem
         // fields are listed to show that they stay empty on success.
         auto r = client_.TestNotificationChannelWithResponse(ctx_, "p1", "nc-1");
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON202), FIELD(r, ApplicationproblemJSON404), FIELD(r, ApplicationproblemJSON429)};
       },
       "JSON202"},
      {"channel test throttled", 429, "application/problem+json", problem,
       [&]() -> base::Result<Fields> {
         // The same call as above, throttled. A 429 is returned to the caller as a typed problem
         // in an answer, not as a failed call, so r still holds a value.
         auto r = client_.TestNotificationChannelWithResponse(ctx_, "p1", "nc-1");
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON202), FIELD(r, ApplicationproblemJSON404), FIELD(r, ApplicationproblemJSON429)};
       },
       "ApplicationproblemJSON429"},
      {"channel deleted", 204, "", "",
       [&]() -> base::Result<Fields> {
         // A 204 has neither content type nor body. The call must accept that without trying to
         // decode the empty text, which is not valid JSON.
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
         // Paired with the row above: the listed field is the same, and the switch from a bare 204
         // to a 404 problem is what fills it.
         auto r = client_.DeleteLogGroupWithResponse(ctx_, "p1", "lg-1");
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, ApplicationproblemJSON404)};
       },
       "ApplicationproblemJSON404"},
      {"log group without a JSON type", 200, "text/plain", R"({"id":"lg-1"})",
       [&]() -> base::Result<Fields> {
         // The body would parse as JSON and the status is the successful one, but the type is
         // text/plain. JSON200 stays empty, so the content type decides and the body is not
         // sniffed.
         auto r = client_.GetLogGroupWithResponse(ctx_, "p1", "lg-1");
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON200), FIELD(r, ApplicationproblemJSON404)};
       },
       ""},
      {"events accepted", 202, "application/json", R"({"accepted":3})",
       [&]() -> base::Result<Fields> {
         auto r = client_.PutLogEventsWithResponse(ctx_, "p1", "lg-1", "s", {});
         if (!r) return std::unexpected(r.error());
         // Every field of this list but JSON202 belongs to an error status. An accepted batch must
         // leave all four of them empty.
         return Fields{FIELD(r, JSON202), FIELD(r, ApplicationproblemJSON400), FIELD(r, ApplicationproblemJSON404),
                       FIELD(r, ApplicationproblemJSON409), FIELD(r, ApplicationproblemJSON503)};
       },
       "JSON202"},
      {"events into the guest-log group", 409, "application/problem+json", problem,
       [&]() -> base::Result<Fields> {
         // The same call answered 409. The body's "code" is the plain X used in other rows, so the
         // status alone tells the caller about the conflict.
         auto r = client_.PutLogEventsWithResponse(ctx_, "p1", "lg-1", "s", {});
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON202), FIELD(r, ApplicationproblemJSON409), FIELD(r, ApplicationproblemJSON503)};
       },
       "ApplicationproblemJSON409"},
      {"group events while the store is away", 503, "application/problem+json", problem,
       [&]() -> base::Result<Fields> {
         // The null last argument stands for no optional query parameters. The row is about the
         // 503 problem, which must not spill into the 400 or 404 fields listed beside it.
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
         // With 201, 400, 404 and 429 all watched, a decoder that filled the first problem field
         // it came to would be caught here.
         return Fields{FIELD(r, JSON201), FIELD(r, ApplicationproblemJSON400), FIELD(r, ApplicationproblemJSON404),
                       FIELD(r, ApplicationproblemJSON429)};
       },
       "ApplicationproblemJSON429"},
      {"subscription filter made, problem type", 201, "application/problem+json",
       R"({"id":"sf-1","name":"f","state":"active"})",
       [&]() -> base::Result<Fields> {
         // A success sent with the problem type still fills JSON201. The type is thus matched as
         // some kind of JSON, and problem+json is not reserved for the error fields; the status
         // picks the field.
         auto r = client_.CreateSubscriptionFilterWithResponse(ctx_, "p1", "lg-1", {});
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON201), FIELD(r, ApplicationproblemJSON429)};
       },
       "JSON201"},
      {"subscription filter deleted", 204, "", "",
       [&]() -> base::Result<Fields> {
         auto r = client_.DeleteSubscriptionFilterWithResponse(ctx_, "p1", "lg-1", "sf-1");
         if (!r) return std::unexpected(r.error());
         // As with the deleted alarm, an empty 404 field alone would not show that a 204 arrived,
         // so status and body are both compared. The body must be empty, not some placeholder
         // text.
         if (!r->Body.empty() || r->StatusCode() != 204) return base::Fail("status or body");
         return Fields{FIELD(r, ApplicationproblemJSON404)};
       },
       ""},
      {"metric filter missing, plain text", 404, "text/plain", "no",
       [&]() -> base::Result<Fields> {
         // The status has a problem field, but the text type keeps it empty. Callers must
         // therefore check the status too: an empty problem field does not mean that the delete
         // worked.
         auto r = client_.DeleteMetricFilterWithResponse(ctx_, "p1", "lg-1", "mf-1");
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, ApplicationproblemJSON404)};
       },
       ""},
      {"metric data over quota", 429, "application/problem+json", problem,
       [&]() -> base::Result<Fields> {
         // The quota answer must reach the 429 field alone, although four other statuses are
         // listed for this call.
         auto r = client_.PutMetricDataWithResponse(ctx_, "p1", {});
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON202), FIELD(r, ApplicationproblemJSON400), FIELD(r, ApplicationproblemJSON403),
                       FIELD(r, ApplicationproblemJSON429), FIELD(r, ApplicationproblemJSON503)};
       },
       "ApplicationproblemJSON429"},
      {"metric data forbidden", 403, "application/problem+json", problem,
       [&]() -> base::Result<Fields> {
         // The same call once more with 403, and so another expected field for an identical
         // problem body.
         auto r = client_.PutMetricDataWithResponse(ctx_, "p1", {});
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON202), FIELD(r, ApplicationproblemJSON403)};
       },
       "ApplicationproblemJSON403"},
      {"metric names answered 404", 404, "application/problem+json", problem,
       [&]() -> base::Result<Fields> {
         // A 404 problem fits neither of the two fields listed. It must not fall into the 503
         // field merely because that one also holds a problem.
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
         // Even with a well-formed problem and a JSON type, the 503 leaves JSON200 empty. A caller
         // learns of the failure from the status, not from an error returned by the call.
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
         // Success is a bare 204, so both problem fields stay empty; the next row sends the same
         // call a 404 and expects its field to be filled.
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
         // The bundle arrives with 200 where the field is for 202. The match is on the exact
         // status, not on any success, so JSON202 stays empty although the body is a proper
         // bundle.
         auto r = client_.CreateObservabilityLogBundleWithResponse(ctx_, {});
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON202), FIELD(r, ApplicationproblemJSON400), FIELD(r, ApplicationproblemJSON503)};
       },
       ""},
      {"bundle made", 202, "application/json", bundle,
       [&]() -> base::Result<Fields> {
         // Everything is as in the row above except the status: 202 instead of 200 now fills
         // JSON202.
         auto r = client_.CreateObservabilityLogBundleWithResponse(ctx_, {});
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON202), FIELD(r, ApplicationproblemJSON400), FIELD(r, ApplicationproblemJSON503)};
       },
       "JSON202"},
      {"bundle downloaded", 200, "application/json", R"({"not":"decoded"})",
       [&]() -> base::Result<Fields> {
         auto r = client_.DownloadObservabilityLogBundleWithResponse(ctx_, "b-1");
         if (!r) return std::unexpected(r.error());
         // The downloaded bytes are handed over as they came. Comparing Body with the sent text
         // shows this even for a JSON type, where decoding might have been expected.
         if (r->Body != R"({"not":"decoded"})") return base::Fail("body");
         return Fields{FIELD(r, ApplicationproblemJSON404), FIELD(r, ApplicationproblemJSON409),
                       FIELD(r, ApplicationproblemJSON503)};
       },
       ""},
      {"bundle not ready", 409, "application/json", problem,
       [&]() -> base::Result<Fields> {
         // A problem sent as plain application/json still fills the 409 problem field. This is the
         // reverse of the subscription filter row, where the problem type filled a success field.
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
         // A body on a successful delete is tolerated: the call succeeds and neither problem field
         // takes the bundle.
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
         // A 200 whose body would parse but whose type is text leaves JSON200 empty, so callers
         // must test the field before reading it, even on success.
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
         // The body {} must fill JSON202 while leaving its members absent, not set to empty
         // strings. The first test guards the member access: if JSON202 itself were missing, the
         // row would go on to report that through its fields.
         if (r->JSON202 && (r->JSON202->ProjectId || r->JSON202->Status)) return base::Fail("members set");
         return Fields{FIELD(r, JSON202), FIELD(r, ApplicationproblemJSON400)};
       },
       "JSON202"},
      {"tenant limits answered 200", 200, "application/json", R"({"status":"ok"})",
       [&]() -> base::Result<Fields> {
         // The same exact-status rule as for the bundle: a 200 leaves JSON202 empty, even though
         // the body has a "status" member that would fit.
         auto r = client_.SetObservabilityTenantLimitsWithResponse(ctx_, "p1", {});
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON202), FIELD(r, ApplicationproblemJSON400)};
       },
       ""},
  });
#undef FIELD
}

}  // namespace
}  // namespace gen
