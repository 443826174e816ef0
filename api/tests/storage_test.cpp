// What is particular to the storage API (api/openapi/storage.yaml): storage
// classes, storage pools and node storage intents, and the Ceph cluster's
// administration. The query keys of the event log, the host removal and the
// pool deletion; the exact JSON of the request bodies (required keys always,
// optional ones only when set, maps in key order); the integer OSD segment and
// the escaped text segments; which typed field each declared status fills,
// over loopback HTTP against the fake platform; and what the records decode.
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

TEST(StorageOperations, TheAreaHoldsExactlyItsOperations) {
  const auto described = areatest::AreaOperations("storage");
  EXPECT_EQ(described.size(), std::size(kStorageOperations));
  EXPECT_EQ(described.size(), 52u);
  for (const auto& want : kStorageOperations) {
    auto it = described.find(want.name);
    ASSERT_NE(it, described.end()) << want.name << " is not in storage.yaml";
    EXPECT_EQ(it->second.first, want.method) << want.name;
    EXPECT_EQ(it->second.second, want.path) << want.name;
  }
}

TEST(StorageOperations, EveryOneIsAPlatformOperation) {
  const auto listed = areatest::PlatformOperations();
  if (listed.empty()) GTEST_SKIP() << "the list of platform operations is not readable here";
  for (const auto& want : kStorageOperations) {
    auto it = listed.find(want.name);
    ASSERT_NE(it, listed.end()) << want.name;
    EXPECT_EQ(it->second.first, want.method) << want.name;
    EXPECT_EQ(it->second.second, want.path) << want.name;
  }
}

// --- Over the wire -----------------------------------------------------------

// A fake platform whose every /v1/ request gets the answer set last with
// Answer(), so that any status, content type and body reaches any operation.
class StorageOverHTTP : public areatest::AnsweringTest {
 protected:
  StorageOverHTTP() : AnsweringTest(fakeapi::Reply{204, "", "", {}}) {}
};

// Query keys: only the set ones, in declaration order, a false or zero one
// too; an absent record adds no query at all.
TEST_F(StorageOverHTTP, QueriesKeepTheirOrderAndTheirFalseAndZeroValues) {
  ListCephEventsParams all;
  all.Limit = 50;
  all.Channel = ListCephEventsParamsChannel(ListCephEventsParamsChannel::kAudit);
  all.Level = ListCephEventsParamsLevel(ListCephEventsParamsLevel::kWarning);
  ListCephEventsParams level_only;
  level_only.Level = ListCephEventsParamsLevel("error");
  ListCephEventsParams zero_limit;
  zero_limit.Limit = 0;
  ListCephEventsParams odd_channel;
  odd_channel.Channel = ListCephEventsParamsChannel("mgr log&x");
  ListCephEventsParams unset;
  RemoveCephHostParams force;
  force.Force = true;
  RemoveCephHostParams both_false;
  both_false.Force = false;
  both_false.Offline = false;
  RemoveCephHostParams offline_only;
  offline_only.Offline = true;
  DeleteCephPoolParams confirmed;
  confirmed.Confirm = true;
  DeleteCephPoolParams not_confirmed;

  const std::string events = "/v1/admin/storage/ceph/events";
  const std::string host = "/v1/admin/storage/ceph/hosts/ceph-1";
  const std::string pool = "/v1/admin/storage/ceph/pools/rbd";
  struct Case {
    const char* name;
    std::function<bool()> call;
    std::string method;
    std::string path;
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
    fake_.ClearRequests();
    ASSERT_TRUE(c.call()) << c.name;
    auto r = OnlyRequest();
    EXPECT_EQ(r.method, c.method) << c.name;
    EXPECT_EQ(r.path, c.path) << c.name;
    EXPECT_EQ(r.query, c.query) << c.name;
    EXPECT_EQ(r.body, "") << c.name;
    EXPECT_EQ(r.Header("Content-Type"), "") << c.name;
  }
}

