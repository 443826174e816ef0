// The upgrade, release, substrate, vulnerability feed, inventory, audit and
// advisor requests (api/openapi/upgrade.yaml) as they reach the fake
// platform over loopback HTTP: query keys with their order and escaping
// (date-times, exploded lists, keys with an underscore, the required range of
// VerifyAuditIntegrity), the raw upload of a feed bundle, the operations sent
// without a body, and JSON bodies.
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

// --- Over the wire -------------------------------------------------------------

using areatest::UpgradeApi;

// The result is dereferenced without a check, so the text must be a valid date-time. The offset is
// kept rather than converted to UTC, which the expected queries below depend on.
Time ParsedTime(const char* text) { return *ParseTime(text); }

// The query follows the declared order of the keys, not the order in which the fields are
// assigned, and leaves out fields that were not set. Several records are therefore filled out of
// order on purpose. A null record and a record with nothing set both give an empty query, except
// for VerifyAuditIntegrity, whose range is sent as soon as there is a record.
TEST_F(UpgradeApi, QueryKeysInDeclarationOrderOnlyWhenSet) {
  ListUpgradesParams upgrades_unset;
  ListUpgradesParams upgrades_zero;
  // Zero is a set value and not the same as unset: this sends limit=0, while the record above
  // sends nothing.
  upgrades_zero.Limit = 0;
  GetUpgradePlanParams plan_all;
  // This is assigned first but comes last in the query: release, source, mode, allowDisruption.
  plan_all.AllowDisruption = true;
  plan_all.Mode = GetUpgradePlanParamsMode::kNow;
  plan_all.Source = "media:m 1";
  plan_all.Release = "2025.3";
  GetUpgradePlanParams plan_two;
  // A false that was set is sent as allowDisruption=false, so the test for sending is whether the
  // field is set and not whether it is true.
  plan_two.AllowDisruption = false;
  plan_two.Mode = GetUpgradePlanParamsMode::kStageOnly;
  GetUpgradePlanParams plan_odd_mode;
  // The mode takes any text, and the client sends it without checking it against the named
  // constants. The query carries mode=right+now.
  plan_odd_mode.Mode = "right now";
  GetSubstrateServiceLogsParams logs_unset;
  GetSubstrateServiceLogsParams logs_limit;
  logs_limit.Limit = 0;
  GetSubstrateServiceLogsParams logs_order;
  logs_order.Until = ParsedTime("2025-03-01T08:15:00Z");
  // The ampersand must become %26, or it would start a new key. The value travels as node+a%26b,
  // ahead of until although it is assigned after it.
  logs_order.Node = "node a&b";
  GetSubstrateServiceLogsParams logs_times;
  // Trailing zeros of the fraction are dropped when the time is written, so .500 goes out as .5.
  logs_times.Since = ParsedTime("2025-03-01T08:15:00.500Z");
  // The offset stays +01:00, and its plus sign is escaped as %2B because a bare plus in a query is
  // read as a space.
  logs_times.Until = ParsedTime("2025-03-01T09:15:00+01:00");
  ListAllInventoryFindingsParams all_findings;
  all_findings.Limit = 50;
  all_findings.ProjectId = "p-1";
  // A list is exploded into one key per element, in list order: priority=critical&priority=high.
  // It is not joined with commas.
  all_findings.Priority = List<ListAllInventoryFindingsParamsPriority>{
      ListAllInventoryFindingsParamsPriority::kCritical, ListAllInventoryFindingsParamsPriority::kHigh};
  all_findings.State = ListAllInventoryFindingsParamsState::kOpen;
  ListAllInventoryFindingsParams escaped;
  escaped.KnownExploited = false;
  escaped.OrganizationId = "org 1";
  // Plus, slash and equals sign are all escaped, giving a%2Bb%2Fc%3D. Otherwise the token would
  // come back changed, with a space for the plus.
  escaped.PageToken = "a+b/c=";
  escaped.Sort = ListAllInventoryFindingsParamsSort::kPriority;
  ListAllInventoryFindingsParams findings_unset;
  ListAllInventoryFindingsParams priority_empty;
  priority_empty.State = ListAllInventoryFindingsParamsState::kOpen;
  // A list that is set but empty is distinct from an unset one. It sends priority= with no value,
  // between state and limit, whereas an unset list leaves the key out.
  priority_empty.Priority = List<ListAllInventoryFindingsParamsPriority>::Empty();
  priority_empty.Limit = 5;
  ListInventoryFindingsParams project_findings;
  project_findings.KnownExploited = true;
  // The listing per project has enumeration types of its own, so values of the listing above
  // cannot be reused here. A list with one element looks like a plain key.
  project_findings.Priority = List<ListInventoryFindingsParamsPriority>{ListInventoryFindingsParamsPriority::kLow};
  project_findings.State = ListInventoryFindingsParamsState::kSuppressed;
  ListAuditEventsParams audit_unset;
  ListAuditEventsParams audit_order;
  audit_order.Order = ListAuditEventsParamsOrder::kDesc;
  audit_order.Limit = 50;
  ListAuditEventsParams audit_all;
  // All thirteen filters are set here, so the expected query fixes the complete key order of the
  // operation. A new filter belongs in this record too.
  audit_all.OrganizationId = "o";
  audit_all.ProjectId = "p";
  audit_all.PrincipalId = "u";
  audit_all.Action = "compute:RunInstances";
  audit_all.ResourceArn = "vrn:a/b";
  audit_all.Outcome = ListAuditEventsParamsOutcome::kDenied;
  audit_all.Name = "a b";
  audit_all.ErrorCode = "E&1";
  audit_all.From = ParsedTime("2025-03-01T08:15:00Z");
  audit_all.To = ParsedTime("2025-03-01T10:15:00.250+02:00");
  audit_all.Limit = 1;
  audit_all.PageToken = "t";
  audit_all.Order = ListAuditEventsParamsOrder::kAsc;
  // From and To are required and have no unset state. A record left as constructed sends the zero
  // time for both, from=0001-01-01T00:00:00Z in escaped form, so a caller who forgets the range
  // still sends one.
  VerifyAuditIntegrityParams verify_zero;
  VerifyAuditIntegrityParams verify_range;
  verify_range.From = ParsedTime("2025-03-01T08:15:00Z");
  verify_range.To = ParsedTime("2025-03-01T10:15:00.250+02:00");
  ListAdvisorFindingsParams advisor_two;
  advisor_two.Severity = ListAdvisorFindingsParamsSeverity::kHigh;
  advisor_two.State = ListAdvisorFindingsParamsState::kOpen;
  ListAdvisorFindingsParams advisor_snake;
  // The advisor operation spells these keys page_token and resource_type, while the audit listing
  // uses pageToken. The spelling belongs to the operation and cannot be derived from the member
  // name.
  advisor_snake.PageToken = "n";
  advisor_snake.ResourceType = "vpc";
  advisor_snake.Limit = 5;
  advisor_snake.Service = "network";

  struct Case {
    const char* what;
    // These are the plain calls that return the raw response, so no decoding takes part and the
    // outcome depends on the request alone.
    std::function<base::Result<base::http::Response>()> call;
    const char* path;
    // The query is compared as it was sent, still escaped and without the question mark. Comparing
    // decoded values would hide differences in order and in escaping.
    const char* query;
  } cases[] = {
      {"upgrades without a record", [&] { return client_.ListUpgrades(ctx_, nullptr); }, "/v1/admin/upgrades", ""},
      {"upgrades nothing set", [&] { return client_.ListUpgrades(ctx_, &upgrades_unset); }, "/v1/admin/upgrades", ""},
      {"upgrades limit=0", [&] { return client_.ListUpgrades(ctx_, &upgrades_zero); }, "/v1/admin/upgrades", "limit=0"},
      {"plan all four", [&] { return client_.GetUpgradePlan(ctx_, &plan_all); }, "/v1/admin/upgrades/plan",
       "release=2025.3&source=media%3Am+1&mode=now&allowDisruption=true"},
      {"plan mode and false", [&] { return client_.GetUpgradePlan(ctx_, &plan_two); }, "/v1/admin/upgrades/plan",
       "mode=stage-only&allowDisruption=false"},
      {"plan odd mode sent", [&] { return client_.GetUpgradePlan(ctx_, &plan_odd_mode); }, "/v1/admin/upgrades/plan",
       "mode=right+now"},
      {"logs without a record", [&] { return client_.GetSubstrateServiceLogs(ctx_, "api", nullptr); },
       "/v1/admin/substrate/services/api/logs", ""},
      {"logs nothing set", [&] { return client_.GetSubstrateServiceLogs(ctx_, "api", &logs_unset); },
       "/v1/admin/substrate/services/api/logs", ""},
      {"logs limit=0", [&] { return client_.GetSubstrateServiceLogs(ctx_, "api", &logs_limit); },
       "/v1/admin/substrate/services/api/logs", "limit=0"},
      {"logs node before until", [&] { return client_.GetSubstrateServiceLogs(ctx_, "api", &logs_order); },
       "/v1/admin/substrate/services/api/logs", "node=node+a%26b&until=2025-03-01T08%3A15%3A00Z"},
      {"logs fraction and offset", [&] { return client_.GetSubstrateServiceLogs(ctx_, "api", &logs_times); },
       "/v1/admin/substrate/services/api/logs", "since=2025-03-01T08%3A15%3A00.5Z&until=2025-03-01T09%3A15%3A00%2B01%3A00"},
      {"all findings exploded priority", [&] { return client_.ListAllInventoryFindings(ctx_, &all_findings); },
       "/v1/inventory/findings", "state=open&priority=critical&priority=high&projectId=p-1&limit=50"},
      {"all findings escaped", [&] { return client_.ListAllInventoryFindings(ctx_, &escaped); }, "/v1/inventory/findings",
       "knownExploited=false&sort=priority&organizationId=org+1&pageToken=a%2Bb%2Fc%3D"},
      {"all findings nothing set", [&] { return client_.ListAllInventoryFindings(ctx_, &findings_unset); },
       "/v1/inventory/findings", ""},
      {"all findings without a record", [&] { return client_.ListAllInventoryFindings(ctx_, nullptr); },
       "/v1/inventory/findings", ""},
      {"all findings, priority set but empty", [&] { return client_.ListAllInventoryFindings(ctx_, &priority_empty); },
       "/v1/inventory/findings", "state=open&priority=&limit=5"},
      {"project findings", [&] { return client_.ListInventoryFindings(ctx_, "p1", &project_findings); },
       "/v1/projects/p1/inventory/findings", "state=suppressed&priority=low&knownExploited=true"},
      {"audit without a record", [&] { return client_.ListAuditEvents(ctx_, nullptr); }, "/v1/audit", ""},
      {"audit nothing set", [&] { return client_.ListAuditEvents(ctx_, &audit_unset); }, "/v1/audit", ""},
      {"audit limit before order", [&] { return client_.ListAuditEvents(ctx_, &audit_order); }, "/v1/audit",
       "limit=50&order=desc"},
      {"audit all thirteen", [&] { return client_.ListAuditEvents(ctx_, &audit_all); }, "/v1/audit",
       "organizationId=o&projectId=p&principalId=u&action=compute%3ARunInstances&resourceArn=vrn%3Aa%2Fb&outcome=denied"
       "&name=a+b&errorCode=E%261&from=2025-03-01T08%3A15%3A00Z&to=2025-03-01T10%3A15%3A00.25%2B02%3A00&limit=1"
       "&pageToken=t&order=asc"},
      {"verify without a record", [&] { return client_.VerifyAuditIntegrity(ctx_, nullptr); }, "/v1/audit/integrity/verify", ""},
      {"verify zero times still sent", [&] { return client_.VerifyAuditIntegrity(ctx_, &verify_zero); },
       "/v1/audit/integrity/verify", "from=0001-01-01T00%3A00%3A00Z&to=0001-01-01T00%3A00%3A00Z"},
      {"verify range", [&] { return client_.VerifyAuditIntegrity(ctx_, &verify_range); }, "/v1/audit/integrity/verify",
       "from=2025-03-01T08%3A15%3A00Z&to=2025-03-01T10%3A15%3A00.25%2B02%3A00"},
      {"advisor state before severity", [&] { return client_.ListAdvisorFindings(ctx_, "p1", &advisor_two); },
       "/v1/projects/p1/advisor/findings", "state=open&severity=high"},
      {"advisor underscore keys", [&] { return client_.ListAdvisorFindings(ctx_, "p1", &advisor_snake); },
       "/v1/projects/p1/advisor/findings", "service=network&resource_type=vpc&limit=5&page_token=n"},
  };
  for (const auto& c : cases) {
    auto rsp = c.call();
    // A call that failed may not have reached the platform, and Last() could then describe the
    // request of an earlier row. Ending the test here avoids comparing against that.
    ASSERT_TRUE(rsp) << c.what << ": " << rsp.error().Text();
    auto sent = Last();
    EXPECT_EQ(sent.method, "GET") << c.what;
    EXPECT_EQ(sent.path, c.path) << c.what;
    EXPECT_EQ(sent.query, c.query) << c.what;
  }
}

