// What is particular to the upgrade, release, substrate, vulnerability feed,
// inventory, audit and advisor operations (api/openapi/upgrade.yaml) without
// the wire: the operations of the area, path values kept as one escaped
// segment, required versus optional body keys, and what the records decode
// to, with the enumerations. Over the wire, the requests are in
// upgrade_requests_test.cpp and the answers in upgrade_answers_test.cpp.
#include <functional>
#include <map>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "api/gen/upgrade.gen.h"
#include "api/gen/operation_index.h"
#include "api/tests/area_requests.h"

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

// Ties three sources together: the name list above, the generated descriptions and the platform's
// operation table. One walk over the descriptions checks method and path against the table and
// collects the names for the comparison with the list.
TEST(UpgradeArea, DescribesExactlyItsOperationsWithThePlatformsMethodsAndPaths) {
  auto platform = areatest::PlatformOperations();
  ASSERT_FALSE(platform.empty()) << "operations.tsv not found";
  std::set<std::string> want(std::begin(kUpgradeOperations), std::end(kUpgradeOperations));
  // The set folds duplicates, so a name pasted over another leaves 48 and stops here. The groups
  // above add up as 9 + 13 + 9 + 9 + 5 + 4; adding or dropping an operation means changing this
  // number too.
  ASSERT_EQ(want.size(), 49u);
  std::set<std::string> got;
  for (const auto& op : DescribedOperations()) {
    if (op.area != "upgrade") continue;
    got.insert(std::string(op.name));
    auto it = platform.find(std::string(op.name));
    // Has to be fatal: the next two lines dereference the iterator, which end() does not allow.
    ASSERT_NE(it, platform.end()) << op.name;
    EXPECT_EQ(it->second.first, op.method) << op.name;
    EXPECT_EQ(it->second.second, op.path) << op.name;
  }
  // Set equality works both ways: it fails for a listed operation that has no description and for
  // a described one that is not listed.
  EXPECT_EQ(got, want);
}

// --- Paths -------------------------------------------------------------------