// What each request carries: method, path, content type and the exact body
// (keys in order; optional keys only when set, also when false, zero or
// empty; required keys always, a list or map never set as null).
TEST_F(StorageOverHTTP, RequestsCarryTheirExactBodies) {
  UpdateStorageClassRequest not_default;
  not_default.IsDefault = false;
  UpdateStorageClassRequest empty_qos;
  empty_qos.Qos = StorageClassQoS{};
  CreateStorageClassRequest klass;
  klass.Name = "fast";
  klass.Driver = CreateStorageClassRequestDriver(CreateStorageClassRequestDriver::kCephRbd);
  klass.Pool = "rbd";
  klass.Options = Map<std::string>{{"b", "2"}, {"a", "1"}};
  CreateStoragePoolRequest pool_no_disks;
  pool_no_disks.Name = "p";
  CreateStoragePoolRequest pool_two;
  pool_two.Name = "p";
  pool_two.Disks = List<std::string>{"/dev/sdb", "/dev/sdc"};
  CreateStoragePoolRequest pool_ceph;
  pool_ceph.Name = "p";
  pool_ceph.Disks = List<std::string>::Empty();
  pool_ceph.Driver = CreateStoragePoolRequestDriver("ceph-rbd");
  pool_ceph.ForceWipe = false;
  ExtendStoragePoolRequest extend_empty;
  extend_empty.Disks = List<std::string>::Empty();
  ShrinkStoragePoolRequest shrink;
  shrink.Disks = List<std::string>{"/dev/sdc"};
  CephBootstrapRequest bootstrap;
  bootstrap.Placement = Map<CephDaemonPlacement>{{"mon", CephDaemonPlacement{}}, {"mgr", CephDaemonPlacement{}}};
  bootstrap.OsdPaths = List<CephOSDPath>{CephOSDPath{}};
  CephClusterPatchRequest mgr_zero;
  mgr_zero.MgrCount = 0;
  CephTeardownRequest teardown;
  CephTeardownRequest teardown_zap;
  teardown_zap.ZapDisks = true;
  CephFlagsRequest flags_empty;
  flags_empty.Flags = Map<bool>::Empty();
  CephFlagsRequest flags_two;
  flags_two.Flags = Map<bool>{{"b", true}, {"a", false}};
  CephRGWDeployRequest rgw;
  rgw.Enabled = false;
  rgw.FrontendPort = 0;
  DrainCephHostJSONRequestBody zap;
  zap.ZapOsds = true;
  CephHostMaintenanceRequest odd_action;
  odd_action.Action = CephHostMaintenanceRequestAction("reboot");
  CephOSDAddRequest osd;
  osd.Device = "/dev/sdd";
  osd.Host = "ceph-1";
  CephOSDActionRequest not_forced;
  not_forced.Force = false;
  CephOSDPurgeRequest purge;
  purge.Zap = true;
  CephPoolCreateRequest ceph_pool;
  ceph_pool.Name = "rbd";
  CephPoolUpdateRequest size_zero;
  size_zero.Size = 0;

  const std::string ceph = "/v1/admin/storage/ceph";
  struct Case {
    std::string name;
    std::function<bool()> call;
    std::string method;
    std::string path;
    std::string content_type;  // "" for none
    std::string body;
  } cases[] = {
      {"class create", [&] { return bool(client_.CreateStorageClassWithResponse(ctx_, klass)); }, "POST",
       "/v1/storage-classes", "application/json",
       R"({"driver":"ceph-rbd","name":"fast","options":{"a":"1","b":"2"},"pool":"rbd"})"},
      {"class update with nothing set", [&] { return bool(client_.UpdateStorageClassWithResponse(ctx_, "fast", {})); },
       "PATCH", "/v1/storage-classes/fast", "application/json", "{}"},
      {"class update not default",
       [&] { return bool(client_.UpdateStorageClassWithResponse(ctx_, "fast", not_default)); }, "PATCH",
       "/v1/storage-classes/fast", "application/json", R"({"isDefault":false})"},
      {"class update with an empty qos",
       [&] { return bool(client_.UpdateStorageClassWithResponse(ctx_, "fast", empty_qos)); }, "PATCH",
       "/v1/storage-classes/fast", "application/json", R"({"qos":{}})"},
      {"class delete", [&] { return bool(client_.DeleteStorageClassWithResponse(ctx_, "fast")); }, "DELETE",
       "/v1/storage-classes/fast", "", ""},
      {"pool create with disks never set",
       [&] { return bool(client_.CreateStoragePoolWithResponse(ctx_, pool_no_disks)); }, "POST", "/v1/storage-pools",
       "application/json", R"({"disks":null,"name":"p"})"},
      {"pool create with name and disks", [&] { return bool(client_.CreateStoragePoolWithResponse(ctx_, pool_two)); },
       "POST", "/v1/storage-pools", "application/json", R"({"disks":["/dev/sdb","/dev/sdc"],"name":"p"})"},
      {"pool create with a driver outside the list and no wipe",
       [&] { return bool(client_.CreateStoragePoolWithResponse(ctx_, pool_ceph)); }, "POST", "/v1/storage-pools",
       "application/json", R"({"disks":[],"driver":"ceph-rbd","forceWipe":false,"name":"p"})"},
      {"pool extend with disks never set",
       [&] { return bool(client_.ExtendStoragePoolWithResponse(ctx_, "sp-1", {})); }, "POST",
       "/v1/storage-pools/sp-1/actions/extend", "application/json", R"({"disks":null})"},
      {"pool extend with an empty list",
       [&] { return bool(client_.ExtendStoragePoolWithResponse(ctx_, "sp-1", extend_empty)); }, "POST",
       "/v1/storage-pools/sp-1/actions/extend", "application/json", R"({"disks":[]})"},
      {"pool shrink", [&] { return bool(client_.ShrinkStoragePoolWithResponse(ctx_, "sp-1", shrink)); }, "POST",
       "/v1/storage-pools/sp-1/actions/shrink", "application/json", R"({"disks":["/dev/sdc"]})"},
      {"pool delete", [&] { return bool(client_.DeleteStoragePoolWithResponse(ctx_, "sp-1")); }, "DELETE",
       "/v1/storage-pools/sp-1", "", ""},
      {"bootstrap with nothing set", [&] { return bool(client_.BootstrapCephWithResponse(ctx_, {})); }, "POST",
       ceph + "/bootstrap", "application/json", "{}"},
      {"bootstrap places mgr before mon", [&] { return bool(client_.BootstrapCephWithResponse(ctx_, bootstrap)); },
       "POST", ceph + "/bootstrap", "application/json",
       R"({"osdPaths":[{"devices":null,"host":""}],"placement":{"mgr":{},"mon":{}}})"},
      {"cluster patch with nothing set", [&] { return bool(client_.UpdateCephClusterWithResponse(ctx_, {})); },
       "PATCH", ceph + "/cluster", "application/json", "{}"},
      {"cluster patch of mgrCount 0", [&] { return bool(client_.UpdateCephClusterWithResponse(ctx_, mgr_zero)); },
       "PATCH", ceph + "/cluster", "application/json", R"({"mgrCount":0})"},
      {"teardown unconfirmed", [&] { return bool(client_.TeardownCephWithResponse(ctx_, teardown)); }, "POST",
       ceph + "/teardown", "application/json", R"({"confirm":false})"},
      {"teardown zapping disks", [&] { return bool(client_.TeardownCephWithResponse(ctx_, teardown_zap)); }, "POST",
       ceph + "/teardown", "application/json", R"({"confirm":false,"zapDisks":true})"},
      {"upgrade to an empty image", [&] { return bool(client_.StartCephUpgradeWithResponse(ctx_, {})); }, "POST",
       ceph + "/upgrade", "application/json", R"({"image":""})"},
      {"upgrade pause has no body", [&] { return bool(client_.PauseCephUpgradeWithResponse(ctx_)); }, "POST",
       ceph + "/upgrade/pause", "", ""},
      {"upgrade resume has no body", [&] { return bool(client_.ResumeCephUpgradeWithResponse(ctx_)); }, "POST",
       ceph + "/upgrade/resume", "", ""},
      {"upgrade stop has no body", [&] { return bool(client_.StopCephUpgradeWithResponse(ctx_)); }, "POST",
       ceph + "/upgrade/stop", "", ""},
      {"archive all has no body", [&] { return bool(client_.ArchiveAllCephCrashesWithResponse(ctx_)); }, "POST",
       ceph + "/crashes/actions/archive-all", "", ""},
      {"flags never set", [&] { return bool(client_.SetCephFlagsWithResponse(ctx_, {})); }, "POST", ceph + "/flags",
       "application/json", R"({"flags":null})"},
      {"flags empty", [&] { return bool(client_.SetCephFlagsWithResponse(ctx_, flags_empty)); }, "POST",
       ceph + "/flags", "application/json", R"({"flags":{}})"},
      {"flags in key order", [&] { return bool(client_.SetCephFlagsWithResponse(ctx_, flags_two)); }, "POST",
       ceph + "/flags", "application/json", R"({"flags":{"a":false,"b":true}})"},
      {"gateway with false and zero", [&] { return bool(client_.DeployCephRGWWithResponse(ctx_, rgw)); }, "POST",
       ceph + "/rgw", "application/json", R"({"enabled":false,"frontendPort":0})"},
      {"drain with nothing set", [&] { return bool(client_.DrainCephHostWithResponse(ctx_, "ceph-1", {})); }, "POST",
       ceph + "/hosts/ceph-1/drain", "application/json", "{}"},
      {"drain zapping OSDs", [&] { return bool(client_.DrainCephHostWithResponse(ctx_, "ceph-1", zap)); }, "POST",
       ceph + "/hosts/ceph-1/drain", "application/json", R"({"zapOsds":true})"},
      {"maintenance with no action", [&] { return bool(client_.CephHostMaintenanceWithResponse(ctx_, "ceph-1", {})); },
       "POST", ceph + "/hosts/ceph-1/maintenance", "application/json", R"({"action":""})"},
      {"maintenance with an action outside the list",
       [&] { return bool(client_.CephHostMaintenanceWithResponse(ctx_, "ceph-1", odd_action)); }, "POST",
       ceph + "/hosts/ceph-1/maintenance", "application/json", R"({"action":"reboot"})"},
      {"OSD add without a device class", [&] { return bool(client_.AddCephOSDWithResponse(ctx_, osd)); }, "POST",
       ceph + "/osds", "application/json", R"({"device":"/dev/sdd","host":"ceph-1"})"},
      {"OSD add with nothing set", [&] { return bool(client_.AddCephOSDWithResponse(ctx_, {})); }, "POST",
       ceph + "/osds", "application/json", R"({"device":"","host":""})"},
      {"OSD destroy with nothing set", [&] { return bool(client_.OsdDestroyWithResponse(ctx_, 3, {})); }, "POST",
       ceph + "/osds/3/destroy", "application/json", "{}"},
      {"OSD out not forced", [&] { return bool(client_.OsdOutWithResponse(ctx_, 12, not_forced)); }, "POST",
       ceph + "/osds/12/out", "application/json", R"({"force":false})"},
      {"OSD 0 in has no body", [&] { return bool(client_.OsdInWithResponse(ctx_, 0)); }, "POST", ceph + "/osds/0/in",
       "", ""},
      {"OSD -1 in is sent unchecked", [&] { return bool(client_.OsdInWithResponse(ctx_, -1)); }, "POST",
       ceph + "/osds/-1/in", "", ""},
      {"OSD purge zapping", [&] { return bool(client_.PurgeOSDWithResponse(ctx_, 7, purge)); }, "POST",
       ceph + "/osds/7/purge", "application/json", R"({"zap":true})"},
      {"OSD reweight to 0", [&] { return bool(client_.OsdReweightWithResponse(ctx_, 7, {})); }, "POST",
       ceph + "/osds/7/reweight", "application/json", R"({"weight":0})"},
      {"Ceph pool with only a name", [&] { return bool(client_.CreateCephPoolWithResponse(ctx_, ceph_pool)); },
       "POST", ceph + "/pools", "application/json", R"({"name":"rbd"})"},
      {"Ceph pool update with nothing set", [&] { return bool(client_.UpdateCephPoolWithResponse(ctx_, "rbd", {})); },
       "PATCH", ceph + "/pools/rbd", "application/json", "{}"},
      {"Ceph pool update of size 0",
       [&] { return bool(client_.UpdateCephPoolWithResponse(ctx_, "rbd", size_zero)); }, "PATCH",
       ceph + "/pools/rbd", "application/json", R"({"size":0})"},
      {"stream variant keeps its content type",
       [&] {
         return bool(client_.DrainCephHostWithBodyWithResponse(ctx_, "ceph-1", "application/merge-patch+json",
                                                               base::http::BytesBody(R"({"zapOsds":false})")));
       },
       "POST", ceph + "/hosts/ceph-1/drain", "application/merge-patch+json", R"({"zapOsds":false})"},
  };
  for (const auto& c : cases) {
    fake_.ClearRequests();
    ASSERT_TRUE(c.call()) << c.name;
    auto r = OnlyRequest();
    EXPECT_EQ(r.method, c.method) << c.name;
    EXPECT_EQ(r.path, c.path) << c.name;
    EXPECT_EQ(r.query, "") << c.name;
    EXPECT_EQ(r.Header("Content-Type"), c.content_type) << c.name;
    EXPECT_EQ(r.body, c.body) << c.name;
  }
}

