// What is particular to the backup operations (api/openapi/backup.yaml) on
// the way out: the operations of the area, the query keys of the recovery
// point listings and their order, required versus optional body keys, the
// POST operations sent without a body, the raw restore upload, and
// identifiers escaped as one path segment. The requests reach the fake
// platform over loopback HTTP; what the client makes of the answers is in
// backup_answers_test.cpp.
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "api/gen/backup.gen.h"
#include "api/gen/client.gen.h"
#include "api/tests/area_fixtures.h"
#include "api/tests/backup_fixture.h"
#include "tests/fakeapi/fake_platform.h"

namespace gen {
namespace {

// --- The operations of the area ----------------------------------------------

constexpr areatest::Listed kBackupOperations[] = {
    // Plans and vaults.
    {"ListBackupPlans", "GET", "/v1/projects/{projectId}/backup/plans"},
    {"CreateBackupPlan", "POST", "/v1/projects/{projectId}/backup/plans"},
    {"DeleteBackupPlan", "DELETE", "/v1/projects/{projectId}/backup/plans/{planId}"},
    {"GetBackupPlan", "GET", "/v1/projects/{projectId}/backup/plans/{planId}"},
    {"UpdateBackupPlan", "PATCH", "/v1/projects/{projectId}/backup/plans/{planId}"},
    {"RunBackupPlan", "POST", "/v1/projects/{projectId}/backup/plans/{planId}/run"},
    {"ListBackupVaults", "GET", "/v1/projects/{projectId}/backup/vaults"},
    {"CreateBackupVault", "POST", "/v1/projects/{projectId}/backup/vaults"},
    {"DeleteBackupVault", "DELETE", "/v1/projects/{projectId}/backup/vaults/{vaultId}"},
    {"GetBackupVault", "GET", "/v1/projects/{projectId}/backup/vaults/{vaultId}"},
    // Recovery points.
    {"ListProjectRecoveryPoints", "GET", "/v1/projects/{projectId}/backup/recovery-points"},
    {"DeleteProjectRecoveryPoint", "DELETE", "/v1/projects/{projectId}/backup/recovery-points/{rpId}"},
    {"GetProjectRecoveryPoint", "GET", "/v1/projects/{projectId}/backup/recovery-points/{rpId}"},
    {"RestoreProjectRecoveryPoint", "POST", "/v1/projects/{projectId}/backup/recovery-points/{rpId}/restore"},
    // Administration.
    {"GetBackupConfig", "GET", "/v1/backup/admin/config"},
    {"PutBackupConfig", "PUT", "/v1/backup/admin/config"},
    {"ListAllBackupPlans", "GET", "/v1/backup/admin/plans"},
    {"ListBackupRecoveryPoints", "GET", "/v1/backup/admin/recovery-points"},
    {"RestoreToNewVolume", "POST", "/v1/backup/admin/recovery-points/{rpId}/restore-to-new-volume"},
    {"RunBackupNow", "POST", "/v1/backup/admin/run"},
    {"BackupVolume", "POST", "/v1/backup/admin/volumes/{volumeId}/backup"},
    {"ListVolumeBackupRecoveryPoints", "GET", "/v1/backup/admin/volumes/{volumeId}/recovery-points"},
    {"RestoreVolume", "POST", "/v1/backup/admin/volumes/{volumeId}/restore"},
    {"RestoreVolumeFromRecoveryPoint", "POST", "/v1/backup/admin/volumes/{volumeId}/restore-from"},
};

// The equal sizes together with the lookup of each row make the two sets the same: an operation
// missing from the description fails the lookup, and one that only the description has fails the
// size check.
TEST(BackupOperations, TheAreaHoldsExactlyItsOperations) {
  const auto described = areatest::AreaOperations("backup");
  EXPECT_EQ(described.size(), std::size(kBackupOperations));
  // Stated as a number too, so that adding or dropping an operation in both the description and
  // the table still needs a deliberate change here.
  EXPECT_EQ(described.size(), 24u);
  for (const auto& want : kBackupOperations) {
    auto it = described.find(want.name);
    // The iterator is read on the next lines, so a missing name has to stop the test first.
    ASSERT_NE(it, described.end()) << want.name << " is not in backup.yaml";
    EXPECT_EQ(it->second.first, want.method) << want.name;
    // Paths are compared as templates, with the placeholders as text: renaming {rpId} in the
    // description fails here even though the requests sent would be the same.
    EXPECT_EQ(it->second.second, want.path) << want.name;
  }
}

// This check goes one way only. The platform's list may hold operations of other areas, so its
// size is not compared; each row of the table just has to be in it with the same method and path.
TEST(BackupOperations, EveryOneIsAPlatformOperation) {
  const auto listed = areatest::PlatformOperations();
  // An empty list is taken as one that could not be read, and the test is skipped instead of
  // failing on the first row.
  if (listed.empty()) GTEST_SKIP() << "the list of platform operations is not readable here";
  for (const auto& want : kBackupOperations) {
    auto it = listed.find(want.name);
    ASSERT_NE(it, listed.end()) << want.name;
    EXPECT_EQ(it->second.first, want.method) << want.name;
    EXPECT_EQ(it->second.second, want.path) << want.name;
  }
}

// --- Over the wire -------------------------------------------------------------

using areatest::BackupApi;

// Query keys only when set (an empty value too), in the declared order
// whatever order they were set in.
TEST_F(BackupApi, QueryKeysKeepTheirOrder) {
  // The records are declared ahead of the table because the lambdas refer to them and pass their
  // addresses when they run; they have to live until the loop is done.
  ListProjectRecoveryPointsParams none_set;
  ListProjectRecoveryPointsParams only_vault;
  only_vault.VaultId = "bv-1";
  ListProjectRecoveryPointsParams all_three;
  // Set in the order vault, plan, volume, the reverse of the order wanted on the wire. The space
  // and the slash show the query escaping: "bv 1" becomes "bv+1" and "vol/1" becomes "vol%2F1".
  all_three.VaultId = "bv 1";
  all_three.PlanId = "bp-1";
  all_three.VolumeId = "vol/1";
  ListProjectRecoveryPointsParams empty_plan;
  // Set but empty is not the same as unset: this sends "planId=", while none_set sends no query at
  // all.
  empty_plan.PlanId = "";
  ListBackupRecoveryPointsParams scope_unset;
  ListBackupRecoveryPointsParams cluster;
  cluster.Scope = ListBackupRecoveryPointsParamsScope::kClusterState;
  ListBackupRecoveryPointsParams empty_scope;
  // Valid() is false for an empty scope, yet the client sends it as "scope=". Building a request
  // does not check enumerations, so a caller who wants that check has to call Valid().
  empty_scope.Scope = ListBackupRecoveryPointsParamsScope("");

  const std::string points = "/v1/projects/p1/backup/recovery-points";
  struct Case {
    const char* name;
    // The two listings return different result types; turning each into a bool lets one table hold
    // both.
    std::function<bool()> call;
    std::string path;
    // The query as it was sent, still escaped and without the question mark.
    const char* query;
  } cases[] = {
      {"project points without a record",
       [&] { return bool(client_.ListProjectRecoveryPointsWithResponse(ctx_, "p1", nullptr)); }, points, ""},
      {"project points with nothing set",
       [&] { return bool(client_.ListProjectRecoveryPointsWithResponse(ctx_, "p1", &none_set)); }, points, ""},
      {"project points of one vault",
       [&] { return bool(client_.ListProjectRecoveryPointsWithResponse(ctx_, "p1", &only_vault)); }, points,
       "vaultId=bv-1"},
      {"project points by all three",
       [&] { return bool(client_.ListProjectRecoveryPointsWithResponse(ctx_, "p1", &all_three)); }, points,
       "volumeId=vol%2F1&planId=bp-1&vaultId=bv+1"},
      {"project points of an empty plan",
       [&] { return bool(client_.ListProjectRecoveryPointsWithResponse(ctx_, "p1", &empty_plan)); }, points,
       "planId="},
      {"install points without a record",
       [&] { return bool(client_.ListBackupRecoveryPointsWithResponse(ctx_, nullptr)); },
       "/v1/backup/admin/recovery-points", ""},
      {"install points with scope unset",
       [&] { return bool(client_.ListBackupRecoveryPointsWithResponse(ctx_, &scope_unset)); },
       "/v1/backup/admin/recovery-points", ""},
      {"install points of the cluster state",
       [&] { return bool(client_.ListBackupRecoveryPointsWithResponse(ctx_, &cluster)); },
       "/v1/backup/admin/recovery-points", "scope=cluster-state"},
      {"install points of an empty scope",
       [&] { return bool(client_.ListBackupRecoveryPointsWithResponse(ctx_, &empty_scope)); },
       "/v1/backup/admin/recovery-points", "scope="},
  };
  for (const auto& c : cases) {
    // Forgets the request of the case before, so that Last() can only give what this call sent.
    fake_.ClearRequests();
    // The fixture's own answer, a 204 without a body, is enough for the calls to succeed, so the
    // test sets none. If a call fails, the test stops before Last() is asked for a request that
    // may not have arrived.
    ASSERT_TRUE(c.call()) << c.name;
    auto r = Last();
    EXPECT_EQ(r.method, "GET") << c.name;
    EXPECT_EQ(r.path, c.path) << c.name;
    EXPECT_EQ(r.query, c.query) << c.name;
  }
}

// Method, path, content type and exact body of each request: required keys
// always (empty, false and 0 too), optional keys only when set, and the
// bodyless POSTs and GETs without a body or Content-Type.
TEST_F(BackupApi, RequestsCarryTheirExactBodies) {
  CreateBackupPlanRequest plan_minimal;
  plan_minimal.Name = "nightly";
  plan_minimal.RetentionCount = 7;
  plan_minimal.ScheduleCron = "0 3 * * *";
  // Left as constructed on purpose: the three required keys still go out, as "", 0 and "", while
  // the optional ones are omitted.
  CreateBackupPlanRequest plan_zero;
  CreateBackupPlanRequest plan_all;
  plan_all.Name = "n";
  plan_all.ScheduleCron = "@daily";
  // Empty() is what puts "volumeIds":[] into the body; left alone, as in plan_minimal, the key is
  // omitted. The same goes for the tag selector below, which is sent as {}.
  plan_all.VolumeIds = List<std::string>::Empty();
  plan_all.VaultId = "bv-1";
  plan_all.Tags = Tags{{"k", "v"}};
  plan_all.TagSelector = Map<std::string>::Empty();
  // Optional for a plan, so false is sent only because it was set here. In the configuration
  // update further down enabled is required, and goes out as false without being set.
  plan_all.Enabled = false;
  plan_all.DisplayName = "";
  // In an update each key is optional, so the body names only what should change: this one is
  // exactly {"enabled":false}.
  UpdateBackupPlanRequest disable;
  disable.Enabled = false;
  UpdateBackupPlanRequest reselect;
  reselect.VolumeIds = List<std::string>{"vol-1", "vol-2"};
  // Zero counts as set: the update sends "retentionCount":0, whereas the disable record, which
  // never touches the count, sends no such key.
  reselect.RetentionCount = 0;
  CreateBackupVaultRequest vault;
  vault.Name = "archive";
  RestoreProjectRecoveryPointJSONRequestBody in_place;
  in_place.Mode = RestoreProjectRecoveryPointJSONBodyMode::kInPlace;
  RestoreProjectRecoveryPointJSONRequestBody unknown_mode;
  // "clone" is not among the modes that Valid() accepts. The client passes it on as it stands, and
  // the empty volumeId with it, leaving the judgement to the platform.
  unknown_mode.Mode = RestoreProjectRecoveryPointJSONBodyMode("clone");
  unknown_mode.Name = "copy";
  unknown_mode.VolumeId = "";
  // Untouched as well, to show the six keys that a configuration update carries whether they were
  // set or not. Sending such a record states those empty and zero values; it does not mean "no
  // change".
  BackupConfigUpdate config_required;
  BackupConfigUpdate config_more;
  config_more.AgeRecipient = "age1xyz";
  config_more.CadenceSeconds = 3600;
  config_more.Enabled = true;
  config_more.IncrementalBackups = false;
  config_more.RetentionCount = 3;
  config_more.TargetKind = BackupConfigUpdateTargetKind::kS3;
  config_more.TargetPath = "backups";
  // The options have to be given a record before a member of it can be set through the arrow on
  // the next line. Of that record only s3Bucket is then sent, since options left unset are omitted
  // here too.
  config_more.TargetOptions = BackupTargetOptions{};
  config_more.TargetOptions->S3Bucket = "b";
  // kEmpty sends "volumeTargetKind":"". Leaving the field alone, as config_required does, omits
  // the key, which is a different request.
  config_more.VolumeTargetKind = BackupConfigUpdateVolumeTargetKind::kEmpty;
  RestoreToNewVolumeJSONRequestBody to_new;
  RestoreToNewVolumeJSONRequestBody to_new_sized;
  to_new_sized.AgeIdentity = "AGE-SECRET-KEY-1";
  // A size of 0 is sent because it was set; to_new leaves the size alone and sends only its
  // required ageIdentity, as "".
  to_new_sized.SizeBytes = 0;
  to_new_sized.ProjectId = "p1";
  RestoreVolumeFromRecoveryPointJSONRequestBody from;

  const std::string plans = "/v1/projects/p1/backup/plans";
  struct Case {
    const char* name;
    std::function<bool()> call;
    const char* method;
    std::string path;
    const char* content_type;  // "" for none
    // Compared as exact text, so the order of the keys counts. It is alphabetical and not the
    // order of assignment: to_new_sized sets the size before the project, yet "projectId" comes
    // before "sizeBytes" in the body.
    const char* body;
  } cases[] = {
      {"plan with the required keys",
       [&] { return bool(client_.CreateBackupPlanWithResponse(ctx_, "p1", plan_minimal)); }, "POST", plans,
       "application/json", R"({"name":"nightly","retentionCount":7,"scheduleCron":"0 3 * * *"})"},
      {"plan with empty and zero keys",
       [&] { return bool(client_.CreateBackupPlanWithResponse(ctx_, "p1", plan_zero)); }, "POST", plans,
       "application/json", R"({"name":"","retentionCount":0,"scheduleCron":""})"},
      {"plan with every key", [&] { return bool(client_.CreateBackupPlanWithResponse(ctx_, "p1", plan_all)); },
       "POST", plans, "application/json",
       R"({"displayName":"","enabled":false,"name":"n","retentionCount":0,"scheduleCron":"@daily","tagSelector":{},)"
       R"("tags":{"k":"v"},"vaultId":"bv-1","volumeIds":[]})"},
      {"plan update with nothing set",
       [&] { return bool(client_.UpdateBackupPlanWithResponse(ctx_, "p1", "bp-1", {})); }, "PATCH", plans + "/bp-1",
       "application/json", "{}"},
      {"plan disabled", [&] { return bool(client_.UpdateBackupPlanWithResponse(ctx_, "p1", "bp-1", disable)); },
       "PATCH", plans + "/bp-1", "application/json", R"({"enabled":false})"},
      {"plan reselects volumes",
       [&] { return bool(client_.UpdateBackupPlanWithResponse(ctx_, "p1", "bp-1", reselect)); }, "PATCH",
       plans + "/bp-1", "application/json", R"({"retentionCount":0,"volumeIds":["vol-1","vol-2"]})"},
      {"plan run without a body", [&] { return bool(client_.RunBackupPlanWithResponse(ctx_, "p1", "bp-1")); }, "POST",
       plans + "/bp-1/run", "", ""},
      {"plan delete", [&] { return bool(client_.DeleteBackupPlanWithResponse(ctx_, "p1", "bp-1")); }, "DELETE",
       plans + "/bp-1", "", ""},
      {"vault with a name", [&] { return bool(client_.CreateBackupVaultWithResponse(ctx_, "p1", vault)); }, "POST",
       "/v1/projects/p1/backup/vaults", "application/json", R"({"name":"archive"})"},
      {"vault delete", [&] { return bool(client_.DeleteBackupVaultWithResponse(ctx_, "p1", "bv-1")); }, "DELETE",
       "/v1/projects/p1/backup/vaults/bv-1", "", ""},
      {"point read", [&] { return bool(client_.GetProjectRecoveryPointWithResponse(ctx_, "p1", "rp-1")); }, "GET",
       "/v1/projects/p1/backup/recovery-points/rp-1", "", ""},
      {"point delete", [&] { return bool(client_.DeleteProjectRecoveryPointWithResponse(ctx_, "p1", "rp-1")); },
       "DELETE", "/v1/projects/p1/backup/recovery-points/rp-1", "", ""},
      {"restore with the mode alone",
       [&] { return bool(client_.RestoreProjectRecoveryPointWithResponse(ctx_, "p1", "rp-1", in_place)); }, "POST",
       "/v1/projects/p1/backup/recovery-points/rp-1/restore", "application/json", R"({"mode":"inPlace"})"},
      {"restore with an unlisted mode",
       [&] { return bool(client_.RestoreProjectRecoveryPointWithResponse(ctx_, "p1", "rp-1", unknown_mode)); }, "POST",
       "/v1/projects/p1/backup/recovery-points/rp-1/restore", "application/json",
       R"({"mode":"clone","name":"copy","volumeId":""})"},
      {"configuration with the required keys",
       [&] { return bool(client_.PutBackupConfigWithResponse(ctx_, config_required)); }, "PUT",
       "/v1/backup/admin/config", "application/json",
       R"({"ageRecipient":"","cadenceSeconds":0,"enabled":false,"retentionCount":0,"targetKind":"","targetPath":""})"},
      {"configuration with options", [&] { return bool(client_.PutBackupConfigWithResponse(ctx_, config_more)); },
       "PUT", "/v1/backup/admin/config", "application/json",
       R"({"ageRecipient":"age1xyz","cadenceSeconds":3600,"enabled":true,"incrementalBackups":false,)"
       R"("retentionCount":3,"targetKind":"s3","targetOptions":{"s3Bucket":"b"},"targetPath":"backups",)"
       R"("volumeTargetKind":""})"},
      {"configuration read", [&] { return bool(client_.GetBackupConfigWithResponse(ctx_)); }, "GET",
       "/v1/backup/admin/config", "", ""},
      {"install plans", [&] { return bool(client_.ListAllBackupPlansWithResponse(ctx_)); }, "GET",
       "/v1/backup/admin/plans", "", ""},
      {"restore to a new volume, identity empty",
       [&] { return bool(client_.RestoreToNewVolumeWithResponse(ctx_, "rp-1", to_new)); }, "POST",
       "/v1/backup/admin/recovery-points/rp-1/restore-to-new-volume", "application/json", R"({"ageIdentity":""})"},
      {"restore to a new volume of size 0",
       [&] { return bool(client_.RestoreToNewVolumeWithResponse(ctx_, "rp-1", to_new_sized)); }, "POST",
       "/v1/backup/admin/recovery-points/rp-1/restore-to-new-volume", "application/json",
       R"({"ageIdentity":"AGE-SECRET-KEY-1","projectId":"p1","sizeBytes":0})"},
      {"run now without a body", [&] { return bool(client_.RunBackupNowWithResponse(ctx_)); }, "POST",
       "/v1/backup/admin/run", "", ""},
      {"volume backup without a body", [&] { return bool(client_.BackupVolumeWithResponse(ctx_, "vol-1")); }, "POST",
       "/v1/backup/admin/volumes/vol-1/backup", "", ""},
      {"volume points", [&] { return bool(client_.ListVolumeBackupRecoveryPointsWithResponse(ctx_, "vol-1")); },
       "GET", "/v1/backup/admin/volumes/vol-1/recovery-points", "", ""},
      {"restore from a point, both required",
       [&] { return bool(client_.RestoreVolumeFromRecoveryPointWithResponse(ctx_, "vol-1", from)); }, "POST",
       "/v1/backup/admin/volumes/vol-1/restore-from", "application/json",
       R"({"ageIdentity":"","recoveryPointId":""})"},
      {"plans", [&] { return bool(client_.ListBackupPlansWithResponse(ctx_, "p1")); }, "GET", plans, "", ""},
      {"vaults", [&] { return bool(client_.ListBackupVaultsWithResponse(ctx_, "p1")); }, "GET",
       "/v1/projects/p1/backup/vaults", "", ""},
  };
  for (const auto& c : cases) {
    fake_.ClearRequests();
    // Stops at the first call that fails, because the checks below need the request it should have
    // sent.
    ASSERT_TRUE(c.call()) << c.name;
    auto r = Last();
    EXPECT_EQ(r.method, c.method) << c.name;
    EXPECT_EQ(r.path, c.path) << c.name;
    EXPECT_EQ(r.query, "") << c.name;
    EXPECT_EQ(r.Header("Content-Type"), c.content_type) << c.name;
    // Expecting "" from Header() does not by itself separate a missing header from an empty one,
    // so the header's absence is checked as well. The string_view makes this a test of the text
    // and not of the pointer.
    if (std::string_view(c.content_type).empty()) {
      EXPECT_FALSE(HasHeader(r, "Content-Type")) << c.name;
    }
    EXPECT_EQ(r.body, c.body) << c.name;
  }
}

// The raw restore sends the caller's stream unchanged with the caller's
// content type.
TEST_F(BackupApi, RestoreVolumeSendsTheCallersStream) {
  // Replaces the fixture's 204 with the answer that fills JSON200, so this test can look at both
  // directions of one call.
  Answer(200, "application/json", R"({"bytesImported":1048576,"status":"restored","volumeId":"vol-1"})");
  // The length is given because the text holds a zero byte: 21 characters, a newline, then 00, FE
  // and FF make 25. Without it the string would end before the zero byte, at 22, and the test
  // would no longer show that such bytes get through.
  const std::string stream("age-encryption.org/v1\n\x00\xfe\xff", 25);
  auto rsp = client_.RestoreVolumeWithBodyWithResponse(ctx_, "vol-1", "application/vnd.velmora.backup",
                                                       base::http::BytesBody(stream));
  ASSERT_TRUE(rsp) << rsp.error().Text();
  ASSERT_TRUE(rsp->JSON200);
  // The count comes from the canned answer and has nothing to do with the 25 bytes sent; it shows
  // only that the number is decoded.
  EXPECT_EQ(rsp->JSON200->BytesImported, 1048576);
  EXPECT_EQ(rsp->JSON200->Status.value, RestoreVolume200JSONResponseBodyStatus::kRestored);
  auto sent = Last();
  EXPECT_EQ(sent.method, "POST");
  EXPECT_EQ(sent.path, "/v1/backup/admin/volumes/vol-1/restore");
  EXPECT_EQ(sent.query, "");
  // Both sides are strings with a length, so the comparison runs past the zero byte to the end.
  EXPECT_EQ(sent.body, stream);
  EXPECT_EQ(sent.Header("Content-Type"), "application/vnd.velmora.backup");

  // The fake's HTTP server drops header lines without a value, so the empty
  // content type is checked on the request the client hands to its sender.
  auto built = NewRestoreVolumeRequestWithBody("http://h/", "vol-1", "", base::http::BytesBody("x"));
  ASSERT_TRUE(built) << built.error().Text();
  EXPECT_EQ(built->method, "POST");
  // One value that is empty, not an empty list of values: the client sets the header even when the
  // caller's content type is "", and does not put a default in its place.
  EXPECT_EQ(built->header.Values("Content-Type"), std::vector<std::string>{""});
}

// An identifier with reserved characters stays one path segment.
TEST(BackupRequests, IdentifiersAreEscapedAsOneSegment) {
  // Only the request is built and nothing is sent, so no fake platform is needed and the URL can
  // be compared exactly as the client wrote it.
  auto rp = NewRestoreToNewVolumeRequest("http://h/", "rp/1 2", RestoreToNewVolumeJSONRequestBody{});
  ASSERT_TRUE(rp) << rp.error().Text();
  // In a path the space becomes %20, while the query test above wants a plus sign. The slash that
  // ends the base address is not doubled when the path is joined to it.
  EXPECT_EQ(rp->url, "http://h/v1/backup/admin/recovery-points/rp%2F1%202/restore-to-new-volume");
  auto vol = NewBackupVolumeRequest("http://h/", "vol/../x");
  ASSERT_TRUE(vol) << vol.error().Text();
  // The dots stay as they are, but with both slashes escaped ".." is no segment of its own, so the
  // identifier cannot move the request to another path.
  EXPECT_EQ(vol->url, "http://h/v1/backup/admin/volumes/vol%2F..%2Fx/backup");
  // The volume backup is a POST without a body, so the built request must hold none, not even an
  // empty JSON object.
  EXPECT_FALSE(vol->body);
}

}  // namespace
}  // namespace gen