TEST(UpgradeBuilders, PathValuesStayOneEscapedSegment) {
  struct Case {
    const char* what;
    base::Result<base::http::Request> built;
    const char* url;
  } cases[] = {
      {"upgrade id with a blank", NewGetUpgradeRequest("http://h", "u 1"), "http://h/v1/admin/upgrades/u%201"},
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
  // An empty id names no upgrade ("/v1/admin/upgrades/" is the list).
  auto empty = NewGetUpgradeRequest("http://h", "");
  // The streamed URL is evaluated only when the assertion fails, that is, when the builder
  // returned a request after all; a result holding an error is not dereferenced.
  ASSERT_FALSE(empty) << empty->url;
  EXPECT_EQ(empty.error().Text(), "GetUpgrade: the path parameter upgradeId is empty; the request was not sent");
}

// --- Request bodies ----------------------------------------------------------

TEST(UpgradeModels, RequiredKeysAlwaysOptionalKeysOnlyWhenSet) {
  // Compares whole encoded bodies, so key order, blanks and missing keys all count. The default
  // objects show which keys are written regardless, and the objects prepared first show what
  // setting one field adds.
  UpgradeRollbackRequest restore_false;
  // An optional flag set to false has to reach the body as {"restore":false}, while the untouched
  // request encodes as {}. Treating false as unset would lose the caller's choice.
  restore_false.Restore = false;
  UpgradePruneRequest dry_false;
  dry_false.DryRun = false;
  UpdateUpgradeMirrorRequest mirror_false;
  mirror_false.Enabled = false;
  VulnFeedPatch patch_enabled;
  patch_enabled.Enabled = false;
  VulnFeedPatch patch_urls;
  // A list set to empty is written as [], while an untouched patch has no upstreamUrls key, so the
  // two states must stay apart.
  patch_urls.UpstreamUrls = List<std::string>::Empty();
  UpdateInventoryFindingJSONRequestBody resolved;
  resolved.State = "resolved";
  UpdateServiceResourcesRequest scope_only;
  scope_only.Scope = UpdateServiceResourcesRequestScope::kNode;
  // Left at its defaults: the unset urls list is written as null and the nested access object with
  // its own empty key, while the unset credentials leave no key.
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

// --- Decoding ----------------------------------------------------------------

TEST(UpgradeModels, AbsentOptionalsStayUnsetAndEnumerationsAreNotChecked) {
  // Decoding takes an unknown enumeration text such as "exploding" without an error; a caller that
  // depends on a known value has to ask Valid() itself. Missing keys leave Plan unset, Error empty
  // and RequestedAt at the zero time.
  auto up = DecodeJSONBody<Upgrade>(R"({"state":"exploding","nodes":[{"phase":"launch"}]})");
  ASSERT_TRUE(up) << up.error().Text();
  EXPECT_FALSE(up->State.Valid());
  EXPECT_FALSE(up->Nodes.at(0).Phase->Valid());
  EXPECT_FALSE(up->Plan);
  EXPECT_EQ(up->Error, "");
  EXPECT_EQ(up->RequestedAt, Time{});

  // These times are plain text in the models, so "yesterday" and "x" come back unparsed and a
  // caller cannot count on a date.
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
  // A null list and a missing one both decode to an empty list, here packages and connections. A
  // port given without a pid leaves Pid unset.
  auto detail = DecodeJSONBody<InventoryInstanceDetail>(R"({"packages":null,"listeningPorts":[{"port":22}]})");
  ASSERT_TRUE(detail);
  EXPECT_TRUE(detail->Packages.empty());
  EXPECT_TRUE(detail->Connections.empty());
  EXPECT_FALSE(detail->ListeningPorts.at(0).Pid);

  // The changes value may be an array of mixed types, here a number and a string. An explicit null
  // for parameters ends up the same as the missing resource and scope: unset.
  auto event = DecodeJSONBody<AuditEvent>(R"({"changes":[1,"a"],"parameters":null})");
  ASSERT_TRUE(event) << event.error().Text();
  EXPECT_TRUE(event->Changes);
  EXPECT_FALSE(event->Parameters);
  EXPECT_FALSE(event->Resource);
  EXPECT_FALSE(event->Scope);
  // A default event still writes its required keys, nested objects included, and the zero time as
  // year 1. The unset changes, parameters, resource and scope are left out.
  auto event_written = EncodeJSONBody(AuditEvent{});
  ASSERT_TRUE(event_written);
  EXPECT_EQ(*event_written,
            R"({"action":"","id":"","name":"","outcome":{"status":""},"principal":{"id":"","type":""},"request":{"id":""},"timestamp":"0001-01-01T00:00:00Z"})");

  auto tool = DecodeJSONBody<SubstrateTool>(R"({"credentials":{"type":"token","value":"v"}})");
  ASSERT_TRUE(tool);
  EXPECT_TRUE(tool->Urls.empty());
  EXPECT_EQ(tool->Credentials->Value, "v");
  // Null reads back as unset, which matches the null that the encoding test expects for an unset
  // detected.
  auto component = DecodeJSONBody<SubstrateCompatComponent>(R"({"detected":null})");
  ASSERT_TRUE(component);
  EXPECT_FALSE(component->Detected);

  auto token = DecodeJSONBody<ReleaseToken>(R"({"status":"plan_ended","token":"leaked?"})");
  ASSERT_TRUE(token);
  EXPECT_TRUE(token->Status.Valid());
}

// Builds values from wire text or a named constant and asks Valid() whether the type accepts them.
// Types with similar names keep separate sets, so a text valid in one may be refused by its
// neighbour.
TEST(UpgradeModels, EnumerationsHoldExactlyTheirValues) {
  // Empty text is accepted by these four kinds, but not by the node kind that follows.
  EXPECT_TRUE(UpgradeKind("").Valid());
  EXPECT_TRUE(UpgradePlanKind("").Valid());
  EXPECT_TRUE(UpgradePlanNodeKind("").Valid());
  EXPECT_TRUE(UpgradeRollbackKind("").Valid());
  EXPECT_FALSE(UpgradeNodeKind("").Valid());
  // A planned node may carry "none" as its reboot, while the reboot modes of a node and of a host
  // step refuse it.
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
  // "install" is a reason on the release side only; as a reason to keep something it is refused.
  EXPECT_FALSE(UpgradePruneKeepReason("install").Valid());
  EXPECT_TRUE(UpgradePruneReleaseReason("install").Valid());
  EXPECT_TRUE(NodeReleasePinsState("self").Valid());
  EXPECT_TRUE(SubstrateReadinessPathMtuFixAction("set-network-mtu").Valid());
  EXPECT_TRUE(SubstrateReadinessFindingCode(SubstrateReadinessFindingCode::kStoragePathMTU).Valid());
  // The all-lower-case text is refused, so a finding code has to match letter for letter.
  EXPECT_FALSE(SubstrateReadinessFindingCode("storagepathmtu").Valid());
  EXPECT_FALSE(SubstrateServiceState("").Valid());
  EXPECT_TRUE(SubstrateBackingDaemonSocketState("reloading").Valid());
  EXPECT_TRUE(ServiceLimitApplicability("not-rendered").Valid());
  EXPECT_TRUE(SubstrateCredentialsType(SubstrateCredentialsType::kConnectionString).Valid());
  // "resolved" is a state a finding can have but not one the request body type accepts. The
  // encoding test above still gets it written into a body, so encoding does not apply this check.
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