// Which typed field each answer fills: the first declared status equal to the
// answer's, with "json" (case-sensitive) in its content type; nothing else.
TEST_F(StorageOverHTTP, EachDeclaredStatusFillsItsOwnField) {
  const std::string problem = R"({"code":"CONFLICT","status":409,"title":"Conflict","type":"about:blank","requestId":"r"})";
  const std::string klass = R"({"name":"fast","driver":"ceph-rbd","pool":"rbd","state":"active"})";
  const std::string pool = R"({"id":"sp-1","name":"p","driver":"lvm-thin","state":"healthy","devicePaths":["/dev/sdb"]})";
  const std::string intent = R"({"id":"nsi-1","nodeId":"n1","op":"create-pool","state":"pending","actor":"u"})";
  const std::string view = R"({"exists":true,"configured":true,"bootstrapFailed":false})";
  const std::string upgrade = R"({"inProgress":true,"targetImage":"quay.io/ceph/ceph:v19"})";
  const std::string osd = R"({"id":3,"host":"ceph-1","in":true,"up":true})";
  const std::string ceph_pool = R"({"name":"rbd","size":3,"minSize":2,"failureDomain":"host","system":false})";

#define FIELD(r, f) std::pair<std::string, bool>(#f, (r)->f.has_value())
  using Fields = std::vector<std::pair<std::string, bool>>;
  struct Case {
    std::string name;
    int status;
    std::string content_type;
    std::string body;
    std::function<base::Result<Fields>()> call;
    std::string filled;  // the one field filled, "" for none
  } cases[] = {
      {"class created", 201, "application/json", klass,
       [&]() -> base::Result<Fields> {
         auto r = client_.CreateStorageClassWithResponse(ctx_, {});
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON201), FIELD(r, ApplicationproblemJSON400), FIELD(r, ApplicationproblemJSON403),
                       FIELD(r, ApplicationproblemJSON409)};
       },
       "JSON201"},
      {"class answered 200", 200, "application/json", klass,
       [&]() -> base::Result<Fields> {
         auto r = client_.CreateStorageClassWithResponse(ctx_, {});
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON201)};
       },
       ""},
      {"class missing as text", 404, "text/plain", "no such class",
       [&]() -> base::Result<Fields> {
         auto r = client_.GetStorageClassWithResponse(ctx_, "fast");
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON200), FIELD(r, ApplicationproblemJSON404)};
       },
       ""},
      {"class delete missing", 404, "application/problem+json", problem,
       [&]() -> base::Result<Fields> {
         auto r = client_.DeleteStorageClassWithResponse(ctx_, "fast");
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, ApplicationproblemJSON403), FIELD(r, ApplicationproblemJSON404),
                       FIELD(r, ApplicationproblemJSON409)};
       },
       "ApplicationproblemJSON404"},
      {"class update conflict", 409, "application/problem+json", problem,
       [&]() -> base::Result<Fields> {
         auto r = client_.UpdateStorageClassWithResponse(ctx_, "fast", {});
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON200), FIELD(r, ApplicationproblemJSON404), FIELD(r, ApplicationproblemJSON409)};
       },
       "ApplicationproblemJSON409"},
      {"pool created at once", 201, "application/json", pool,
       [&]() -> base::Result<Fields> {
         auto r = client_.CreateStoragePoolWithResponse(ctx_, {});
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON201), FIELD(r, JSON202), FIELD(r, ApplicationproblemJSON400),
                       FIELD(r, ApplicationproblemJSON409)};
       },
       "JSON201"},
      {"pool create queued", 202, "application/json", intent,
       [&]() -> base::Result<Fields> {
         auto r = client_.CreateStoragePoolWithResponse(ctx_, {});
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON201), FIELD(r, JSON202)};
       },
       "JSON202"},
      {"pool create declares no 403", 403, "application/problem+json", problem,
       [&]() -> base::Result<Fields> {
         auto r = client_.CreateStoragePoolWithResponse(ctx_, {});
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON201), FIELD(r, JSON202), FIELD(r, ApplicationproblemJSON400),
                       FIELD(r, ApplicationproblemJSON409)};
       },
       ""},
      {"pool extend queued", 202, "application/json", intent,
       [&]() -> base::Result<Fields> {
         auto r = client_.ExtendStoragePoolWithResponse(ctx_, "sp-1", {});
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON200), FIELD(r, JSON202), FIELD(r, ApplicationproblemJSON404)};
       },
       "JSON202"},
      {"pool shrunk at once", 200, "application/json", pool,
       [&]() -> base::Result<Fields> {
         auto r = client_.ShrinkStoragePoolWithResponse(ctx_, "sp-1", {});
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON200), FIELD(r, JSON202)};
       },
       "JSON200"},
      {"pool deleted at once", 204, "", "",
       [&]() -> base::Result<Fields> {
         auto r = client_.DeleteStoragePoolWithResponse(ctx_, "sp-1");
         if (!r) return std::unexpected(r.error());
         if (r->StatusCode() != 204) return base::Fail("status " + std::to_string(r->StatusCode()));
         return Fields{FIELD(r, JSON202), FIELD(r, ApplicationproblemJSON404), FIELD(r, ApplicationproblemJSON409)};
       },
       ""},
      {"pool delete queued", 202, "application/json", intent,
       [&]() -> base::Result<Fields> {
         auto r = client_.DeleteStoragePoolWithResponse(ctx_, "sp-1");
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON202), FIELD(r, ApplicationproblemJSON404)};
       },
       "JSON202"},
      {"intent missing", 404, "application/problem+json", problem,
       [&]() -> base::Result<Fields> {
         auto r = client_.GetNodeStorageIntentWithResponse(ctx_, "nsi-1");
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON200), FIELD(r, ApplicationproblemJSON404)};
       },
       "ApplicationproblemJSON404"},
      {"bootstrap accepted with a charset", 202, "application/json; charset=utf-8", view,
       [&]() -> base::Result<Fields> {
         auto r = client_.BootstrapCephWithResponse(ctx_, {});
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON202), FIELD(r, ApplicationproblemJSON400), FIELD(r, ApplicationproblemJSON403)};
       },
       "JSON202"},
      {"bootstrap accepted as text", 202, "text/plain", view,
       [&]() -> base::Result<Fields> {
         auto r = client_.BootstrapCephWithResponse(ctx_, {});
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON202)};
       },
       ""},
      {"bootstrap accepted in upper case", 202, "APPLICATION/JSON", view,
       [&]() -> base::Result<Fields> {
         auto r = client_.BootstrapCephWithResponse(ctx_, {});
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON202)};
       },
       ""},
      {"bootstrap answered 200", 200, "application/json", view,
       [&]() -> base::Result<Fields> {
         auto r = client_.BootstrapCephWithResponse(ctx_, {});
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON202)};
       },
       ""},
      {"bootstrap declares no 409", 409, "application/problem+json", problem,
       [&]() -> base::Result<Fields> {
         auto r = client_.BootstrapCephWithResponse(ctx_, {});
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON202), FIELD(r, ApplicationproblemJSON400), FIELD(r, ApplicationproblemJSON403)};
       },
       ""},
      {"cluster patch of a missing cluster", 404, "application/problem+json", problem,
       [&]() -> base::Result<Fields> {
         auto r = client_.UpdateCephClusterWithResponse(ctx_, {});
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON202), FIELD(r, ApplicationproblemJSON404), FIELD(r, ApplicationproblemJSON409)};
       },
       "ApplicationproblemJSON404"},
      {"status unavailable", 503, "application/problem+json", problem,
       [&]() -> base::Result<Fields> {
         auto r = client_.GetCephStatusWithResponse(ctx_);
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON200), FIELD(r, ApplicationproblemJSON403), FIELD(r, ApplicationproblemJSON503)};
       },
       "ApplicationproblemJSON503"},
      {"teardown declares no 503", 503, "application/problem+json", problem,
       [&]() -> base::Result<Fields> {
         auto r = client_.TeardownCephWithResponse(ctx_, {});
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON202), FIELD(r, ApplicationproblemJSON409)};
       },
       ""},
      {"upgrade started", 202, "application/json", upgrade,
       [&]() -> base::Result<Fields> {
         auto r = client_.StartCephUpgradeWithResponse(ctx_, {});
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON202), FIELD(r, ApplicationproblemJSON409), FIELD(r, ApplicationproblemJSON503)};
       },
       "JSON202"},
      {"upgrade paused", 202, "application/json", upgrade,
       [&]() -> base::Result<Fields> {
         auto r = client_.PauseCephUpgradeWithResponse(ctx_);
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON202), FIELD(r, ApplicationproblemJSON503)};
       },
       "JSON202"},
      {"archive all acknowledged", 200, "application/json", R"({"acknowledged":true})",
       [&]() -> base::Result<Fields> {
         auto r = client_.ArchiveAllCephCrashesWithResponse(ctx_);
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON200), FIELD(r, ApplicationproblemJSON503)};
       },
       "JSON200"},
      {"archive all declares no 403", 403, "application/problem+json", problem,
       [&]() -> base::Result<Fields> {
         auto r = client_.ArchiveAllCephCrashesWithResponse(ctx_);
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON200), FIELD(r, ApplicationproblemJSON503)};
       },
       ""},
      {"crash missing", 404, "application/problem+json", problem,
       [&]() -> base::Result<Fields> {
         auto r = client_.ArchiveCephCrashWithResponse(ctx_, "c-1");
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON200), FIELD(r, ApplicationproblemJSON404), FIELD(r, ApplicationproblemJSON503)};
       },
       "ApplicationproblemJSON404"},
      {"events refused", 400, "application/problem+json", problem,
       [&]() -> base::Result<Fields> {
         auto r = client_.ListCephEventsWithResponse(ctx_, nullptr);
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON200), FIELD(r, ApplicationproblemJSON400), FIELD(r, ApplicationproblemJSON403)};
       },
       "ApplicationproblemJSON400"},
      {"flags set", 200, "application/json", R"({"flags":["noout"]})",
       [&]() -> base::Result<Fields> {
         auto r = client_.SetCephFlagsWithResponse(ctx_, {});
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON200), FIELD(r, ApplicationproblemJSON400)};
       },
       "JSON200"},
      {"gateway answered 200", 200, "application/json", view,
       [&]() -> base::Result<Fields> {
         auto r = client_.DeployCephRGWWithResponse(ctx_, {});
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON202), FIELD(r, ApplicationproblemJSON409)};
       },
       ""},
      {"gateway deployed", 202, "application/json", view,
       [&]() -> base::Result<Fields> {
         auto r = client_.DeployCephRGWWithResponse(ctx_, {});
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON202), FIELD(r, ApplicationproblemJSON409)};
       },
       "JSON202"},
      {"host drained", 202, "application/json", R"({"ok":true})",
       [&]() -> base::Result<Fields> {
         auto r = client_.DrainCephHostWithResponse(ctx_, "ceph-1", {});
         if (!r) return std::unexpected(r.error());
         if (r->StatusCode() != 202) return base::Fail("status " + std::to_string(r->StatusCode()));
         return Fields{FIELD(r, ApplicationproblemJSON400), FIELD(r, ApplicationproblemJSON403),
                       FIELD(r, ApplicationproblemJSON503)};
       },
       ""},
      {"maintenance refused", 400, "application/problem+json", problem,
       [&]() -> base::Result<Fields> {
         auto r = client_.CephHostMaintenanceWithResponse(ctx_, "ceph-1", {});
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, ApplicationproblemJSON400), FIELD(r, ApplicationproblemJSON403)};
       },
       "ApplicationproblemJSON400"},
      {"monitors unavailable", 503, "application/problem+json", problem,
       [&]() -> base::Result<Fields> {
         auto r = client_.ListCephMonsWithResponse(ctx_);
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON200), FIELD(r, ApplicationproblemJSON503)};
       },
       "ApplicationproblemJSON503"},
      {"monitors unavailable as text", 503, "text/plain", problem,
       [&]() -> base::Result<Fields> {
         auto r = client_.ListCephMonsWithResponse(ctx_);
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON200), FIELD(r, ApplicationproblemJSON503)};
       },
       ""},
      {"candidates declare no 503", 503, "application/problem+json", problem,
       [&]() -> base::Result<Fields> {
         auto r = client_.ListCephOSDCandidatesWithResponse(ctx_);
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON200), FIELD(r, ApplicationproblemJSON403)};
       },
       ""},
      {"OSDs unavailable", 503, "application/problem+json", problem,
       [&]() -> base::Result<Fields> {
         auto r = client_.ListCephOSDsWithResponse(ctx_);
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON200), FIELD(r, ApplicationproblemJSON403), FIELD(r, ApplicationproblemJSON503)};
       },
       "ApplicationproblemJSON503"},
      {"OSD add accepted", 202, "application/json", osd,
       [&]() -> base::Result<Fields> {
         auto r = client_.AddCephOSDWithResponse(ctx_, {});
         if (!r) return std::unexpected(r.error());
         if (r->StatusCode() != 202) return base::Fail("status " + std::to_string(r->StatusCode()));
         return Fields{FIELD(r, ApplicationproblemJSON400), FIELD(r, ApplicationproblemJSON403),
                       FIELD(r, ApplicationproblemJSON503)};
       },
       ""},
      {"OSD destroy conflict", 409, "application/problem+json", problem,
       [&]() -> base::Result<Fields> {
         auto r = client_.OsdDestroyWithResponse(ctx_, 3, {});
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON200), FIELD(r, ApplicationproblemJSON409), FIELD(r, ApplicationproblemJSON503)};
       },
       "ApplicationproblemJSON409"},
      {"OSD in declares no 409", 409, "application/problem+json", problem,
       [&]() -> base::Result<Fields> {
         auto r = client_.OsdInWithResponse(ctx_, 3);
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON200), FIELD(r, ApplicationproblemJSON400), FIELD(r, ApplicationproblemJSON503)};
       },
       ""},
      {"OSD reweight declares no 409", 409, "application/problem+json", problem,
       [&]() -> base::Result<Fields> {
         auto r = client_.OsdReweightWithResponse(ctx_, 3, {});
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON200), FIELD(r, ApplicationproblemJSON400)};
       },
       ""},
      {"OSD out done", 200, "application/json", osd,
       [&]() -> base::Result<Fields> {
         auto r = client_.OsdOutWithResponse(ctx_, 3, {});
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON200), FIELD(r, ApplicationproblemJSON409)};
       },
       "JSON200"},
      {"Ceph pool created", 202, "application/json", ceph_pool,
       [&]() -> base::Result<Fields> {
         auto r = client_.CreateCephPoolWithResponse(ctx_, {});
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON202), FIELD(r, ApplicationproblemJSON400), FIELD(r, ApplicationproblemJSON403)};
       },
       "JSON202"},
      {"Ceph pool answered 201", 201, "application/json", ceph_pool,
       [&]() -> base::Result<Fields> {
         auto r = client_.CreateCephPoolWithResponse(ctx_, {});
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON202)};
       },
       ""},
      {"Ceph pool delete conflict", 409, "application/problem+json", problem,
       [&]() -> base::Result<Fields> {
         auto r = client_.DeleteCephPoolWithResponse(ctx_, "rbd", nullptr);
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, ApplicationproblemJSON400), FIELD(r, ApplicationproblemJSON404),
                       FIELD(r, ApplicationproblemJSON409)};
       },
       "ApplicationproblemJSON409"},
      {"Ceph pool update forbidden", 403, "application/problem+json", problem,
       [&]() -> base::Result<Fields> {
         auto r = client_.UpdateCephPoolWithResponse(ctx_, "rbd", {});
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON202), FIELD(r, ApplicationproblemJSON403), FIELD(r, ApplicationproblemJSON404)};
       },
       "ApplicationproblemJSON403"},
  };
