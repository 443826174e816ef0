// What the storage API's answers (api/openapi/storage.yaml) decode to, over
// loopback HTTP against the fake platform: a matched body that does not
// decode fails the call, and the records as they come.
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

// A matched body that does not decode fails the whole call; null fills a
// record of zero values; an unmatched one is never decoded.
TEST_F(StorageOverHTTP, AMatchedBodyThatDoesNotDecodeFailsTheCall) {
  // Each row pairs an answer with an operation that has a typed field for that status, so decoding
  // is attempted and has to fail.
  struct Case {
    const char* name;
    int status;
    // The bodies fail in different ways: broken JSON, HTML, nothing at all, an array where a
    // record belongs, and well-formed records with one bad value. 1.5 can't fill a whole number of
    // bytes, and "yesterday" can't be read as a time.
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
    // The answer has to be set before the call, since the fake platform replies with whatever was
    // set last. The content type stays application/json, so the body is matched and not passed
    // over.
    Answer(c.status, "application/json", c.body);
    EXPECT_FALSE(c.call()) << c.name;
  }

  // null is valid JSON, so it decodes where the empty body above did not.
  Answer(202, "application/json", "null");
  auto null_view = client_.BootstrapCephWithResponse(ctx_, {});
  ASSERT_TRUE(null_view) << null_view.error().Text();
  ASSERT_TRUE(null_view->JSON202);
  // JSON202 is present and equals a default record. A caller therefore can't take a filled JSON202
  // as proof that the platform sent any fields.
  EXPECT_EQ(*null_view->JSON202, CephClusterView{});

  // The text that failed the first row above. As text/plain it matches no typed field, so nobody
  // tries to decode it.
  Answer(404, "text/plain", "{not json");
  auto text = client_.GetStorageClassWithResponse(ctx_, "fast");
  // A 404 is still a successful call: the result is true and the status has to be read from
  // StatusCode(). The raw text stays available in Body.
  ASSERT_TRUE(text);
  EXPECT_EQ(text->StatusCode(), 404);
  EXPECT_EQ(text->Body, "{not json");
}