// --- The raw upload ----------------------------------------------------------

TEST_F(UpgradeApi, FeedBundleUploadSendsTheCallersBytesAndContentType) {
  Answer(200, "application/json", R"({"kind":"osv","status":"ok","bundle":{"files":[{"name":"a","size":3}]}})");
  // The length is given because the fifth byte is zero: built from the literal alone, the string
  // would end after "PK" and two more bytes. With 13 the zero, the 0xff and the text behind them
  // are kept, so the upload is tested with bytes that are neither text nor valid UTF-8.
  const std::string bytes("PK\x03\x04\x00\xff bundle", 13);
  auto rsp = client_.UploadVulnFeedBundleWithBodyWithResponse(ctx_, "osv", "application/zip", base::http::BytesBody(bytes));
  ASSERT_TRUE(rsp) << rsp.error().Text();
  ASSERT_TRUE(rsp->JSON200);
  EXPECT_EQ(rsp->JSON200->Kind, "osv");
  // The 3 comes from the size in the answer's bundle listing and has nothing to do with the 13
  // bytes that were uploaded.
  EXPECT_EQ(rsp->JSON200->Bundle->Files.at(0).Size, 3);
  auto sent = Last();
  EXPECT_EQ(sent.method, "PUT");
  EXPECT_EQ(sent.path, "/v1/admin/inventory/feeds/osv/bundle");
  // The comparison covers the full length including the zero byte, so a body cut short or
  // converted as text would fail.
  EXPECT_EQ(sent.body, bytes);
  EXPECT_EQ(sent.Header("Content-Type"), "application/zip");
  // The length is known before sending, so the body goes out with a Content-Length of 13.
  EXPECT_EQ(sent.Header("Content-Length"), std::to_string(bytes.size()));

  // The content type is passed through as the caller gave it, parameters included, without a check
  // of its form. The body is empty this time, and the header must be sent all the same.
  ASSERT_TRUE(client_.UploadVulnFeedBundleWithBody(ctx_, "osv", "not/checked; x=1", base::http::BytesBody("")));
  EXPECT_EQ(Last().Header("Content-Type"), "not/checked; x=1");
  EXPECT_EQ(Last().body, "");

  // This request is just built and not sent. The slash in the feed name must stay inside its
  // segment as %2F, or "bundle" would move one level down. The base has no trailing slash here,
  // and the path is still joined with exactly one.
  auto built = NewUploadVulnFeedBundleRequestWithBody("http://h", "a/b", "application/octet-stream", base::http::BytesBody("x"));
  ASSERT_TRUE(built);
  EXPECT_EQ(built->url, "http://h/v1/admin/inventory/feeds/a%2Fb/bundle");
}