#undef FIELD
  for (const auto& c : cases) {
    Answer(c.status, c.content_type, c.body);
    auto fields = c.call();
    ASSERT_TRUE(fields) << c.name << ": " << fields.error().Text();
    for (const auto& [field, set] : *fields) EXPECT_EQ(set, field == c.filled) << c.name << ": " << field;
  }
}

// A matched body that does not decode fails the whole call; null fills a
// record of zero values; an unmatched one is never decoded.
TEST_F(StorageOverHTTP, AMatchedBodyThatDoesNotDecodeFailsTheCall) {
  struct Case {
    const char* name;
    int status;
    const char* body;
    std::function<bool()> call;  // true when the call succeeded
  } failing[] = {
      {"class created, not JSON", 201, "{not json", [&] { return bool(client_.CreateStorageClassWithResponse(ctx_, {})); }},
      {"intent not a record", 202, R"(["nsi-1"])", [&] { return bool(client_.CreateStoragePoolWithResponse(ctx_, {})); }},
      {"bootstrap, not JSON", 202, "<html>", [&] { return bool(client_.BootstrapCephWithResponse(ctx_, {})); }},
      {"bootstrap, empty JSON body", 202, "", [&] { return bool(client_.BootstrapCephWithResponse(ctx_, {})); }},
      {"status with a fraction of bytes", 200, R"({"fsid":"f","health":"HEALTH_OK","bytesUsed":1.5})",
       [&] { return bool(client_.GetCephStatusWithResponse(ctx_)); }},
      {"candidate recorded at no time", 200,
       R"({"items":[{"host":"h","nodeId":"n","devices":[],"disks":[{"path":"/dev/sdb","recordedAt":"yesterday"}]}]})",
       [&] { return bool(client_.ListCephOSDCandidatesWithResponse(ctx_)); }},
  };
  for (const auto& c : failing) {
    Answer(c.status, "application/json", c.body);
    EXPECT_FALSE(c.call()) << c.name;
  }

  Answer(202, "application/json", "null");
  auto null_view = client_.BootstrapCephWithResponse(ctx_, {});
  ASSERT_TRUE(null_view) << null_view.error().Text();
  ASSERT_TRUE(null_view->JSON202);
  EXPECT_EQ(*null_view->JSON202, CephClusterView{});

  Answer(404, "text/plain", "{not json");
  auto text = client_.GetStorageClassWithResponse(ctx_, "fast");
  ASSERT_TRUE(text);
  EXPECT_EQ(text->StatusCode(), 404);
  EXPECT_EQ(text->Body, "{not json");
}

