// The exact JSON of the storage API's request bodies
// (api/openapi/storage.yaml) as they reach the fake platform over loopback
// HTTP: required keys always, optional ones only when set, maps in key
// order.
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

// --- Over the wire -----------------------------------------------------------

using areatest::StorageOverHTTP;

// What each request carries: method, path, content type and the exact body
// (keys in order; optional keys only when set, also when false, zero or
// empty; required keys always, a list or map never set as null).
TEST_F(StorageOverHTTP, RequestsCarryTheirExactBodies) {
  // Assigning false makes the optional present, so the body is {"isDefault":false}; a request left
  // untouched sends "{}" to the same path.
  UpdateStorageClassRequest not_default;
  not_default.IsDefault = false;
  // A nested record that is present but has nothing set inside encodes as {"qos":{}}. It tests the
  // outer optional apart from the ones within it.
  UpdateStorageClassRequest empty_qos;
  empty_qos.Qos = StorageClassQoS{};
  // The members are assigned in the order name, driver, pool, options, yet the expected text has
  // driver, name, options, pool. The position of a key in the body follows its name, not the order
  // of assignment.
  CreateStorageClassRequest klass;
  klass.Name = "fast";
  klass.Driver = CreateStorageClassRequestDriver(CreateStorageClassRequestDriver::kCephRbd);
  klass.Pool = "rbd";
  // Given with "b" first and expected with "a" first, so a map that kept insertion order would
  // fail the case.
  klass.Options = Map<std::string>{{"b", "2"}, {"a", "1"}};
  // Disks stays untouched here. Its key is required, so it can't be dropped, and a list that was
  // never set goes out as null: {"disks":null,"name":"p"}.
  CreateStoragePoolRequest pool_no_disks;
  pool_no_disks.Name = "p";
  CreateStoragePoolRequest pool_two;
  pool_two.Name = "p";
  // List elements keep the order they were given in, unlike map keys: /dev/sdb, then /dev/sdc.
  pool_two.Disks = List<std::string>{"/dev/sdb", "/dev/sdc"};
  CreateStoragePoolRequest pool_ceph;
  pool_ceph.Name = "p";
  // Empty() is a list that was set and holds nothing, so it encodes as [] where the untouched list
  // of pool_no_disks encodes as null. Code that builds a request has to choose between the two on
  // purpose.
  pool_ceph.Disks = List<std::string>::Empty();
  // Built from plain text instead of one of the type's constants. The value reaches the wire as
  // written, because encoding doesn't check it against the enumeration.
  pool_ceph.Driver = CreateStoragePoolRequestDriver("ceph-rbd");
  pool_ceph.ForceWipe = false;
  ExtendStoragePoolRequest extend_empty;
  // The same pair for extending a pool: this request sends {"disks":[]}, while the {} passed in
  // the row before it sends {"disks":null}.
  extend_empty.Disks = List<std::string>::Empty();
  ShrinkStoragePoolRequest shrink;
  shrink.Disks = List<std::string>{"/dev/sdc"};
  CephBootstrapRequest bootstrap;
  // "mon" is listed first but "mgr" is expected first. Each placement is a record with nothing
  // required and nothing set, so it becomes {} and its key is still kept.
  bootstrap.Placement = Map<CephDaemonPlacement>{{"mon", CephDaemonPlacement{}}, {"mgr", CephDaemonPlacement{}}};
  // The rule for required keys also holds inside a list. A default element goes out as
  // {"devices":null,"host":""}: a null list and an empty string, not a missing key.
  bootstrap.OsdPaths = List<CephOSDPath>{CephOSDPath{}};
  // Zero counts as a value once assigned: the patch carries {"mgrCount":0}, whereas an untouched
  // patch is "{}".
  CephClusterPatchRequest mgr_zero;
  mgr_zero.MgrCount = 0;
  // Confirm is left alone in both teardown requests. Being required, it is sent as false rather
  // than left out, and only teardown_zap adds the optional zapDisks.
  CephTeardownRequest teardown;
  CephTeardownRequest teardown_zap;
  teardown_zap.ZapDisks = true;
  CephFlagsRequest flags_empty;
  // Flags follows the list rule: Empty() gives {"flags":{}}, and a request whose map was never set
  // gives {"flags":null}.
  flags_empty.Flags = Map<bool>::Empty();
  CephFlagsRequest flags_two;
  // The keys are sorted together with their values, so "a" comes first and still carries false.
  flags_two.Flags = Map<bool>{{"b", true}, {"a", false}};
  // False and zero side by side in one body: both optionals were assigned, so neither is dropped
  // for equalling its type's default.
  CephRGWDeployRequest rgw;
  rgw.Enabled = false;
  rgw.FrontendPort = 0;
  DrainCephHostJSONRequestBody zap;
  zap.ZapOsds = true;
  CephHostMaintenanceRequest odd_action;
  // Another enumeration value made from text. It is sent as "reboot", and the row that never sets
  // the action sends the required key as "".
  odd_action.Action = CephHostMaintenanceRequestAction("reboot");
  // The device class is optional and not set, so its key is missing from the body. With nothing
  // set at all, device and host still appear, as empty strings.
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

  // A std::string, so that the rows can append to it with +. Each path is built once, when the
  // array is initialised.
  const std::string ceph = "/v1/admin/storage/ceph";
  // One row for each request. The loop treats all rows alike, so a new operation needs only a row
  // here and, where its body isn't the default one, a request object above.
  struct Case {
    std::string name;
    // The operations return different result types, so each lambda reduces its result to bool,
    // which is true when the call succeeded. The lambdas capture by reference, so the request
    // objects above have to live until the loop is done.
    std::function<bool()> call;
    std::string method;
    // The path with its parameters filled in, as in /osds/12/out for OSD 12. The number goes in as
    // given, so -1 yields /osds/-1/in.
    std::string path;
    std::string content_type;  // "" for none
    // Compared as text, not as parsed JSON, so key order and spacing count. "{}" and "" are
    // different expectations: the first is a JSON record with nothing set, the second is no body
    // at all.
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
         // This variant takes a content type and ready bytes in place of a request record. Both
         // must arrive unchanged; the typed call to the same path sends application/json.
         return bool(client_.DrainCephHostWithBodyWithResponse(ctx_, "ceph-1", "application/merge-patch+json",
                                                               base::http::BytesBody(R"({"zapOsds":false})")));
       },
       "POST", ceph + "/hosts/ceph-1/drain", "application/merge-patch+json", R"({"zapOsds":false})"},
  };
  for (const auto& c : cases) {
    // Drops what earlier rows sent, so that the request read below belongs to this row. Without it
    // the second row would find the first row's request recorded as well.
    fake_.ClearRequests();
    // The test never sets an answer, so the fixture's initial 204 with an empty body serves every
    // row and there is no JSON to decode. A failed call ends the whole test here, because the
    // checks below need a request to look at.
    ASSERT_TRUE(c.call()) << c.name;
    auto r = OnlyRequest();
    // From here on the checks don't stop the test, so one run can report several differences. The
    // row's name is printed with each, since all rows share these lines.
    EXPECT_EQ(r.method, c.method) << c.name;
    EXPECT_EQ(r.path, c.path) << c.name;
    // None of the rows passes query parameters, so anything after a "?" would be a mistake in
    // building the URL.
    EXPECT_EQ(r.query, "") << c.name;
    // For a request without a body the expected value is "", so a content type sent along with an
    // empty DELETE or POST fails the row.
    EXPECT_EQ(r.Header("Content-Type"), c.content_type) << c.name;
    EXPECT_EQ(r.body, c.body) << c.name;
  }
}

}  // namespace
}  // namespace gen
