// What the upgrade, release, substrate, vulnerability feed, inventory, audit
// and advisor operations (api/openapi/upgrade.yaml) make of the fake
// platform's answers over loopback HTTP: which typed field each declared
// status fills, and a declared body that does not decode.
#include <functional>
#include <map>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "api/gen/upgrade.gen.h"
#include "api/gen/client.gen.h"
#include "api/tests/area_fixtures.h"
#include "api/tests/upgrade_fixture.h"
#include "tests/fakeapi/fake_platform.h"

namespace gen {
namespace {

// --- Which typed field each declared status fills --------------------------------

using areatest::UpgradeApi;
using areatest::kProblem;

// A typed field is filled when both the status and the content type are the declared ones;
// otherwise it stays empty and the call itself still succeeds. StartUpgrade with 202 and JSON
// gives JSON202 with Id "u1", while AcknowledgeUpgrade with the same 202 and the same body leaves
// JSON200 empty. A 200 sent as text/plain is not parsed at all: "{not json" stays readable in Body
// and causes no error.
TEST_F(UpgradeApi, EachDeclaredStatusFillsItsOwnField) {
  // One valid body serves both the case that fills a field and the undeclared ones. When a field
  // stays empty, the status is the reason and not the body.
  const char* upgrade = R"({"id":"u1","state":"staged"})";
  // The 200 and the 202 of PruneUpgradeReleases share this body, so nothing but the status can
  // decide which of the two fields is filled.
  const char* prune = R"({"bytes":5,"dryRun":true,"keep":[],"message":"m","nodes":[]})";
  // This goes out once as application/json and once as text/plain, both with 422. The first fills
  // JSON422 and the second does not, which isolates the effect of the content type.
  const char* verify = R"({"eventCount":3,"verified":false})";
  struct Case {
    const char* what;
    int status;
    // Problem bodies travel as application/problem+json and fill the ApplicationproblemJSON
    // fields, the other typed bodies as application/json. The SyncVulnFeed row without a content
    // type shows that a well formed JSON body is not guessed from its text: JSON202 stays empty.
    const char* content_type;
    const char* body;
    // The lambdas capture the fixture by reference and make the call when the loop runs them,
    // after the answer for their row is in place. They reduce the typed response to a short text,
    // so fields of different types can share one table.
    std::function<std::string()> filled;
    // Where a row reads a value, such as "u1" or "cmd-1", the body was decoded into the right
    // member and the field was not merely set.
    const char* want;
  } cases[] = {
      {"StartUpgrade 202", 202, "application/json", upgrade,
       [&] { auto r = client_.StartUpgradeWithResponse(ctx_, {}); return r->JSON202 ? r->JSON202->Id : std::string(); }, "u1"},
      {"StartUpgrade 422", 422, "application/problem+json", kProblem,
       [&] { auto r = client_.StartUpgradeWithResponse(ctx_, {}); return std::string(r->ApplicationproblemJSON422 ? "422" : ""); }, "422"},
      {"AcknowledgeUpgrade 202 undeclared", 202, "application/json", upgrade,
       [&] { auto r = client_.AcknowledgeUpgradeWithResponse(ctx_, "u1"); return std::string(r->JSON200 ? "JSON200" : ""); }, ""},
      {"ApplyUpgrade 200 undeclared", 200, "application/json", upgrade,
       [&] { auto r = client_.ApplyUpgradeWithResponse(ctx_, "u1"); return std::string(r->JSON202 ? "JSON202" : ""); }, ""},
      {"GetUpgrade 409 undeclared", 409, "application/problem+json", kProblem,
       [&] { auto r = client_.GetUpgradeWithResponse(ctx_, "u1"); return std::string(r->JSON200 || r->ApplicationproblemJSON404 ? "typed" : ""); },
       ""},
      {"GetUpgrade invalid JSON as text", 200, "text/plain", "{not json",
       [&] { auto r = client_.GetUpgradeWithResponse(ctx_, "u1"); return std::string(r->JSON200 ? "JSON200" : "") + r->Body; },
       "{not json"},
      {"AddUpgradeMedia 411", 411, "application/problem+json", kProblem,
       [&] { auto r = client_.AddUpgradeMediaWithResponse(ctx_, {}); return std::string(r->ApplicationproblemJSON411 ? "411" : ""); }, "411"},
      {"AddUpgradeMedia 413", 413, "application/problem+json", kProblem,
       [&] { auto r = client_.AddUpgradeMediaWithResponse(ctx_, {}); return std::string(r->ApplicationproblemJSON413 ? "413" : ""); }, "413"},
      {"AddUpgradeMedia 415", 415, "application/problem+json", kProblem,
       [&] { auto r = client_.AddUpgradeMediaWithResponse(ctx_, {}); return std::string(r->ApplicationproblemJSON415 ? "415" : ""); }, "415"},
      {"AddUpgradeMedia 507", 507, "application/problem+json", kProblem,
       [&] { auto r = client_.AddUpgradeMediaWithResponse(ctx_, {}); return std::string(r->ApplicationproblemJSON507 ? "507" : ""); }, "507"},
      {"DeleteUpgradeMedium 404", 404, "application/problem+json", kProblem,
       [&] { auto r = client_.DeleteUpgradeMediumWithResponse(ctx_, "m1"); return std::string(r->ApplicationproblemJSON404 ? "404" : ""); }, "404"},
      {"DeleteReleaseToken 404 undeclared", 404, "application/problem+json", kProblem,
       [&] { auto r = client_.DeleteReleaseTokenWithResponse(ctx_); return std::to_string(r->StatusCode()) + (r->ApplicationproblemJSON403 ? "typed" : ""); },
       "404"},
      {"PruneUpgradeReleases 200", 200, "application/json", prune,
       [&] {
         auto r = client_.PruneUpgradeReleasesWithResponse(ctx_, {});
         // Both fields go into the text, so a 200 that also filled JSON202 would give "JSON200
         // JSON202" and fail. The trailing space belongs to the expected value.
         return std::string(r->JSON200 ? "JSON200 " : "") + (r->JSON202 ? "JSON202" : "");
       },
       "JSON200 "},
      {"PruneUpgradeReleases 202", 202, "application/json", prune,
       [&] {
         auto r = client_.PruneUpgradeReleasesWithResponse(ctx_, {});
         // The counterpart of the row above: same call and same body, but the 202 must leave
         // JSON200 empty, giving "JSON202" without a leading part.
         return std::string(r->JSON200 ? "JSON200 " : "") + (r->JSON202 ? "JSON202" : "");
       },
       "JSON202"},
      {"UpdateSubstrateServiceResources 202", 202, "application/json", R"({"serviceName":"api"})",
       [&] { auto r = client_.UpdateSubstrateServiceResourcesWithResponse(ctx_, "api", {}); return r->JSON202 ? r->JSON202->ServiceName : std::string(); },
       "api"},
      {"UpdateSubstrateServiceResources 200 undeclared", 200, "application/json", R"({"serviceName":"api"})",
       [&] { auto r = client_.UpdateSubstrateServiceResourcesWithResponse(ctx_, "api", {}); return std::string(r->JSON202 ? "JSON202" : ""); },
       ""},
      {"ListSubstrateServices 503 undeclared", 503, "application/problem+json", kProblem,
       [&] { auto r = client_.ListSubstrateServicesWithResponse(ctx_); return std::string(r->JSON200 || r->ApplicationproblemJSON403 ? "typed" : ""); },
       ""},
      {"GetSubstrateReadiness 503", 503, "application/problem+json", kProblem,
       [&] { auto r = client_.GetSubstrateReadinessWithResponse(ctx_); return std::string(r->ApplicationproblemJSON503 ? "503" : ""); }, "503"},
      {"ListSubstrateTools 401", 401, "application/problem+json", kProblem,
       [&] { auto r = client_.ListSubstrateToolsWithResponse(ctx_); return std::string(r->ApplicationproblemJSON401 ? "401" : ""); }, "401"},
      {"GetSubstrateServiceLogs 200", 200, "application/json", R"({"items":[{"message":"m","timestamp":"2025-01-01T00:00:00Z"}]})",
       [&] { auto r = client_.GetSubstrateServiceLogsWithResponse(ctx_, "api", nullptr); return r->JSON200 ? r->JSON200->Items.at(0).Message : std::string(); },
       "m"},
      {"SyncVulnFeed 202", 202, "application/json", R"({"requested":true})",
       [&] { auto r = client_.SyncVulnFeedWithResponse(ctx_, "osv"); return std::string(r->JSON202 && r->JSON202->Requested ? "requested" : ""); },
       "requested"},
      {"SyncVulnFeed 202 no content type", 202, "", R"({"requested":true})",
       [&] { auto r = client_.SyncVulnFeedWithResponse(ctx_, "osv"); return std::string(r->JSON202 ? "JSON202" : ""); }, ""},
      {"UploadVulnFeedBundle 413", 413, "application/problem+json", kProblem,
       [&] {
         // The single byte is not a gzip archive and need not be one. The answer is fixed before
         // the call, so the upload here just triggers the 413.
         auto r = client_.UploadVulnFeedBundleWithBodyWithResponse(ctx_, "osv", "application/gzip", base::http::BytesBody("x"));
         return std::string(r->ApplicationproblemJSON413 ? "413" : "");
       },
       "413"},
      {"UploadVulnFeedBundle 409", 409, "application/problem+json", kProblem,
       [&] {
         auto r = client_.UploadVulnFeedBundleWithBodyWithResponse(ctx_, "osv", "application/gzip", base::http::BytesBody("x"));
         // The upload has several declared problem statuses, each with a field of its own. This
         // row differs from the 413 one in nothing but the status, so it shows that 409 does not
         // land in the wrong field.
         return std::string(r->ApplicationproblemJSON409 ? "409" : "");
       },
       "409"},
      {"RescanInstanceInventory 202", 202, "application/json", R"({"id":"cmd-1","kind":"reinventory"})",
       [&] { auto r = client_.RescanInstanceInventoryWithResponse(ctx_, "p", "i1"); return r->JSON202 ? r->JSON202->Id : std::string(); },
       "cmd-1"},
      {"RescanInstanceInventory 200 undeclared", 200, "application/json", R"({"id":"cmd-1"})",
       [&] { auto r = client_.RescanInstanceInventoryWithResponse(ctx_, "p", "i1"); return std::string(r->JSON202 ? "JSON202" : ""); }, ""},
      {"ListInventoryInstances 404 undeclared", 404, "application/problem+json", kProblem,
       [&] { auto r = client_.ListInventoryInstancesWithResponse(ctx_, "p"); return std::string(r->JSON200 || r->ApplicationproblemJSON403 ? "typed" : ""); },
       ""},
      {"VerifyAuditIntegrity 200", 200, "application/json", R"({"eventCount":3,"verified":true})",
       [&] {
         auto r = client_.VerifyAuditIntegrityWithResponse(ctx_, nullptr);
         // Verified is read only behind the check of JSON200, as the field may be empty. Requiring
         // it to be true also shows that the body was decoded, since a default false would give no
         // "JSON200 ".
         return std::string(r->JSON200 && r->JSON200->Verified ? "JSON200 " : "") + (r->JSON422 ? "JSON422" : "");
       },
       "JSON200 "},
      {"VerifyAuditIntegrity 422", 422, "application/json", verify,
       [&] {
         auto r = client_.VerifyAuditIntegrityWithResponse(ctx_, nullptr);
         // This operation answers 422 with its ordinary JSON result rather than a problem
         // document, so the event count is still available to the caller. The count is read only
         // when JSON422 is filled, and with eventCount 3 the text becomes "JSON422 3".
         return std::string(r->JSON200 ? "JSON200 " : "") + (r->JSON422 ? "JSON422 " + std::to_string(r->JSON422->EventCount) : "");
       },
       "JSON422 3"},
      {"VerifyAuditIntegrity 422 text", 422, "text/plain", verify,
       [&] { auto r = client_.VerifyAuditIntegrityWithResponse(ctx_, nullptr); return std::string(r->JSON422 ? "JSON422" : ""); }, ""},
      {"ListAuditEvents 403 undeclared", 403, "application/problem+json", kProblem,
       [&] { auto r = client_.ListAuditEventsWithResponse(ctx_, nullptr); return std::to_string(r->StatusCode()) + (r->JSON200 ? "typed" : ""); },
       "403"},
      {"ListAdvisorFindings 400", 400, "application/problem+json", kProblem,
       [&] { auto r = client_.ListAdvisorFindingsWithResponse(ctx_, "p", nullptr); return std::string(r->ApplicationproblemJSON400 ? "400" : ""); },
       "400"},
      {"ListAdvisorChecks 200", 200, "application/json", R"({"items":[{"id":"c1","severity":"high"}]})",
       [&] { auto r = client_.ListAdvisorChecksWithResponse(ctx_); return r->JSON200 ? r->JSON200->Items.at(0).Id : std::string(); }, "c1"},
  };
  for (const auto& c : cases) {
    // The answer has to be set before the call in the next line, and it differs from row to row.
    // Swapping the two lines would test each call against the answer of another row.
    Answer(c.status, c.content_type, c.body);
    // An expectation keeps the loop going, so one run shows all the statuses that fill the wrong
    // field.
    EXPECT_EQ(c.filled(), c.want) << c.what;
  }
}

// This is the other half of the rule above. Once status and content type match a declared answer,
// the body must decode, or the whole call fails instead of returning a response with an empty
// field. GetUpgrade with "{not json" passes as text/plain in the test above and fails here as
// application/json.
TEST_F(UpgradeApi, ADeclaredBodyThatDoesNotDecodeFailsTheCall) {
  struct Case {
    const char* what;
    int status;
    // Apart from the broken JSON and the empty body, these are well formed documents with one
    // value of the wrong type, such as 1.5 for the integer sizeBytes or "today" for a date-time.
    // Some sit inside a list, which shows that a fault in a nested element also fails the call.
    const char* body;
    // The operations return different response types, so the lambdas keep just whether the result
    // holds a response.
    std::function<bool()> call;
  } cases[] = {
      {"invalid JSON", 200, "{not json", [&] { return bool(client_.GetUpgradeWithResponse(ctx_, "u1")); }},
      {"createdAt not RFC 3339", 200, R"({"createdAt":"today"})", [&] { return bool(client_.GetUpgradeMediumWithResponse(ctx_, "m1")); }},
      {"sizeBytes not an integer", 201, R"({"sizeBytes":1.5})", [&] { return bool(client_.AddUpgradeMediaWithResponse(ctx_, {})); }},
      {"empty 202 body", 202, "", [&] { return bool(client_.SyncVulnFeedWithResponse(ctx_, "osv")); }},
      {"summary knownExploited boolean", 200, R"({"items":[{"knownExploited":true}]})",
       [&] { return bool(client_.InventoryFindingsSummaryWithResponse(ctx_)); }},
      {"cvssBase not a number", 200, R"({"cvssBase":"high"})", [&] { return bool(client_.GetInventoryFindingWithResponse(ctx_, "p", "f")); }},
      {"pid not an integer", 200, R"({"listeningPorts":[{"pid":"x"}]})",
       [&] { return bool(client_.GetInventoryInstanceWithResponse(ctx_, "p", "i")); }},
  };
  for (const auto& c : cases) {
    // The content type is constant because it must match for decoding to be tried at all. The
    // status has to be the declared one for the same reason, hence 201 for AddUpgradeMedia and 202
    // for SyncVulnFeed.
    Answer(c.status, "application/json", c.body);
    // What is compared is that the call fails; the kind and the text of the error are left open.
    EXPECT_FALSE(c.call()) << c.what;
  }
}

}  // namespace
}  // namespace gen