// Records as the platform sends them: values outside an enumeration pass,
// absent optionals stay absent (apart from present and empty), text times
// stay text.
TEST_F(StorageOverHTTP, RecordsDecodeAsTheyCome) {
  Answer(200, "application/json",
         R"({"name":"fast","state":"retired","driver":"ceph-rbd","options":{},"qos":{"maxIopsLimit":0},)"
         R"("createdAt":"2024-05-01T10:00:00+02:00","isDefault":true,"somethingNew":[1]})");
  auto klass = client_.GetStorageClassWithResponse(ctx_, "fast");
  ASSERT_TRUE(klass && klass->JSON200) << (klass ? klass->Body : klass.error().Text());
  EXPECT_EQ(klass->JSON200->State.Value(), "retired");
  EXPECT_FALSE(klass->JSON200->State.Valid());
  EXPECT_TRUE(klass->JSON200->IsDefault);
  ASSERT_TRUE(klass->JSON200->Qos);
  EXPECT_EQ(klass->JSON200->Qos->MaxIopsLimit, 0);
  EXPECT_FALSE(klass->JSON200->Qos->DefaultIopsLimit);
  EXPECT_FALSE(klass->JSON200->Description);

  Answer(200, "application/json",
         R"({"storageClass":"fast","driver":"lvm-thin","state":"degraded","usedPercent":42.5,"totalBytes":10995116277760})");
  auto stats = client_.GetStorageClassStatsWithResponse(ctx_, "fast");
  ASSERT_TRUE(stats && stats->JSON200);
  EXPECT_DOUBLE_EQ(stats->JSON200->UsedPercent, 42.5);
  EXPECT_EQ(stats->JSON200->TotalBytes, 10995116277760LL);
  EXPECT_FALSE(stats->JSON200->LastPolledAt);

  Answer(200, "application/json",
         R"({"pool":"p","poolId":"sp-1","driver":"zfs","items":[{"kind":"thin-pool","lvName":"tp","sizeBytes":1,)"
         R"("sampledAt":"2024-05-01T10:00:00Z"},{"kind":"volume","lvName":"v","sizeBytes":2,"sampledAt":)"
         R"("2024-05-01T10:00:00Z","mappedTo":{"id":"vol-1","type":"volume","state":"attached"}}]})");
  auto contents = client_.GetStoragePoolContentsWithResponse(ctx_, "sp-1");
  ASSERT_TRUE(contents && contents->JSON200);
  ASSERT_EQ(contents->JSON200->Items.size(), 2u);
  EXPECT_FALSE(contents->JSON200->Items[0].MappedTo);
  ASSERT_TRUE(contents->JSON200->Items[1].MappedTo);
  EXPECT_EQ(contents->JSON200->Items[1].MappedTo->Type,
            PoolContentMappingType(PoolContentMappingType::kVolume));
  EXPECT_EQ(contents->JSON200->Driver, PoolContentsDriver(PoolContentsDriver::kZfs));

  Answer(202, "application/json",
         R"({"id":"nsi-1","nodeId":"n1","op":"extend-pool","state":"running","actor":"u","args":{"disks":["/dev/sdc"]}})");
  auto queued = client_.ExtendStoragePoolWithResponse(ctx_, "sp-1", {});
  ASSERT_TRUE(queued && queued->JSON202);
  EXPECT_FALSE(queued->JSON200);
  EXPECT_EQ(queued->JSON202->Op, NodeStorageIntentOp(NodeStorageIntentOp::kExtendPool));
  EXPECT_TRUE(queued->JSON202->Args);
  EXPECT_FALSE(queued->JSON202->Result);

  Answer(200, "application/json", R"({"desired":null,"status":{"phase":"rebuilding","health":"HEALTH_WARN"}})");
  auto view = client_.GetCephClusterWithResponse(ctx_);
  ASSERT_TRUE(view && view->JSON200);
  EXPECT_FALSE(view->JSON200->Desired);
  EXPECT_FALSE(view->JSON200->Exists);
  EXPECT_FALSE(view->JSON200->Configured);
  EXPECT_FALSE(view->JSON200->BootstrapFailed);
  ASSERT_TRUE(view->JSON200->Status);
  EXPECT_EQ(view->JSON200->Status->Phase.Value(), "rebuilding");
  EXPECT_FALSE(view->JSON200->Status->Phase.Valid());
  EXPECT_EQ(view->JSON200->Status->Health, "HEALTH_WARN");

  Answer(200, "application/json",
         R"({"fsid":"f","health":"NONE","monCount":3,"osdCount":6,"pgStates":[{"count":128,"state":"active+clean"}]})");
  auto status = client_.GetCephStatusWithResponse(ctx_);
  ASSERT_TRUE(status && status->JSON200);
  EXPECT_EQ(status->JSON200->Health, CephStatusHealth(CephStatusHealth::kNONE));
  ASSERT_TRUE(status->JSON200->PgStates);
  EXPECT_EQ((*status->JSON200->PgStates)[0].Count, 128);
  EXPECT_FALSE(status->JSON200->Cluster);

  Answer(200, "application/json", R"({"items":[{"id":"c-1","timestamp":"not a time","backtrace":["a","b"]}]})");
  auto crashes = client_.ListCephCrashesWithResponse(ctx_);
  ASSERT_TRUE(crashes && crashes->JSON200 && crashes->JSON200->Items);
  EXPECT_EQ((*crashes->JSON200->Items)[0].Timestamp, "not a time");
  EXPECT_FALSE(crashes->JSON200->Cluster);

  Answer(200, "application/json", R"({"acknowledged":true})");
  auto archived = client_.ArchiveAllCephCrashesWithResponse(ctx_);
  ASSERT_TRUE(archived && archived->JSON200);
  EXPECT_EQ(archived->JSON200->Acknowledged, true);
  EXPECT_FALSE(archived->JSON200->Scope);

  Answer(200, "application/json", R"({"flags":["noout","norebalance"]})");
  auto flags = client_.SetCephFlagsWithResponse(ctx_, {});
  ASSERT_TRUE(flags && flags->JSON200 && flags->JSON200->Flags);
  EXPECT_EQ(*flags->JSON200->Flags, (List<std::string>{"noout", "norebalance"}));

  Answer(200, "application/json", R"({"cluster":{"phase":"ready"}})");
  auto hosts = client_.ListCephHostsWithResponse(ctx_);
  ASSERT_TRUE(hosts && hosts->JSON200);
  ASSERT_TRUE(hosts->JSON200->Cluster);
  EXPECT_EQ(hosts->JSON200->Cluster->Phase, CephClusterStatusPhase(CephClusterStatusPhase::kReady));
  EXPECT_FALSE(hosts->JSON200->Items);

  Answer(200, "application/json", R"({})");
  auto classes = client_.ListCephDeviceClassesWithResponse(ctx_);
  ASSERT_TRUE(classes && classes->JSON200);
  EXPECT_TRUE(classes->JSON200->Items.empty());

  Answer(200, "application/json", R"({"items":[{"osdId":4,"host":"h","done":false,"startedAt":"a while ago"}]})");
  auto removals = client_.ListCephOSDRemovalsWithResponse(ctx_);
  ASSERT_TRUE(removals && removals->JSON200);
  ASSERT_EQ(removals->JSON200->Items.size(), 1u);
  EXPECT_EQ(removals->JSON200->Items[0].StartedAt, "a while ago");

  Answer(200, "application/json",
         R"({"items":[{"host":"h","nodeId":"n","devices":["/dev/sdb"],"disks":[{"path":"/dev/sdb","byId":"b",)"
         R"("recordedAt":"2024-05-01T10:00:00Z","usage":"zfs-member","sizeBytes":4000000000000}]}]})");
  auto candidates = client_.ListCephOSDCandidatesWithResponse(ctx_);
  ASSERT_TRUE(candidates && candidates->JSON200);
  const auto& disk = candidates->JSON200->Items.at(0).Disks.at(0);
  EXPECT_EQ(disk.Usage.Value(), "zfs-member");
  EXPECT_FALSE(disk.Usage.Valid());
  EXPECT_FALSE(disk.Serial);

  Answer(200, "application/json", R"({"id":12,"host":"h","in":false,"up":true,"utilPercent":0.25})");
  auto out = client_.OsdOutWithResponse(ctx_, 12, {});
  ASSERT_TRUE(out && out->JSON200);
  EXPECT_EQ(out->JSON200->Id, 12);
  EXPECT_FALSE(out->JSON200->In);
  EXPECT_EQ(out->JSON200->UtilPercent, 0.25);

  Answer(200, "application/json", R"({"cluster":{"phase":"ready"}})");
  auto no_items = client_.ListCephPoolsWithResponse(ctx_);
  ASSERT_TRUE(no_items && no_items->JSON200);
  EXPECT_FALSE(no_items->JSON200->Items);
  Answer(200, "application/json", R"({"items":[]})");
  auto empty_items = client_.ListCephPoolsWithResponse(ctx_);
  ASSERT_TRUE(empty_items && empty_items->JSON200);
  ASSERT_TRUE(empty_items->JSON200->Items);
  EXPECT_TRUE(empty_items->JSON200->Items->empty());

  Answer(202, "application/json", R"({"name":"rbd","size":3,"minSize":2,"state":"waiting","maxBytes":0})");
  auto ceph_pool = client_.UpdateCephPoolWithResponse(ctx_, "rbd", {});
  ASSERT_TRUE(ceph_pool && ceph_pool->JSON202);
  EXPECT_EQ(ceph_pool->JSON202->State, CephPoolState(CephPoolState::kWaiting));
  EXPECT_EQ(ceph_pool->JSON202->MaxBytes, 0);
  EXPECT_FALSE(ceph_pool->JSON202->StoredBytes);
  EXPECT_FALSE(ceph_pool->JSON202->System);
}

// --- Without the wire ------------------------------------------------------------

// Each text parameter is one escaped path segment; the OSD number is its
// decimal digits; a base path of the server stays in front.
TEST(StoragePaths, ParametersStayInTheirOneSegment) {
  struct Case {
    const char* name;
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
    ASSERT_TRUE(c.built) << c.name << ": " << c.built.error().Text();
    EXPECT_EQ(c.built->url, c.want) << c.name;
  }
}

TEST(StorageEnumerations, ValidAcceptsExactlyTheListedValues) {
  struct Case {
    const char* name;
    std::function<bool(const char*)> valid;
    std::vector<const char*> accepted;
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
    for (const char* v : c.refused) EXPECT_FALSE(c.valid(v)) << c.name << " '" << v << "'";
  }
}

}  // namespace
}  // namespace gen
