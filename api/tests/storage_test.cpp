// What is particular to the storage API (api/openapi/storage.yaml): storage
// classes, storage pools and node storage intents, and the Ceph cluster's
// administration. The operations of the area; the query keys of the event
// log, the host removal and the pool deletion, over loopback HTTP against
// the fake platform; the integer OSD segment and the escaped text segments;
// and the enumerations. The exact bodies are in storage_bodies_test.cpp, the
// answers in storage_answers_test.cpp and storage_records_test.cpp.
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "api/gen/storage.gen.h"
#include "api/gen/client.gen.h"
#include "api/tests/area_fixtures.h"
#include "api/tests/storage_fixture.h"
#include "tests/fakeapi/fake_platform.h"

namespace gen {
namespace {

// --- The operations of the area ---------------------------------------------

constexpr areatest::Listed kStorageOperations[] = {
    // Storage classes.
    {"ListStorageClasses", "GET", "/v1/storage-classes"},
    {"CreateStorageClass", "POST", "/v1/storage-classes"},
    {"DeleteStorageClass", "DELETE", "/v1/storage-classes/{storageClassName}"},
    {"GetStorageClass", "GET", "/v1/storage-classes/{storageClassName}"},
    {"UpdateStorageClass", "PATCH", "/v1/storage-classes/{storageClassName}"},
    {"GetStorageClassStats", "GET", "/v1/storage-classes/{storageClassName}/stats"},
    // Storage pools and node storage intents.
    {"ListStoragePools", "GET", "/v1/storage-pools"},
    {"CreateStoragePool", "POST", "/v1/storage-pools"},
    {"DeleteStoragePool", "DELETE", "/v1/storage-pools/{poolId}"},
    {"GetStoragePool", "GET", "/v1/storage-pools/{poolId}"},
    {"ExtendStoragePool", "POST", "/v1/storage-pools/{poolId}/actions/extend"},
    {"ShrinkStoragePool", "POST", "/v1/storage-pools/{poolId}/actions/shrink"},
    {"GetStoragePoolContents", "GET", "/v1/storage-pools/{poolId}/contents"},
    {"GetNodeStorageIntent", "GET", "/v1/node-storage-intents/{intentId}"},
    // Ceph cluster: bootstrap, settings, status, teardown and upgrade.
    {"BootstrapCeph", "POST", "/v1/admin/storage/ceph/bootstrap"},
    {"GetCephCluster", "GET", "/v1/admin/storage/ceph/cluster"},
    {"UpdateCephCluster", "PATCH", "/v1/admin/storage/ceph/cluster"},
    {"GetCephStatus", "GET", "/v1/admin/storage/ceph/status"},
    {"TeardownCeph", "POST", "/v1/admin/storage/ceph/teardown"},
    {"GetCephUpgrade", "GET", "/v1/admin/storage/ceph/upgrade"},
    {"StartCephUpgrade", "POST", "/v1/admin/storage/ceph/upgrade"},
    {"PauseCephUpgrade", "POST", "/v1/admin/storage/ceph/upgrade/pause"},
    {"ResumeCephUpgrade", "POST", "/v1/admin/storage/ceph/upgrade/resume"},
    {"StopCephUpgrade", "POST", "/v1/admin/storage/ceph/upgrade/stop"},
    // Ceph crashes, events, flags and gateway.
    {"ListCephCrashes", "GET", "/v1/admin/storage/ceph/crashes"},
    {"ArchiveAllCephCrashes", "POST", "/v1/admin/storage/ceph/crashes/actions/archive-all"},
    {"ArchiveCephCrash", "POST", "/v1/admin/storage/ceph/crashes/{crashId}/actions/archive"},
    {"ListCephEvents", "GET", "/v1/admin/storage/ceph/events"},
    {"SetCephFlags", "POST", "/v1/admin/storage/ceph/flags"},
    {"GetCephRGW", "GET", "/v1/admin/storage/ceph/rgw"},
    {"DeployCephRGW", "POST", "/v1/admin/storage/ceph/rgw"},
    // Ceph hosts, devices and monitors.
    {"ListCephDeviceClasses", "GET", "/v1/admin/storage/ceph/device-classes"},
    {"ListCephDevices", "GET", "/v1/admin/storage/ceph/devices"},
    {"ListCephHosts", "GET", "/v1/admin/storage/ceph/hosts"},
    {"RemoveCephHost", "DELETE", "/v1/admin/storage/ceph/hosts/{host}"},
    {"DrainCephHost", "POST", "/v1/admin/storage/ceph/hosts/{host}/drain"},
    {"CephHostMaintenance", "POST", "/v1/admin/storage/ceph/hosts/{host}/maintenance"},
    {"ListCephMons", "GET", "/v1/admin/storage/ceph/mons"},
    // Ceph OSDs.
    {"ListCephOSDCandidates", "GET", "/v1/admin/storage/ceph/osd-candidates"},
    {"ListCephOSDRemovals", "GET", "/v1/admin/storage/ceph/osd-removals"},
    {"ListCephOSDs", "GET", "/v1/admin/storage/ceph/osds"},
    {"AddCephOSD", "POST", "/v1/admin/storage/ceph/osds"},
    {"OsdDestroy", "POST", "/v1/admin/storage/ceph/osds/{id}/destroy"},
    {"OsdIn", "POST", "/v1/admin/storage/ceph/osds/{id}/in"},
    {"OsdOut", "POST", "/v1/admin/storage/ceph/osds/{id}/out"},
    {"PurgeOSD", "POST", "/v1/admin/storage/ceph/osds/{id}/purge"},
    {"OsdReweight", "POST", "/v1/admin/storage/ceph/osds/{id}/reweight"},
    // Ceph pools.
    {"ListCephPools", "GET", "/v1/admin/storage/ceph/pools"},
    {"CreateCephPool", "POST", "/v1/admin/storage/ceph/pools"},
    {"DeleteCephPool", "DELETE", "/v1/admin/storage/ceph/pools/{name}"},
    {"GetCephPool", "GET", "/v1/admin/storage/ceph/pools/{name}"},
    {"UpdateCephPool", "PATCH", "/v1/admin/storage/ceph/pools/{name}"},
};

// The size check and the lookups only prove equality together. Each name in the table has to be
// found in the description, and an operation that stands only in storage.yaml shows up as a
// difference in size. This holds as long as the table names no operation twice, since a repeated
// row would count for a missing one.
TEST(StorageOperations, TheAreaHoldsExactlyItsOperations) {
  const auto described = areatest::AreaOperations("storage");
  EXPECT_EQ(described.size(), std::size(kStorageOperations));
  // The literal is a second lock on the size of the area. Adding an operation to both the
  // description and the table keeps the two sizes equal, yet this line still fails until 52 is
  // changed by hand.
  EXPECT_EQ(described.size(), 52u);
  for (const auto& want : kStorageOperations) {
    auto it = described.find(want.name);
    // This has to be an ASSERT, because the next two lines dereference the iterator and must not
    // run on end(). It leaves the whole test, so rows after the first missing name go unchecked in
    // that run.
    ASSERT_NE(it, described.end()) << want.name << " is not in storage.yaml";
    EXPECT_EQ(it->second.first, want.method) << want.name;
    // Paths are compared as templates, with the parameter names in the braces. Renaming "{host}"
    // to "{hostName}" in the description would fail here although the requests on the wire would
    // look the same.
    EXPECT_EQ(it->second.second, want.path) << want.name;
  }
}

// Only one direction is checked: each row of the table must be in the platform list with the same
// method and path. Further entries in that list do not fail the test, so the list can cover more
// than this area.
TEST(StorageOperations, EveryOneIsAPlatformOperation) {
  const auto listed = areatest::PlatformOperations();
  // The skip has to come before the loop. With an empty list the first lookup, ListStorageClasses,
  // would already fail, and an unreadable list would look like a missing operation. GTEST_SKIP
  // returns from the test, so nothing below runs.
  if (listed.empty()) GTEST_SKIP() << "the list of platform operations is not readable here";
  for (const auto& want : kStorageOperations) {
    auto it = listed.find(want.name);
    ASSERT_NE(it, listed.end()) << want.name;
    EXPECT_EQ(it->second.first, want.method) << want.name;
    EXPECT_EQ(it->second.second, want.path) << want.name;
  }
}

// --- Over the wire -----------------------------------------------------------

using areatest::StorageOverHTTP;

// Query keys: only the set ones, in declaration order, a false or zero one
// too; an absent record adds no query at all.
TEST_F(StorageOverHTTP, QueriesKeepTheirOrderAndTheirFalseAndZeroValues) {
  // The lambdas in the case table capture these records by reference and pass their addresses.
  // They have to be declared before the table and keep their values until the loop has run; a
  // change in between would change what a case sends.
  ListCephEventsParams all;
  all.Limit = 50;
  all.Channel = ListCephEventsParamsChannel(ListCephEventsParamsChannel::kAudit);
  all.Level = ListCephEventsParamsLevel(ListCephEventsParamsLevel::kWarning);
  ListCephEventsParams level_only;
  // The type wraps text, so a value can be given as a literal here or as a named constant as
  // above; both end up in the query as plain text.
  level_only.Level = ListCephEventsParamsLevel("error");
  ListCephEventsParams zero_limit;
  // Assigning 0 makes the field present, which is different from leaving it alone: this record
  // must give "limit=0", while the untouched one below gives an empty query. A test for a nonzero
  // value instead of presence would lose the key.
  zero_limit.Limit = 0;
  ListCephEventsParams odd_channel;
  // The type can hold text outside its list, and the client is expected to send it rather than
  // refuse it. The space and the ampersand test the escaping: "mgr log&x" becomes "mgr+log%26x".
  // Left as it is, the ampersand would end the value and begin a second key named x.
  odd_channel.Channel = ListCephEventsParamsChannel("mgr log&x");
  ListCephEventsParams unset;
  RemoveCephHostParams force;
  force.Force = true;
  RemoveCephHostParams both_false;
  // Both fields are assigned so that both keys appear, "force=false&offline=false". A field that
  // was never assigned sends no key, as the record with only Offline shows.
  both_false.Force = false;
  both_false.Offline = false;
  RemoveCephHostParams offline_only;
  offline_only.Offline = true;
  DeleteCephPoolParams confirmed;
  confirmed.Confirm = true;
  // Nothing is assigned, and the expected query is still "confirm=false". Unlike Force and
  // Offline, Confirm has no unset state, so it goes out whenever a record is passed. Only a null
  // pointer leaves it out.
  DeleteCephPoolParams not_confirmed;

  // The expected paths carry no query, since the two are compared separately. The names ceph-1 and
  // rbd contain nothing that needs escaping; that side is covered by the StoragePaths test.
  const std::string events = "/v1/admin/storage/ceph/events";
  const std::string host = "/v1/admin/storage/ceph/hosts/ceph-1";
  const std::string pool = "/v1/admin/storage/ceph/pools/rbd";
  struct Case {
    const char* name;
    // The call is stored and not made here, so that each request goes out inside the loop, after
    // the earlier ones are cleared. Converting to bool gives calls with different response types
    // one signature and keeps only whether they succeeded.
    std::function<bool()> call;
    std::string method;
    std::string path;
    // The text after the question mark, without the mark itself. An empty string means that no key
    // may be sent.
    const char* query;
  } cases[] = {
      {"events without params", [&] { return bool(client_.ListCephEventsWithResponse(ctx_, nullptr)); }, "GET",
       events, ""},
      {"events with nothing set", [&] { return bool(client_.ListCephEventsWithResponse(ctx_, &unset)); }, "GET",
       events, ""},
      {"events with every key", [&] { return bool(client_.ListCephEventsWithResponse(ctx_, &all)); }, "GET", events,
       "limit=50&channel=audit&level=warning"},
      {"events by level", [&] { return bool(client_.ListCephEventsWithResponse(ctx_, &level_only)); }, "GET",
       events, "level=error"},
      {"events with limit 0", [&] { return bool(client_.ListCephEventsWithResponse(ctx_, &zero_limit)); }, "GET",
       events, "limit=0"},
      {"events of a channel outside the list",
       [&] { return bool(client_.ListCephEventsWithResponse(ctx_, &odd_channel)); }, "GET", events,
       "channel=mgr+log%26x"},
      {"host removal without params", [&] { return bool(client_.RemoveCephHostWithResponse(ctx_, "ceph-1", nullptr)); },
       "DELETE", host, ""},
      {"host removal forced", [&] { return bool(client_.RemoveCephHostWithResponse(ctx_, "ceph-1", &force)); },
       "DELETE", host, "force=true"},
      {"host removal with both false",
       [&] { return bool(client_.RemoveCephHostWithResponse(ctx_, "ceph-1", &both_false)); }, "DELETE", host,
       "force=false&offline=false"},
      {"host removal offline", [&] { return bool(client_.RemoveCephHostWithResponse(ctx_, "ceph-1", &offline_only)); },
       "DELETE", host, "offline=true"},
      {"pool deletion confirmed", [&] { return bool(client_.DeleteCephPoolWithResponse(ctx_, "rbd", &confirmed)); },
       "DELETE", pool, "confirm=true"},
      {"pool deletion not confirmed",
       [&] { return bool(client_.DeleteCephPoolWithResponse(ctx_, "rbd", &not_confirmed)); }, "DELETE", pool,
       "confirm=false"},
      {"pool deletion without params", [&] { return bool(client_.DeleteCephPoolWithResponse(ctx_, "rbd", nullptr)); },
       "DELETE", pool, ""},
  };
  for (const auto& c : cases) {
    // Clearing comes before the call, so that the request read below belongs to this case and not
    // to an earlier one.
    fake_.ClearRequests();
    // A failed call ends the test here, because there may be no request to inspect and the
    // comparisons below would only add misleading failures.
    ASSERT_TRUE(c.call()) << c.name;
    auto r = OnlyRequest();
    EXPECT_EQ(r.method, c.method) << c.name;
    EXPECT_EQ(r.path, c.path) << c.name;
    EXPECT_EQ(r.query, c.query) << c.name;
    // The GET and DELETE calls in the table pass everything in the path and the query. An empty
    // body and an empty content type show that a parameter record did not end up in the body.
    EXPECT_EQ(r.body, "") << c.name;
    EXPECT_EQ(r.Header("Content-Type"), "") << c.name;
  }
}

// --- Without the wire ------------------------------------------------------------

// Each text parameter is one escaped path segment; the OSD number is its
// decimal digits; a base path of the server stays in front.
TEST(StoragePaths, ParametersStayInTheirOneSegment) {
  struct Case {
    const char* name;
    // The builders run while the array is initialised, and nothing is sent. The Result keeps
    // either the request or the error, so a builder that fails is reported in the loop under the
    // name of its case.
    base::Result<base::http::Request> built;
    const char* want;
  } cases[] = {
      {"class name with a slash", NewGetStorageClassRequest("http://h/", "a/b"), "http://h/v1/storage-classes/a%2Fb"},
      {"class name with a query mark, a space and a percent",
       NewDeleteStorageClassRequest("http://h/", "a?b c%d"), "http://h/v1/storage-classes/a%3Fb%20c%25d"},
      {"class stats", NewGetStorageClassStatsRequest("http://h/", "x/y"), "http://h/v1/storage-classes/x%2Fy/stats"},
      {"pool extend", NewExtendStoragePoolRequest("http://h/", "p/1", ExtendStoragePoolRequest{}),
       "http://h/v1/storage-pools/p%2F1/actions/extend"},
      {"pool shrink", NewShrinkStoragePoolRequest("http://h/", "p/1", ShrinkStoragePoolRequest{}),
       "http://h/v1/storage-pools/p%2F1/actions/shrink"},
      {"pool contents", NewGetStoragePoolContentsRequest("http://h/", "p/1"),
       "http://h/v1/storage-pools/p%2F1/contents"},
      {"intent", NewGetNodeStorageIntentRequest("http://h/", "i/1"), "http://h/v1/node-storage-intents/i%2F1"},
      {"crash", NewArchiveCephCrashRequest("http://h/", "2024-05-01/abc"),
       "http://h/v1/admin/storage/ceph/crashes/2024-05-01%2Fabc/actions/archive"},
      {"host", NewDrainCephHostRequest("http://h/", "rack/ceph-1", DrainCephHostJSONRequestBody{}),
       "http://h/v1/admin/storage/ceph/hosts/rack%2Fceph-1/drain"},
      {"OSD 12", NewOsdOutRequest("http://h/", 12, CephOSDActionRequest{}), "http://h/v1/admin/storage/ceph/osds/12/out"},
      {"OSD -1", NewOsdInRequest("http://h/", -1), "http://h/v1/admin/storage/ceph/osds/-1/in"},
      {"Ceph pool", NewGetCephPoolRequest("http://h/", "my pool/x"),
       "http://h/v1/admin/storage/ceph/pools/my%20pool%2Fx"},
      {"under a base path", NewGetStorageClassRequest("http://h/api/", "fast"), "http://h/api/v1/storage-classes/fast"},
  };
  for (auto& c : cases) {
    // The message is evaluated only when the assertion fails, which is the only time error() may
    // be read. The assertion also guards the dereference in the next line.
    ASSERT_TRUE(c.built) << c.name << ": " << c.built.error().Text();
    // In a path a space becomes "%20", not the "+" of a query. "a?b c%d" must come out as
    // "a%3Fb%20c%25d": a bare question mark would start the query, and a bare percent sign could
    // be read as an escape. The number -1 is written as "-1", so the builder makes no range check.
    EXPECT_EQ(c.built->url, c.want) << c.name;
  }
}

// Building a value from any text succeeds; only Valid() tells whether it is in the list. The
// accepted values are given in full, the refused ones are samples, so a value added to an
// enumeration goes unnoticed here unless it is one of the samples.
TEST(StorageEnumerations, ValidAcceptsExactlyTheListedValues) {
  struct Case {
    const char* name;
    // Each enumeration is a type of its own. Wrapping construction and check in one function from
    // text to bool lets a single loop cover them.
    std::function<bool(const char*)> valid;
    std::vector<const char*> accepted;
    // Mostly near misses: another case ("Active", "health_ok"), an underscore for a hyphen
    // ("ceph_rbd", "thin_pool"), or a value of a related enumeration. For example, "ceph-rbd" is a
    // driver for a storage class but not for a new storage pool, and "other" is an item kind but
    // not a mapping type.
    std::vector<const char*> refused;
  } cases[] = {
      {"StorageClassState", [](const char* v) { return StorageClassState(v).Valid(); },
       {"active", "deleted", "draining"}, {"", "Active"}},
      {"StorageClassStatsState", [](const char* v) { return StorageClassStatsState(v).Valid(); },
       {"full", "healthy", "missing", "degraded"}, {"ok"}},
      {"CreateStorageClassRequestDriver", [](const char* v) { return CreateStorageClassRequestDriver(v).Valid(); },
       {"ceph-rbd", "lvm-thin"}, {"zfs", "ceph_rbd"}},
      {"CreateStoragePoolRequestDriver", [](const char* v) { return CreateStoragePoolRequestDriver(v).Valid(); },
       {"lvm-thin"}, {"ceph-rbd", ""}},
      {"StoragePoolState", [](const char* v) { return StoragePoolState(v).Valid(); },
       {"full", "healthy", "missing", "degraded"}, {"active"}},
      {"PoolContentsDriver", [](const char* v) { return PoolContentsDriver(v).Valid(); },
       {"zfs", "ceph-rbd", "lvm-thin"}, {"lvm"}},
      {"PoolContentItemKind", [](const char* v) { return PoolContentItemKind(v).Valid(); },
       {"image", "other", "volume", "snapshot", "thin-pool"}, {"thin_pool"}},
      {"PoolContentMappingType", [](const char* v) { return PoolContentMappingType(v).Valid(); },
       {"image", "volume", "snapshot"}, {"other"}},
      {"CephClusterStatusPhase", [](const char* v) { return CephClusterStatusPhase(v).Valid(); },
       {"bootstrapping", "degraded", "error", "ready", "tearing-down", "unconfigured"}, {"tearing_down"}},
      {"CephOSDSelectionSource", [](const char* v) { return CephOSDSelectionSource(v).Valid(); },
       {"all-available", "hardware-plan", "osd-paths", "selector"}, {"paths"}},
      {"CephStatusHealth", [](const char* v) { return CephStatusHealth(v).Valid(); },
       {"HEALTH_ERR", "HEALTH_OK", "HEALTH_WARN", "NONE"}, {"none", "health_ok"}},
      {"ListCephEventsParamsChannel", [](const char* v) { return ListCephEventsParamsChannel(v).Valid(); },
       {"all", "audit", "cephadm", "cluster"}, {"mgr"}},
      {"ListCephEventsParamsLevel", [](const char* v) { return ListCephEventsParamsLevel(v).Valid(); },
       {"debug", "error", "info", "warning"}, {"warn"}},
      {"CephHostMaintenanceRequestAction", [](const char* v) { return CephHostMaintenanceRequestAction(v).Valid(); },
       {"enter", "exit"}, {"", "Enter"}},
      {"CephOSDCandidateDiskUsage", [](const char* v) { return CephOSDCandidateDiskUsage(v).Valid(); },
       {"available", "ceph", "filesystem", "lvm-member", "mounted", "partitioned"}, {"lvm_member"}},
      {"CephPoolState", [](const char* v) { return CephPoolState(v).Valid(); }, {"waiting", "available"}, {"ready"}},
  };
  for (const auto& c : cases) {
    for (const char* v : c.accepted) EXPECT_TRUE(c.valid(v)) << c.name << " " << v;
    // The quotes make an empty value visible in the failure message. Both loops use EXPECT, so one
    // run reports each wrong value.
    for (const char* v : c.refused) EXPECT_FALSE(c.valid(v)) << c.name << " '" << v << "'";
  }
}

}  // namespace
}  // namespace gen