// Operations without a declared body must not announce one, even when the method is POST. This
// keeps them apart from StartUpgrade below, which sends "{}" with a content type although nothing
// is set.
TEST_F(UpgradeApi, BodylessCallsSendNoBodyAndNoContentType) {
  // One answer is enough for all the rows: the plain calls do not decode it, so it does not matter
  // whether 202 is a declared status of the operation.
  Answer(202, "application/json", "{}");
  struct Case {
    const char* method;
    const char* path;
    std::function<base::Result<base::http::Response>()> call;
  } cases[] = {
      {"POST", "/v1/admin/upgrades/u1/acknowledge", [&] { return client_.AcknowledgeUpgrade(ctx_, "u1"); }},
      {"POST", "/v1/admin/upgrades/u1/apply", [&] { return client_.ApplyUpgrade(ctx_, "u1"); }},
      {"POST", "/v1/admin/upgrades/u1/cancel", [&] { return client_.CancelUpgrade(ctx_, "u1"); }},
      {"POST", "/v1/admin/upgrades/check", [&] { return client_.CheckForUpdates(ctx_); }},
      {"DELETE", "/v1/admin/upgrades/media/m1", [&] { return client_.DeleteUpgradeMedium(ctx_, "m1"); }},
      {"DELETE", "/v1/admin/upgrades/release-token", [&] { return client_.DeleteReleaseToken(ctx_); }},
      {"POST", "/v1/admin/inventory/feeds/osv/sync", [&] { return client_.SyncVulnFeed(ctx_, "osv"); }},
      {"POST", "/v1/projects/p/inventory/instances/i1/rescan", [&] { return client_.RescanInstanceInventory(ctx_, "p", "i1"); }},
  };
  for (const auto& c : cases) {
    auto rsp = c.call();
    // The call has to succeed before Last() is read, so that the request examined is the one this
    // row has sent.
    ASSERT_TRUE(rsp) << c.path << ": " << rsp.error().Text();
    auto sent = Last();
    EXPECT_EQ(sent.method, c.method) << c.path;
    EXPECT_EQ(sent.path, c.path);
    EXPECT_EQ(sent.body, "") << c.path;
    // The empty text stands for a missing header. Together with the empty body it shows that the
    // client added no default content type of its own.
    EXPECT_EQ(sent.Header("Content-Type"), "") << c.path;
  }
}

