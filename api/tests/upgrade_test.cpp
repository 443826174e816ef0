// What is particular to the upgrade, release, substrate, vulnerability feed,
// inventory, audit and advisor operations (api/openapi/upgrade.yaml): query
// keys with their order and escaping (date-times, exploded lists, keys with
// an underscore, the required range of VerifyAuditIntegrity), the raw upload
// of a feed bundle, the operations sent without a body, required versus
// optional body keys, and which typed field each declared status fills.
// Answers come from the fake platform over loopback HTTP.
#include <functional>
#include <map>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "api/gen/upgrade.gen.h"
#include "api/gen/client.gen.h"
#include "api/gen/operation_index.h"
#include "api/tests/area_fixtures.h"
#include "tests/fakeapi/fake_platform.h"

namespace gen {
namespace {

// --- The operations of the area ----------------------------------------------

const char* const kUpgradeOperations[] = {
    // Upgrade runs.
    "ListUpgrades", "StartUpgrade", "GetUpgradePlan", "GetUpgrade", "AcknowledgeUpgrade", "ApplyUpgrade",
    "CancelUpgrade", "GetUpgradeRollback", "RollbackUpgrade",
    // Releases, upgrade media, mirror and release token.
    "ListAvailableReleases", "CheckForUpdates", "ListUpgradeMedia", "AddUpgradeMedia", "DeleteUpgradeMedium",
    "GetUpgradeMedium", "GetUpgradeMirror", "UpdateUpgradeMirror", "PruneUpgradeReleases", "GetClusterRelease",
    "DeleteReleaseToken", "GetReleaseToken", "SetReleaseToken",
    // Substrate status and service resources.
    "GetSubstrateCompatibility", "GetSubstrateReadiness", "ListSubstrateServiceResources", "ListSubstrateServices",
    "GetSubstrateServiceLogs", "GetSubstrateServiceResources", "UpdateSubstrateServiceResources",
    "ListSubstrateTargets", "ListSubstrateTools",
    // Vulnerability feeds and inventory findings.
    "ListVulnFeeds", "UpdateVulnFeed", "UploadVulnFeedBundle", "SyncVulnFeed", "ListAllInventoryFindings",
    "InventoryFindingsSummary", "ListInventoryFindings", "GetInventoryFinding", "UpdateInventoryFinding",
    // Instance inventory.
    "GetInventoryConnectionMap", "ListInventoryInstances", "GetInventoryInstance", "ListInstanceCommands",
    "RescanInstanceInventory",
    // Audit log and advisor.
    "ListAuditEvents", "VerifyAuditIntegrity", "ListAdvisorChecks", "ListAdvisorFindings",
};

TEST(UpgradeArea, DescribesExactlyItsOperationsWithThePlatformsMethodsAndPaths) {
  auto platform = areatest::PlatformOperations();
  ASSERT_FALSE(platform.empty()) << "operations.tsv not found";
  std::set<std::string> want(std::begin(kUpgradeOperations), std::end(kUpgradeOperations));
  ASSERT_EQ(want.size(), 49u);
  std::set<std::string> got;
  for (const auto& op : DescribedOperations()) {
    if (op.area != "upgrade") continue;
    got.insert(std::string(op.name));
    auto it = platform.find(std::string(op.name));
    ASSERT_NE(it, platform.end()) << op.name;
    EXPECT_EQ(it->second.first, op.method) << op.name;
    EXPECT_EQ(it->second.second, op.path) << op.name;
  }
  EXPECT_EQ(got, want);
}

// --- Over the wire -------------------------------------------------------------

class UpgradeApi : public areatest::AnsweringTest {
 protected:
  UpgradeApi() : AnsweringTest(fakeapi::Reply{204, "", "", {}}) {}
};

Time ParsedTime(const char* text) { return *ParseTime(text); }

TEST_F(UpgradeApi, QueryKeysInDeclarationOrderOnlyWhenSet) {
  ListUpgradesParams upgrades_unset;
  ListUpgradesParams upgrades_zero;
  upgrades_zero.Limit = 0;
  GetUpgradePlanParams plan_all;
  plan_all.AllowDisruption = true;
  plan_all.Mode = GetUpgradePlanParamsMode::kNow;
  plan_all.Source = "media:m 1";
  plan_all.Release = "2025.3";
  GetUpgradePlanParams plan_two;
  plan_two.AllowDisruption = false;
  plan_two.Mode = GetUpgradePlanParamsMode::kStageOnly;
  GetUpgradePlanParams plan_odd_mode;
  plan_odd_mode.Mode = "right now";
  GetSubstrateServiceLogsParams logs_unset;
  GetSubstrateServiceLogsParams logs_limit;
  logs_limit.Limit = 0;
  GetSubstrateServiceLogsParams logs_order;
  logs_order.Until = ParsedTime("2025-03-01T08:15:00Z");
  logs_order.Node = "node a&b";
  GetSubstrateServiceLogsParams logs_times;
  logs_times.Since = ParsedTime("2025-03-01T08:15:00.500Z");
  logs_times.Until = ParsedTime("2025-03-01T09:15:00+01:00");
  ListAllInventoryFindingsParams all_findings;
  all_findings.Limit = 50;
  all_findings.ProjectId = "p-1";
  all_findings.Priority = List<ListAllInventoryFindingsParamsPriority>{
      ListAllInventoryFindingsParamsPriority::kCritical, ListAllInventoryFindingsParamsPriority::kHigh};
  all_findings.State = ListAllInventoryFindingsParamsState::kOpen;
  ListAllInventoryFindingsParams escaped;
  escaped.KnownExploited = false;
  escaped.OrganizationId = "org 1";
  escaped.PageToken = "a+b/c=";
  escaped.Sort = ListAllInventoryFindingsParamsSort::kPriority;
  ListAllInventoryFindingsParams findings_unset;
  ListAllInventoryFindingsParams priority_empty;
  priority_empty.State = ListAllInventoryFindingsParamsState::kOpen;
  priority_empty.Priority = List<ListAllInventoryFindingsParamsPriority>::Empty();
  priority_empty.Limit = 5;
  ListInventoryFindingsParams project_findings;
  project_findings.KnownExploited = true;
  project_findings.Priority = List<ListInventoryFindingsParamsPriority>{ListInventoryFindingsParamsPriority::kLow};
  project_findings.State = ListInventoryFindingsParamsState::kSuppressed;
  ListAuditEventsParams audit_unset;
  ListAuditEventsParams audit_order;
  audit_order.Order = ListAuditEventsParamsOrder::kDesc;
  audit_order.Limit = 50;
  ListAuditEventsParams audit_all;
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
  VerifyAuditIntegrityParams verify_zero;
  VerifyAuditIntegrityParams verify_range;
  verify_range.From = ParsedTime("2025-03-01T08:15:00Z");
  verify_range.To = ParsedTime("2025-03-01T10:15:00.250+02:00");
  ListAdvisorFindingsParams advisor_two;
  advisor_two.Severity = ListAdvisorFindingsParamsSeverity::kHigh;
  advisor_two.State = ListAdvisorFindingsParamsState::kOpen;
  ListAdvisorFindingsParams advisor_snake;
  advisor_snake.PageToken = "n";
  advisor_snake.ResourceType = "vpc";
  advisor_snake.Limit = 5;
  advisor_snake.Service = "network";

  struct Case {
    const char* what;
    std::function<base::Result<base::http::Response>()> call;
    const char* path;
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
  const std::string bytes("PK\x03\x04\x00\xff bundle", 13);
  auto rsp = client_.UploadVulnFeedBundleWithBodyWithResponse(ctx_, "osv", "application/zip", base::http::BytesBody(bytes));
  ASSERT_TRUE(rsp) << rsp.error().Text();
  ASSERT_TRUE(rsp->JSON200);
  EXPECT_EQ(rsp->JSON200->Kind, "osv");
  EXPECT_EQ(rsp->JSON200->Bundle->Files.at(0).Size, 3);
  auto sent = Last();
  EXPECT_EQ(sent.method, "PUT");
  EXPECT_EQ(sent.path, "/v1/admin/inventory/feeds/osv/bundle");
  EXPECT_EQ(sent.body, bytes);
  EXPECT_EQ(sent.Header("Content-Type"), "application/zip");
  EXPECT_EQ(sent.Header("Content-Length"), std::to_string(bytes.size()));

  ASSERT_TRUE(client_.UploadVulnFeedBundleWithBody(ctx_, "osv", "not/checked; x=1", base::http::BytesBody("")));
  EXPECT_EQ(Last().Header("Content-Type"), "not/checked; x=1");
  EXPECT_EQ(Last().body, "");

  auto built = NewUploadVulnFeedBundleRequestWithBody("http://h", "a/b", "application/octet-stream", base::http::BytesBody("x"));
  ASSERT_TRUE(built);
  EXPECT_EQ(built->url, "http://h/v1/admin/inventory/feeds/a%2Fb/bundle");
}

TEST_F(UpgradeApi, BodylessCallsSendNoBodyAndNoContentType) {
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
    ASSERT_TRUE(rsp) << c.path << ": " << rsp.error().Text();
    auto sent = Last();
    EXPECT_EQ(sent.method, c.method) << c.path;
    EXPECT_EQ(sent.path, c.path);
    EXPECT_EQ(sent.body, "") << c.path;
    EXPECT_EQ(sent.Header("Content-Type"), "") << c.path;
  }
}

TEST(UpgradeBuilders, PathValuesStayOneEscapedSegment) {
  struct Case {
    const char* what;
    base::Result<base::http::Request> built;
    const char* url;
  } cases[] = {
      {"upgrade id with a blank", NewGetUpgradeRequest("http://h", "u 1"), "http://h/v1/admin/upgrades/u%201"},
      {"empty upgrade id", NewGetUpgradeRequest("http://h", ""), "http://h/v1/admin/upgrades/"},
      {"medium with a slash", NewGetUpgradeMediumRequest("http://h", "m/1"), "http://h/v1/admin/upgrades/media/m%2F1"},
      {"service with a slash", NewGetSubstrateServiceResourcesRequest("http://h", "a/b"),
       "http://h/v1/admin/substrate/services/a%2Fb/resources"},
      {"feed kind with a slash", NewSyncVulnFeedRequest("http://h", "a/b"), "http://h/v1/admin/inventory/feeds/a%2Fb/sync"},
      {"instance with a slash", NewRescanInstanceInventoryRequest("http://h", "p", "i/1"),
       "http://h/v1/projects/p/inventory/instances/i%2F1/rescan"},
      {"server query dropped", NewListUpgradesRequest("http://h/base/?x=1", nullptr), "http://h/base/v1/admin/upgrades"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(c.built) << c.what << ": " << c.built.error().Text();
    EXPECT_EQ(c.built->url, c.url) << c.what;
  }
}

// --- Request bodies ----------------------------------------------------------

TEST(UpgradeModels, RequiredKeysAlwaysOptionalKeysOnlyWhenSet) {
  UpgradeRollbackRequest restore_false;
  restore_false.Restore = false;
  UpgradePruneRequest dry_false;
  dry_false.DryRun = false;
  UpdateUpgradeMirrorRequest mirror_false;
  mirror_false.Enabled = false;
  VulnFeedPatch patch_enabled;
  patch_enabled.Enabled = false;
  VulnFeedPatch patch_urls;
  patch_urls.UpstreamUrls = List<std::string>::Empty();
  UpdateInventoryFindingJSONRequestBody resolved;
  resolved.State = "resolved";
  UpdateServiceResourcesRequest scope_only;
  scope_only.Scope = UpdateServiceResourcesRequestScope::kNode;
  SubstrateTool tool;
  SubstrateCompatComponent component;

  struct Case {
    const char* what;
    base::Result<std::string> encoded;
    const char* want;
  } cases[] = {
      {"UpgradeRequest", EncodeJSONBody(UpgradeRequest{}), "{}"},
      {"UpgradeRollbackRequest", EncodeJSONBody(UpgradeRollbackRequest{}), "{}"},
      {"UpgradeRollbackRequest restore false", EncodeJSONBody(restore_false), R"({"restore":false})"},
      {"UpgradeMediaAttachRequest", EncodeJSONBody(UpgradeMediaAttachRequest{}), R"({"path":""})"},
      {"UpgradePruneRequest", EncodeJSONBody(UpgradePruneRequest{}), "{}"},
      {"UpgradePruneRequest dryRun false", EncodeJSONBody(dry_false), R"({"dryRun":false})"},
      {"UpdateUpgradeMirrorRequest enabled false", EncodeJSONBody(mirror_false), R"({"enabled":false})"},
      {"SetReleaseTokenRequest", EncodeJSONBody(SetReleaseTokenRequest{}), "{}"},
      {"UpdateServiceResourcesRequest", EncodeJSONBody(UpdateServiceResourcesRequest{}), R"({"scope":""})"},
      {"UpdateServiceResourcesRequest scope", EncodeJSONBody(scope_only), R"({"scope":"node"})"},
      {"VulnFeedPatch", EncodeJSONBody(VulnFeedPatch{}), "{}"},
      {"VulnFeedPatch enabled false", EncodeJSONBody(patch_enabled), R"({"enabled":false})"},
      {"VulnFeedPatch empty urls", EncodeJSONBody(patch_urls), R"({"upstreamUrls":[]})"},
      {"UpdateInventoryFinding body", EncodeJSONBody(UpdateInventoryFindingJSONRequestBody{}), R"({"state":""})"},
      {"UpdateInventoryFinding resolved", EncodeJSONBody(resolved), R"({"state":"resolved"})"},
      {"SubstrateTool urls unset", EncodeJSONBody(tool),
       R"({"access":{"credentialsHint":""},"category":"","id":"","name":"","purpose":"","urls":null})"},
      {"SubstrateCompatComponent detected unset", EncodeJSONBody(component),
       R"({"class":"","detected":null,"id":"","source":"","status":"","supported":{}})"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(c.encoded) << c.what << ": " << c.encoded.error().Text();
    EXPECT_EQ(*c.encoded, c.want) << c.what;
  }
}

TEST_F(UpgradeApi, JSONBodiesTravelAsJSON) {
  Answer(200, "application/json", "{}");
  SetReleaseTokenRequest token;
  token.Token = "rt-secret";
  ASSERT_TRUE(client_.SetReleaseTokenWithResponse(ctx_, token));
  EXPECT_EQ(Last().method, "PUT");
  EXPECT_EQ(Last().body, R"({"token":"rt-secret"})");
  EXPECT_EQ(Last().Header("Content-Type"), "application/json");
  ASSERT_TRUE(client_.StartUpgradeWithResponse(ctx_, UpgradeRequest{}));
  EXPECT_EQ(Last().body, "{}");
  EXPECT_EQ(Last().Header("Content-Type"), "application/json");
  ASSERT_TRUE(client_.UpdateInventoryFindingWithResponse(ctx_, "p", "f1", UpdateInventoryFindingJSONRequestBody{}));
  EXPECT_EQ(Last().method, "PATCH");
  EXPECT_EQ(Last().path, "/v1/projects/p/inventory/findings/f1");
  EXPECT_EQ(Last().body, R"({"state":""})");
}

// --- Which typed field each declared status fills --------------------------------

using areatest::kProblem;

TEST_F(UpgradeApi, EachDeclaredStatusFillsItsOwnField) {
  const char* upgrade = R"({"id":"u1","state":"staged"})";
  const char* prune = R"({"bytes":5,"dryRun":true,"keep":[],"message":"m","nodes":[]})";
  const char* verify = R"({"eventCount":3,"verified":false})";
  struct Case {
    const char* what;
    int status;
    const char* content_type;
    const char* body;
    std::function<std::string()> filled;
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
         return std::string(r->JSON200 ? "JSON200 " : "") + (r->JSON202 ? "JSON202" : "");
       },
       "JSON200 "},
      {"PruneUpgradeReleases 202", 202, "application/json", prune,
       [&] {
         auto r = client_.PruneUpgradeReleasesWithResponse(ctx_, {});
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
         auto r = client_.UploadVulnFeedBundleWithBodyWithResponse(ctx_, "osv", "application/gzip", base::http::BytesBody("x"));
         return std::string(r->ApplicationproblemJSON413 ? "413" : "");
       },
       "413"},
      {"UploadVulnFeedBundle 409", 409, "application/problem+json", kProblem,
       [&] {
         auto r = client_.UploadVulnFeedBundleWithBodyWithResponse(ctx_, "osv", "application/gzip", base::http::BytesBody("x"));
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
         return std::string(r->JSON200 && r->JSON200->Verified ? "JSON200 " : "") + (r->JSON422 ? "JSON422" : "");
       },
       "JSON200 "},
      {"VerifyAuditIntegrity 422", 422, "application/json", verify,
       [&] {
         auto r = client_.VerifyAuditIntegrityWithResponse(ctx_, nullptr);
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
    Answer(c.status, c.content_type, c.body);
    EXPECT_EQ(c.filled(), c.want) << c.what;
  }
}

TEST_F(UpgradeApi, ADeclaredBodyThatDoesNotDecodeFailsTheCall) {
  struct Case {
    const char* what;
    int status;
    const char* body;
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
    Answer(c.status, "application/json", c.body);
    EXPECT_FALSE(c.call()) << c.what;
  }
}

// --- Decoding ----------------------------------------------------------------

TEST(UpgradeModels, AbsentOptionalsStayUnsetAndEnumerationsAreNotChecked) {
  auto up = DecodeJSONBody<Upgrade>(R"({"state":"exploding","nodes":[{"phase":"launch"}]})");
  ASSERT_TRUE(up) << up.error().Text();
  EXPECT_FALSE(up->State.Valid());
  EXPECT_FALSE(up->Nodes.at(0).Phase->Valid());
  EXPECT_FALSE(up->Plan);
  EXPECT_EQ(up->Error, "");
  EXPECT_EQ(up->RequestedAt, Time{});

  auto release = DecodeJSONBody<ClusterRelease>(
      R"({"nodes":[{"release":{"fetched":[{"loadedAt":"yesterday"}],"bootc":{"booted":{"timestamp":"x"}}}}]})");
  ASSERT_TRUE(release) << release.error().Text();
  EXPECT_EQ(release->Nodes.at(0).Release->Fetched.at(0).LoadedAt, "yesterday");
  EXPECT_EQ(release->Nodes.at(0).Release->Bootc->Booted->Timestamp, "x");
  auto loaded = DecodeJSONBody<LoadedRelease>(R"({"took":"1m3s"})");
  ASSERT_TRUE(loaded);
  EXPECT_EQ(*loaded->Took, "1m3s");

  auto finding = DecodeJSONBody<InventoryFinding>(R"({"priority":"urgent"})");
  ASSERT_TRUE(finding);
  EXPECT_FALSE(finding->CvssBase);
  EXPECT_FALSE(finding->EpssScore);
  EXPECT_FALSE(finding->Priority.Valid());

  auto node = DecodeJSONBody<InventoryMapNode>(R"({"instanceId":"i"})");
  ASSERT_TRUE(node);
  EXPECT_FALSE(node->ListeningPorts);
  auto detail = DecodeJSONBody<InventoryInstanceDetail>(R"({"packages":null,"listeningPorts":[{"port":22}]})");
  ASSERT_TRUE(detail);
  EXPECT_TRUE(detail->Packages.empty());
  EXPECT_TRUE(detail->Connections.empty());
  EXPECT_FALSE(detail->ListeningPorts.at(0).Pid);

  auto event = DecodeJSONBody<AuditEvent>(R"({"changes":[1,"a"],"parameters":null})");
  ASSERT_TRUE(event) << event.error().Text();
  EXPECT_TRUE(event->Changes);
  EXPECT_FALSE(event->Parameters);
  EXPECT_FALSE(event->Resource);
  EXPECT_FALSE(event->Scope);
  auto event_written = EncodeJSONBody(AuditEvent{});
  ASSERT_TRUE(event_written);
  EXPECT_EQ(*event_written,
            R"({"action":"","id":"","name":"","outcome":{"status":""},"principal":{"id":"","type":""},"request":{"id":""},"timestamp":"0001-01-01T00:00:00Z"})");

  auto tool = DecodeJSONBody<SubstrateTool>(R"({"credentials":{"type":"token","value":"v"}})");
  ASSERT_TRUE(tool);
  EXPECT_TRUE(tool->Urls.empty());
  EXPECT_EQ(tool->Credentials->Value, "v");
  auto component = DecodeJSONBody<SubstrateCompatComponent>(R"({"detected":null})");
  ASSERT_TRUE(component);
  EXPECT_FALSE(component->Detected);

  auto token = DecodeJSONBody<ReleaseToken>(R"({"status":"plan_ended","token":"leaked?"})");
  ASSERT_TRUE(token);
  EXPECT_TRUE(token->Status.Valid());
}

TEST(UpgradeModels, EnumerationsHoldExactlyTheirValues) {
  EXPECT_TRUE(UpgradeKind("").Valid());
  EXPECT_TRUE(UpgradePlanKind("").Valid());
  EXPECT_TRUE(UpgradePlanNodeKind("").Valid());
  EXPECT_TRUE(UpgradeRollbackKind("").Valid());
  EXPECT_FALSE(UpgradeNodeKind("").Valid());
  EXPECT_TRUE(UpgradePlanNodeReboot("none").Valid());
  EXPECT_FALSE(UpgradeNodeRebootMode("none").Valid());
  EXPECT_FALSE(UpgradeHostStepRebootMode("none").Valid());
  EXPECT_TRUE(UpgradeState(UpgradeState::kBackingUp).Valid());
  EXPECT_TRUE(UpgradeNodePhase(UpgradeNodePhase::kPostBoot).Valid());
  EXPECT_TRUE(UpgradeHostStepName(UpgradeHostStepName::kUpdateBootloader).Valid());
  EXPECT_TRUE(UpgradeCheckStatusErrorKind("").Valid());
  EXPECT_FALSE(ReleaseTokenStatus("").Valid());
  EXPECT_TRUE(ReleaseTokenStatus(ReleaseTokenStatus::kPlanEnded).Valid());
  EXPECT_TRUE(UpgradePruneKeepReason("upgrade").Valid());
  EXPECT_FALSE(UpgradePruneKeepReason("install").Valid());
  EXPECT_TRUE(UpgradePruneReleaseReason("install").Valid());
  EXPECT_TRUE(NodeReleasePinsState("self").Valid());
  EXPECT_TRUE(SubstrateReadinessPathMtuFixAction("set-network-mtu").Valid());
  EXPECT_TRUE(SubstrateReadinessFindingCode(SubstrateReadinessFindingCode::kStoragePathMTU).Valid());
  EXPECT_FALSE(SubstrateReadinessFindingCode("storagepathmtu").Valid());
  EXPECT_FALSE(SubstrateServiceState("").Valid());
  EXPECT_TRUE(SubstrateBackingDaemonSocketState("reloading").Valid());
  EXPECT_TRUE(ServiceLimitApplicability("not-rendered").Valid());
  EXPECT_TRUE(SubstrateCredentialsType(SubstrateCredentialsType::kConnectionString).Valid());
  EXPECT_FALSE(UpdateInventoryFindingJSONBodyState("resolved").Valid());
  EXPECT_TRUE(InventoryFindingState("resolved").Valid());
  EXPECT_TRUE(InventoryFindingSummaryItemsPriority("info").Valid());
  EXPECT_TRUE(VulnFeedPatchDelivery("egress").Valid());
  EXPECT_TRUE(InventoryCoverage("stale").Valid());
  EXPECT_TRUE(AgentCommandKind("reinventory").Valid());
  EXPECT_TRUE(AuditEventOutcomeStatus("denied").Valid());
  EXPECT_TRUE(ListAdvisorFindingsParamsState("all").Valid());
  EXPECT_TRUE(AdvisorFindingSeverity("medium").Valid());
}

}  // namespace
}  // namespace gen