// Records as the platform sends them: values outside an enumeration pass,
// absent optionals stay absent (apart from present and empty), text times
// stay text.
TEST_F(StorageOverHTTP, RecordsDecodeAsTheyCome) {
  // One record with several oddities: a state outside the enumeration, a qos with a single limit,
  // and an unknown key, "somethingNew", which doesn't make decoding fail.
  Answer(200, "application/json",
         R"({"id":"sc-1","name":"fast","state":"retired","driver":"ceph-rbd","options":{},"qos":{"maxIopsLimit":0},)"
         R"("createdAt":"2024-05-01T10:00:00+02:00","isDefault":true,"somethingNew":[1]})");
  auto klass = client_.GetStorageClassWithResponse(ctx_, "fast");
  // The result is tested before JSON200, because a failed call has no response to look into. The
  // message follows the same split: the raw body if the call succeeded, the error text if not.
  ASSERT_TRUE(klass && klass->JSON200) << (klass ? klass->Body : klass.error().Text());
  // Value() returns the text as sent even when Valid() is false, so an unknown state can still be
  // shown or logged.
  EXPECT_EQ(klass->JSON200->State.Value(), "retired");
  EXPECT_FALSE(klass->JSON200->State.Valid());
  EXPECT_TRUE(klass->JSON200->IsDefault);
  ASSERT_TRUE(klass->JSON200->Qos);
  // The limit that was sent as 0 is kept as 0, while the limit that was not sent is absent.
  EXPECT_EQ(klass->JSON200->Qos->MaxIopsLimit, 0);
  EXPECT_FALSE(klass->JSON200->Qos->DefaultIopsLimit);
  EXPECT_FALSE(klass->JSON200->Description);

  Answer(200, "application/json",
         R"({"storageClass":"fast","driver":"lvm-thin","state":"degraded","usedPercent":42.5,"totalBytes":10995116277760})");
  auto stats = client_.GetStorageClassStatsWithResponse(ctx_, "fast");
  ASSERT_TRUE(stats && stats->JSON200);
  EXPECT_DOUBLE_EQ(stats->JSON200->UsedPercent, 42.5);
  // Ten times 2 to the 40th, far beyond 32 bits, so a narrower integer anywhere on the way would
  // change the number.
  EXPECT_EQ(stats->JSON200->TotalBytes, 10995116277760LL);
  EXPECT_FALSE(stats->JSON200->LastPolledAt);

  Answer(200, "application/json",
         R"({"pool":"p","poolId":"sp-1","driver":"zfs","items":[{"kind":"thin-pool","lvName":"tp","sizeBytes":1,)"
         R"("sampledAt":"2024-05-01T10:00:00Z"},{"kind":"volume","lvName":"v","sizeBytes":2,"sampledAt":)"
         R"("2024-05-01T10:00:00Z","mappedTo":{"id":"vol-1","type":"volume","state":"attached"}}]})");
  auto contents = client_.GetStoragePoolContentsWithResponse(ctx_, "sp-1");
  ASSERT_TRUE(contents && contents->JSON200);
  // Checked with ASSERT because the lines below index items 0 and 1. The first item has no
  // mappedTo and the second has one, so presence is decided for each item.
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
  // Extending a pool has a typed field for 200 and one for 202. The status picks which is filled,
  // so a caller has to look at both.
  EXPECT_FALSE(queued->JSON200);
  EXPECT_EQ(queued->JSON202->Op, NodeStorageIntentOp(NodeStorageIntentOp::kExtendPool));
  EXPECT_TRUE(queued->JSON202->Args);
  EXPECT_FALSE(queued->JSON202->Result);

  Answer(200, "application/json", R"({"desired":null,"status":{"phase":"rebuilding","health":"HEALTH_WARN"}})");
  auto view = client_.GetCephClusterWithResponse(ctx_);
  ASSERT_TRUE(view && view->JSON200);
  // An explicit null for an optional member reads as absent, unlike a null body, which gives a
  // record of default values. The three flags below were not sent at all and test false.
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
  // "NONE" is one of the listed health values here, so it compares equal to a constant. The
  // cluster view above compares its health with plain text.
  EXPECT_EQ(status->JSON200->Health, CephStatusHealth(CephStatusHealth::kNONE));
  ASSERT_TRUE(status->JSON200->PgStates);
  EXPECT_EQ((*status->JSON200->PgStates)[0].Count, 128);
  EXPECT_FALSE(status->JSON200->Cluster);

  Answer(200, "application/json", R"({"items":[{"id":"c-1","timestamp":"not a time","backtrace":["a","b"]}]})");
  auto crashes = client_.ListCephCrashesWithResponse(ctx_);
  ASSERT_TRUE(crashes && crashes->JSON200 && crashes->JSON200->Items);
  // This time is a text member, so any string passes. The recordedAt of a candidate disk is
  // parsed, and a bad one fails the call.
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
  // The request takes a map of flags but the answer is a list of names, kept in order. The extra
  // parentheses stop the preprocessor from splitting the macro argument at the comma inside the
  // braces.
  EXPECT_EQ(*flags->JSON200->Flags, (List<std::string>{"noout", "norebalance"}));

  Answer(200, "application/json", R"({"cluster":{"phase":"ready"}})");
  auto hosts = client_.ListCephHostsWithResponse(ctx_);
  ASSERT_TRUE(hosts && hosts->JSON200);
  ASSERT_TRUE(hosts->JSON200->Cluster);
  EXPECT_EQ(hosts->JSON200->Cluster->Phase, CephClusterStatusPhase(CephClusterStatusPhase::kReady));
  // Items is optional in this answer, so a missing key can be told from an empty list.
  EXPECT_FALSE(hosts->JSON200->Items);

  Answer(200, "application/json", R"({})");
  auto classes = client_.ListCephDeviceClassesWithResponse(ctx_);
  ASSERT_TRUE(classes && classes->JSON200);
  // Here Items is a plain list: with "{}" it is simply empty, and a missing key can't be told from
  // [].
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
  // A reference into the decoded answer, so candidates has to outlive it.
  const auto& disk = candidates->JSON200->Items.at(0).Disks.at(0);
  EXPECT_EQ(disk.Usage.Value(), "zfs-member");
  EXPECT_FALSE(disk.Usage.Valid());
  EXPECT_FALSE(disk.Serial);

  Answer(200, "application/json", R"({"id":12,"host":"h","in":false,"up":true,"utilPercent":0.25})");
  auto out = client_.OsdOutWithResponse(ctx_, 12, {});
  ASSERT_TRUE(out && out->JSON200);
  EXPECT_EQ(out->JSON200->Id, 12);
  EXPECT_FALSE(out->JSON200->In);
  // 0.25 has an exact binary form, so plain equality is enough.
  EXPECT_EQ(out->JSON200->UtilPercent, 0.25);

  // The same operation answered twice: without the key Items is absent, with [] it is present and
  // empty.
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
  // A maxBytes of 0 is kept as a value, while storedBytes, which was not sent, is absent.
  EXPECT_EQ(ceph_pool->JSON202->MaxBytes, 0);
  EXPECT_FALSE(ceph_pool->JSON202->StoredBytes);
  EXPECT_FALSE(ceph_pool->JSON202->System);
}

}  // namespace
}  // namespace gen