// --- Request bodies ----------------------------------------------------------

TEST_F(UpgradeApi, JSONBodiesTravelAsJSON) {
  // The answer just has to let the calls succeed. The checks below are about the requests that
  // were sent, not about typed fields.
  Answer(200, "application/json", "{}");
  SetReleaseTokenRequest token;
  token.Token = "rt-secret";
  ASSERT_TRUE(client_.SetReleaseTokenWithResponse(ctx_, token));
  EXPECT_EQ(Last().method, "PUT");
  EXPECT_EQ(Last().body, R"({"token":"rt-secret"})");
  // The typed call takes no content type argument, unlike the bundle upload, and sets
  // application/json itself.
  EXPECT_EQ(Last().Header("Content-Type"), "application/json");
  ASSERT_TRUE(client_.StartUpgradeWithResponse(ctx_, UpgradeRequest{}));
  // Optional fields that are not set are left out, yet the body is still a JSON object and not
  // empty.
  EXPECT_EQ(Last().body, "{}");
  EXPECT_EQ(Last().Header("Content-Type"), "application/json");
  ASSERT_TRUE(client_.UpdateInventoryFindingWithResponse(ctx_, "p", "f1", UpdateInventoryFindingJSONRequestBody{}));
  EXPECT_EQ(Last().method, "PATCH");
  EXPECT_EQ(Last().path, "/v1/projects/p/inventory/findings/f1");
  // In contrast to the upgrade request, state is written even though nothing was assigned to it. A
  // caller who leaves it out thus sends an empty state and does not get the effect of an absent
  // key.
  EXPECT_EQ(Last().body, R"({"state":""})");
}

}  // namespace
}  // namespace gen
