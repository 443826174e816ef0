// What is particular to the backup operations (api/openapi/backup.yaml):
// the query keys of the recovery point listings and their order, required
// versus optional body keys, the POST operations sent without a body, the
// raw restore upload, which typed field each declared status fills
// (including the inline answers of the restores and runs), the enumerations
// that admit the empty string, and that no error text the client makes
// quotes a target's secret key. Answers come from the fake platform over
// loopback HTTP.
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "api/gen/backup.gen.h"
#include "api/gen/client.gen.h"
#include "api/tests/area_fixtures.h"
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

TEST(BackupOperations, TheAreaHoldsExactlyItsOperations) {
  const auto described = areatest::AreaOperations("backup");
  EXPECT_EQ(described.size(), std::size(kBackupOperations));
  EXPECT_EQ(described.size(), 24u);
  for (const auto& want : kBackupOperations) {
    auto it = described.find(want.name);
    ASSERT_NE(it, described.end()) << want.name << " is not in backup.yaml";
    EXPECT_EQ(it->second.first, want.method) << want.name;
    EXPECT_EQ(it->second.second, want.path) << want.name;
  }
}

TEST(BackupOperations, EveryOneIsAPlatformOperation) {
  const auto listed = areatest::PlatformOperations();
  if (listed.empty()) GTEST_SKIP() << "the list of platform operations is not readable here";
  for (const auto& want : kBackupOperations) {
    auto it = listed.find(want.name);
    ASSERT_NE(it, listed.end()) << want.name;
    EXPECT_EQ(it->second.first, want.method) << want.name;
    EXPECT_EQ(it->second.second, want.path) << want.name;
  }
}

// --- Over the wire -------------------------------------------------------------

// A fake platform whose every /v1/ request gets the answer set last with
// Answer() (204 without a body until then).
class BackupApi : public areatest::AnsweringTest {
 protected:
  BackupApi() : AnsweringTest(fakeapi::Reply{204, "", "", {}}) {}
};

using areatest::kProblem;
constexpr const char* kPlan =
    R"({"createdAt":"2024-05-01T10:00:00Z","createdBy":"u","displayName":"Nightly","enabled":true,"id":"bp-1",)"
    R"("name":"nightly","projectId":"p1","retentionCount":7,"scheduleCron":"0 3 * * *","tagSelector":{"tier":"db"},)"
    R"("tags":{},"updatedAt":"2024-05-01T10:00:00Z","vaultId":"bv-1","volumeIds":["vol-1"]})";
constexpr const char* kAccepted = R"({"operationId":"op-1","recoveryPointId":"rp-1","status":"accepted","volumeId":"vol-1"})";

// Query keys only when set (an empty value too), in the declared order
// whatever order they were set in.
TEST_F(BackupApi, QueryKeysKeepTheirOrder) {
  ListProjectRecoveryPointsParams none_set;
  ListProjectRecoveryPointsParams only_vault;
  only_vault.VaultId = "bv-1";
  ListProjectRecoveryPointsParams all_three;
  all_three.VaultId = "bv 1";
  all_three.PlanId = "bp-1";
  all_three.VolumeId = "vol/1";
  ListProjectRecoveryPointsParams empty_plan;
  empty_plan.PlanId = "";
  ListBackupRecoveryPointsParams scope_unset;
  ListBackupRecoveryPointsParams cluster;
  cluster.Scope = ListBackupRecoveryPointsParamsScope::kClusterState;
  ListBackupRecoveryPointsParams empty_scope;
  empty_scope.Scope = ListBackupRecoveryPointsParamsScope("");

  const std::string points = "/v1/projects/p1/backup/recovery-points";
  struct Case {
    const char* name;
    std::function<bool()> call;
    std::string path;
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
    fake_.ClearRequests();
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
  CreateBackupPlanRequest plan_zero;
  CreateBackupPlanRequest plan_all;
  plan_all.Name = "n";
  plan_all.ScheduleCron = "@daily";
  plan_all.VolumeIds = List<std::string>::Empty();
  plan_all.VaultId = "bv-1";
  plan_all.Tags = Tags{{"k", "v"}};
  plan_all.TagSelector = Map<std::string>::Empty();
  plan_all.Enabled = false;
  plan_all.DisplayName = "";
  UpdateBackupPlanRequest disable;
  disable.Enabled = false;
  UpdateBackupPlanRequest reselect;
  reselect.VolumeIds = List<std::string>{"vol-1", "vol-2"};
  reselect.RetentionCount = 0;
  CreateBackupVaultRequest vault;
  vault.Name = "archive";
  RestoreProjectRecoveryPointJSONRequestBody in_place;
  in_place.Mode = RestoreProjectRecoveryPointJSONBodyMode::kInPlace;
  RestoreProjectRecoveryPointJSONRequestBody unknown_mode;
  unknown_mode.Mode = RestoreProjectRecoveryPointJSONBodyMode("clone");
  unknown_mode.Name = "copy";
  unknown_mode.VolumeId = "";
  BackupConfigUpdate config_required;
  BackupConfigUpdate config_more;
  config_more.AgeRecipient = "age1xyz";
  config_more.CadenceSeconds = 3600;
  config_more.Enabled = true;
  config_more.IncrementalBackups = false;
  config_more.RetentionCount = 3;
  config_more.TargetKind = BackupConfigUpdateTargetKind::kS3;
  config_more.TargetPath = "backups";
  config_more.TargetOptions = BackupTargetOptions{};
  config_more.TargetOptions->S3Bucket = "b";
  config_more.VolumeTargetKind = BackupConfigUpdateVolumeTargetKind::kEmpty;
  RestoreToNewVolumeJSONRequestBody to_new;
  RestoreToNewVolumeJSONRequestBody to_new_sized;
  to_new_sized.AgeIdentity = "AGE-SECRET-KEY-1";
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
    ASSERT_TRUE(c.call()) << c.name;
    auto r = Last();
    EXPECT_EQ(r.method, c.method) << c.name;
    EXPECT_EQ(r.path, c.path) << c.name;
    EXPECT_EQ(r.query, "") << c.name;
    EXPECT_EQ(r.Header("Content-Type"), c.content_type) << c.name;
    if (std::string_view(c.content_type).empty()) {
      EXPECT_FALSE(HasHeader(r, "Content-Type")) << c.name;
    }
    EXPECT_EQ(r.body, c.body) << c.name;
  }
}

// The raw restore sends the caller's stream unchanged with the caller's
// content type.
TEST_F(BackupApi, RestoreVolumeSendsTheCallersStream) {
  Answer(200, "application/json", R"({"bytesImported":1048576,"status":"restored","volumeId":"vol-1"})");
  const std::string stream("age-encryption.org/v1\n\x00\xfe\xff", 25);
  auto rsp = client_.RestoreVolumeWithBodyWithResponse(ctx_, "vol-1", "application/vnd.velmora.backup",
                                                       base::http::BytesBody(stream));
  ASSERT_TRUE(rsp) << rsp.error().Text();
  ASSERT_TRUE(rsp->JSON200);
  EXPECT_EQ(rsp->JSON200->BytesImported, 1048576);
  EXPECT_EQ(rsp->JSON200->Status.value, RestoreVolume200JSONResponseBodyStatus::kRestored);
  auto sent = Last();
  EXPECT_EQ(sent.method, "POST");
  EXPECT_EQ(sent.path, "/v1/backup/admin/volumes/vol-1/restore");
  EXPECT_EQ(sent.query, "");
  EXPECT_EQ(sent.body, stream);
  EXPECT_EQ(sent.Header("Content-Type"), "application/vnd.velmora.backup");

  // The fake's HTTP server drops header lines without a value, so the empty
  // content type is checked on the request the client hands to its sender.
  auto built = NewRestoreVolumeRequestWithBody("http://h/", "vol-1", "", base::http::BytesBody("x"));
  ASSERT_TRUE(built) << built.error().Text();
  EXPECT_EQ(built->method, "POST");
  EXPECT_EQ(built->header.Values("Content-Type"), std::vector<std::string>{""});
}

// An identifier with reserved characters stays one path segment.
TEST(BackupRequests, IdentifiersAreEscapedAsOneSegment) {
  auto rp = NewRestoreToNewVolumeRequest("http://h/", "rp/1 2", RestoreToNewVolumeJSONRequestBody{});
  ASSERT_TRUE(rp) << rp.error().Text();
  EXPECT_EQ(rp->url, "http://h/v1/backup/admin/recovery-points/rp%2F1%202/restore-to-new-volume");
  auto vol = NewBackupVolumeRequest("http://h/", "vol/../x");
  ASSERT_TRUE(vol) << vol.error().Text();
  EXPECT_EQ(vol->url, "http://h/v1/backup/admin/volumes/vol%2F..%2Fx/backup");
  EXPECT_FALSE(vol->body);
}

// Which typed field each answer fills: the declared status with a JSON
// content type, and nothing else.
TEST_F(BackupApi, EachDeclaredStatusFillsItsOwnField) {
#define FILLED(r, f) ((r)->f ? std::string(" " #f) : std::string())
  struct Case {
    const char* name;
    int status;
    const char* content_type;
    std::string body;
    std::function<std::string()> filled;  // the fields filled, each after a space
    const char* want;
  } cases[] = {
      {"plan created 201", 201, "application/json", kPlan,
       [&] {
         auto r = client_.CreateBackupPlanWithResponse(ctx_, "p1", {});
         return FILLED(r, JSON201) + (r->JSON201 ? " " + r->JSON201->TagSelector.at("tier") : "");
       },
       " JSON201 db"},
      {"plan create answered 200", 200, "application/json", kPlan,
       [&] { return FILLED(client_.CreateBackupPlanWithResponse(ctx_, "p1", {}), JSON201); }, ""},
      {"plan create 429", 429, "application/problem+json", kProblem,
       [&] {
         auto r = client_.CreateBackupPlanWithResponse(ctx_, "p1", {});
         return FILLED(r, ApplicationproblemJSON409) + FILLED(r, ApplicationproblemJSON429);
       },
       " ApplicationproblemJSON429"},
      {"plan delete 204", 204, "", "",
       [&] {
         auto r = client_.DeleteBackupPlanWithResponse(ctx_, "p1", "bp-1");
         EXPECT_EQ(r->StatusCode(), 204);
         return FILLED(r, ApplicationproblemJSON403) + FILLED(r, ApplicationproblemJSON404);
       },
       ""},
      {"plan delete 409 undeclared", 409, "application/problem+json", kProblem,
       [&] {
         auto r = client_.DeleteBackupPlanWithResponse(ctx_, "p1", "bp-1");
         return FILLED(r, ApplicationproblemJSON403) + FILLED(r, ApplicationproblemJSON404);
       },
       ""},
      {"plan run 202", 202, "application/json", "{}",
       [&] {
         auto r = client_.RunBackupPlanWithResponse(ctx_, "p1", "bp-1");
         EXPECT_EQ(r->StatusCode(), 202);
         return FILLED(r, ApplicationproblemJSON403) + FILLED(r, ApplicationproblemJSON404);
       },
       ""},
      {"plan update 200", 200, "application/json", kPlan,
       [&] { return FILLED(client_.UpdateBackupPlanWithResponse(ctx_, "p1", "bp-1", {}), JSON200); }, " JSON200"},
      {"vault delete 409", 409, "application/problem+json", R"({"code":"VAULT_IN_USE","status":409})",
       [&] {
         auto r = client_.DeleteBackupVaultWithResponse(ctx_, "p1", "bv-1");
         return FILLED(r, ApplicationproblemJSON404) + FILLED(r, ApplicationproblemJSON409) +
                (r->ApplicationproblemJSON409 ? " " + r->ApplicationproblemJSON409->Code : "");
       },
       " ApplicationproblemJSON409 VAULT_IN_USE"},
      {"vault created 201", 201, "application/json",
       R"({"id":"bv-1","name":"archive","systemDefault":false,"tags":{"a":"b"},"createdAt":"2024-05-01T10:00:00Z"})",
       [&] {
         auto r = client_.CreateBackupVaultWithResponse(ctx_, "p1", {});
         return FILLED(r, JSON201) + (r->JSON201 && !r->JSON201->Arn ? " no-arn" : "");
       },
       " JSON201 no-arn"},
      {"vaults 200", 200, "application/json", R"({"items":[{"id":"bv-0","name":"default","systemDefault":true}]})",
       [&] {
         auto r = client_.ListBackupVaultsWithResponse(ctx_, "p1");
         return FILLED(r, JSON200) + (r->JSON200 && r->JSON200->Items.at(0).SystemDefault ? " default" : "");
       },
       " JSON200 default"},
      {"restore accepted", 202, "application/json", kAccepted,
       [&] {
         auto r = client_.RestoreProjectRecoveryPointWithResponse(ctx_, "p1", "rp-1", {});
         return FILLED(r, JSON202) + (r->JSON202 ? " " + r->JSON202->OperationId + " " + r->JSON202->Status.value : "");
       },
       " JSON202 op-1 accepted"},
      {"restore accepted with another status", 202, "application/json",
       R"({"operationId":"op-1","status":"queued"})",
       [&] {
         auto r = client_.RestoreProjectRecoveryPointWithResponse(ctx_, "p1", "rp-1", {});
         return FILLED(r, JSON202) + (r->JSON202 && !r->JSON202->Status.Valid() ? " " + r->JSON202->Status.value : "");
       },
       " JSON202 queued"},
      {"restore answered 200", 200, "application/json", kAccepted,
       [&] { return FILLED(client_.RestoreProjectRecoveryPointWithResponse(ctx_, "p1", "rp-1", {}), JSON202); }, ""},
      {"restore 422", 422, "application/problem+json", kProblem,
       [&] {
         auto r = client_.RestoreProjectRecoveryPointWithResponse(ctx_, "p1", "rp-1", {});
         return FILLED(r, JSON202) + FILLED(r, ApplicationproblemJSON409) + FILLED(r, ApplicationproblemJSON422);
       },
       " ApplicationproblemJSON422"},
      {"point delete 409", 409, "application/problem+json", kProblem,
       [&] {
         auto r = client_.DeleteProjectRecoveryPointWithResponse(ctx_, "p1", "rp-1");
         return FILLED(r, ApplicationproblemJSON404) + FILLED(r, ApplicationproblemJSON409);
       },
       " ApplicationproblemJSON409"},
      {"points 200", 200, "application/json",
       R"({"items":[{"id":"rp-1","scope":"volume","status":"succeeded","startedAt":"2024-05-01T03:00:00Z"}]})",
       [&] {
         auto r = client_.ListProjectRecoveryPointsWithResponse(ctx_, "p1", nullptr);
         return FILLED(r, JSON200) + (r->JSON200 ? " " + r->JSON200->Items.at(0).Status.value : "");
       },
       " JSON200 succeeded"},
      {"configuration 200", 200, "application/json",
       R"({"ageRecipient":"age1","targetKind":"directory","targetPath":"/srv/b","updatedAt":"2024-05-01T10:00:00Z"})",
       [&] {
         auto r = client_.GetBackupConfigWithResponse(ctx_);
         return FILLED(r, JSON200) + (r->JSON200 ? " " + r->JSON200->TargetKind.value : "");
       },
       " JSON200 directory"},
      {"configuration 500 fills nothing", 500, "application/problem+json", kProblem,
       [&] {
         auto r = client_.GetBackupConfigWithResponse(ctx_);
         EXPECT_EQ(r->StatusCode(), 500);
         return FILLED(r, JSON200);
       },
       ""},
      {"configuration put 400", 400, "application/problem+json", kProblem,
       [&] {
         auto r = client_.PutBackupConfigWithResponse(ctx_, {});
         return FILLED(r, JSON200) + FILLED(r, ApplicationproblemJSON400);
       },
       " ApplicationproblemJSON400"},
      {"install plans 403", 403, "application/problem+json", kProblem,
       [&] {
         auto r = client_.ListAllBackupPlansWithResponse(ctx_);
         return FILLED(r, JSON200) + FILLED(r, ApplicationproblemJSON403);
       },
       " ApplicationproblemJSON403"},
      {"install plans 200", 200, "application/json", std::string(R"({"items":[)") + kPlan + "]}",
       [&] {
         auto r = client_.ListAllBackupPlansWithResponse(ctx_);
         return FILLED(r, JSON200) + (r->JSON200 ? " " + r->JSON200->Items.at(0).Id : "");
       },
       " JSON200 bp-1"},
      {"install points 400", 400, "application/problem+json", kProblem,
       [&] {
         auto r = client_.ListBackupRecoveryPointsWithResponse(ctx_, nullptr);
         return FILLED(r, JSON200) + FILLED(r, ApplicationproblemJSON400);
       },
       " ApplicationproblemJSON400"},
      {"restore to new volume 202", 202, "application/json", kAccepted,
       [&] {
         auto r = client_.RestoreToNewVolumeWithResponse(ctx_, "rp-1", {});
         return FILLED(r, JSON202) + (r->JSON202 ? " " + r->JSON202->VolumeId : "");
       },
       " JSON202 vol-1"},
      {"restore to new volume 422", 422, "application/problem+json", kProblem,
       [&] {
         auto r = client_.RestoreToNewVolumeWithResponse(ctx_, "rp-1", {});
         return FILLED(r, JSON202) + FILLED(r, ApplicationproblemJSON404) + FILLED(r, ApplicationproblemJSON422);
       },
       " ApplicationproblemJSON422"},
      {"run now 202", 202, "application/json", R"({"status":"accepted"})",
       [&] {
         auto r = client_.RunBackupNowWithResponse(ctx_);
         return FILLED(r, JSON202) + (r->JSON202 ? " " + r->JSON202->Status.value : "");
       },
       " JSON202 accepted"},
      {"run now 409", 409, "application/problem+json", kProblem,
       [&] {
         auto r = client_.RunBackupNowWithResponse(ctx_);
         return FILLED(r, JSON202) + FILLED(r, ApplicationproblemJSON409);
       },
       " ApplicationproblemJSON409"},
      {"volume backup 202", 202, "application/json", R"({"status":"accepted","volumeId":"vol-1"})",
       [&] {
         auto r = client_.BackupVolumeWithResponse(ctx_, "vol-1");
         return FILLED(r, JSON202) + (r->JSON202 ? " " + r->JSON202->VolumeId : "");
       },
       " JSON202 vol-1"},
      {"volume backup 422", 422, "application/problem+json", kProblem,
       [&] {
         auto r = client_.BackupVolumeWithResponse(ctx_, "vol-1");
         return FILLED(r, ApplicationproblemJSON404) + FILLED(r, ApplicationproblemJSON409) +
                FILLED(r, ApplicationproblemJSON422);
       },
       " ApplicationproblemJSON422"},
      {"volume points 404 fills nothing", 404, "application/problem+json", kProblem,
       [&] {
         auto r = client_.ListVolumeBackupRecoveryPointsWithResponse(ctx_, "vol-1");
         EXPECT_EQ(r->StatusCode(), 404);
         return FILLED(r, JSON200);
       },
       ""},
      {"raw restore 409", 409, "application/problem+json", kProblem,
       [&] {
         auto r = client_.RestoreVolumeWithBodyWithResponse(ctx_, "vol-1", "application/octet-stream",
                                                            base::http::BytesBody("x"));
         return FILLED(r, JSON200) + FILLED(r, ApplicationproblemJSON409) + FILLED(r, ApplicationproblemJSON422);
       },
       " ApplicationproblemJSON409"},
      {"restore from a point 202", 202, "application/json", kAccepted,
       [&] {
         auto r = client_.RestoreVolumeFromRecoveryPointWithResponse(ctx_, "vol-1", {});
         return FILLED(r, JSON202) + (r->JSON202 ? " " + r->JSON202->RecoveryPointId : "");
       },
       " JSON202 rp-1"},
      {"restore from a point 400", 400, "application/problem+json", kProblem,
       [&] {
         auto r = client_.RestoreVolumeFromRecoveryPointWithResponse(ctx_, "vol-1", {});
         return FILLED(r, JSON202) + FILLED(r, ApplicationproblemJSON400) + FILLED(r, ApplicationproblemJSON422);
       },
       " ApplicationproblemJSON400"},
      {"restore from a point without JSON", 202, "text/plain", kAccepted,
       [&] { return FILLED(client_.RestoreVolumeFromRecoveryPointWithResponse(ctx_, "vol-1", {}), JSON202); }, ""},
  };
#undef FILLED
  for (const auto& c : cases) {
    Answer(c.status, c.content_type, c.body);
    EXPECT_EQ(c.filled(), c.want) << c.name;
  }
}

// A configuration answer that does not decode fails the call; the error
// text quotes no part of it, so a target's secret key never reaches it.
TEST_F(BackupApi, AConfigurationThatDoesNotDecodeFailsWithoutQuotingIt) {
  struct Case {
    const char* name;
    const char* body;
  } cases[] = {
      {"truncated after the key", R"({"targetOptions":{"s3SecretKey":"s3k-SECRET","s3Bucket")"},
      {"key never closed", R"({"targetOptions":{"s3SecretKey":"s3k-SECRET)"},
      {"key of the wrong type", R"({"targetOptions":{"s3SecretKey":["s3k-SECRET"]}})"},
      {"options of the wrong type", R"({"volumeTargetOptions":"s3k-SECRET"})"},
  };
  for (const auto& c : cases) {
    Answer(200, "application/json", c.body);
    auto r = client_.GetBackupConfigWithResponse(ctx_);
    ASSERT_FALSE(r) << c.name;
    EXPECT_EQ(r.error().Text().find("s3k-"), std::string::npos) << c.name << ": " << r.error().Text();
  }
}

// --- Records and enumerations --------------------------------------------------

TEST(BackupModels, DecodingKeepsAbsentApartFromEmpty) {
  auto plan = DecodeJSONBody<BackupPlan>(R"({"id":"bp-1"})");
  ASSERT_TRUE(plan) << plan.error().Text();
  EXPECT_FALSE(plan->LastRunAt);
  EXPECT_FALSE(plan->NextRunAt);
  EXPECT_EQ(plan->RetentionCount, 0);
  EXPECT_TRUE(plan->VolumeIds.empty());
  EXPECT_TRUE(plan->TagSelector.empty());

  auto plans = DecodeJSONBody<BackupPlanList>("{}");
  ASSERT_TRUE(plans);
  EXPECT_TRUE(plans->Items.empty());
  auto vaults = DecodeJSONBody<BackupVaultList>("{}");
  ASSERT_TRUE(vaults);
  EXPECT_TRUE(vaults->Items.empty());

  auto bare = DecodeJSONBody<RecoveryPoint>(R"({"id":"rp-1","scope":"cluster-state"})");
  ASSERT_TRUE(bare) << bare.error().Text();
  EXPECT_FALSE(bare->Manifest);
  EXPECT_FALSE(bare->BackupKind);
  EXPECT_FALSE(bare->FinishedAt);
  EXPECT_EQ(bare->Status.value, "");

  auto full = DecodeJSONBody<RecoveryPoint>(
      R"({"id":"rp-2","backupKind":"diff","chainDepth":2,"manifest":{"capturedAt":"2024-05-01T03:00:00Z",)"
      R"("commit":"abc","items":[{"name":"disk","sizeBytes":10}],"version":"1"}})");
  ASSERT_TRUE(full) << full.error().Text();
  ASSERT_TRUE(full->BackupKind);
  EXPECT_EQ(full->BackupKind->value, RecoveryPointBackupKind::kDiff);
  ASSERT_TRUE(full->Manifest);
  EXPECT_FALSE(full->Manifest->Source);
  EXPECT_FALSE(full->Manifest->ImageDigests);
  EXPECT_EQ(full->Manifest->Items.at(0).SizeBytes, 10);
  EXPECT_FALSE(full->Manifest->Items.at(0).Optional);

  auto no_volume_target = DecodeJSONBody<BackupConfig>(R"({"targetKind":"s3"})");
  ASSERT_TRUE(no_volume_target);
  EXPECT_FALSE(no_volume_target->VolumeTargetKind);
  EXPECT_FALSE(no_volume_target->TargetOptions);
  auto empty_volume_target = DecodeJSONBody<BackupConfig>(
      R"({"volumeTargetKind":"","targetOptions":{"s3SecretKey":"k","requireMountpoint":false}})");
  ASSERT_TRUE(empty_volume_target);
  ASSERT_TRUE(empty_volume_target->VolumeTargetKind);
  EXPECT_EQ(empty_volume_target->VolumeTargetKind->value, "");
  EXPECT_TRUE(empty_volume_target->VolumeTargetKind->Valid());
  EXPECT_EQ(empty_volume_target->TargetOptions->S3SecretKey, "k");
  EXPECT_EQ(empty_volume_target->TargetOptions->RequireMountpoint, false);

  EXPECT_FALSE(DecodeJSONBody<BackupPlan>(R"({"lastRunAt":"last night"})"));
  EXPECT_FALSE(DecodeJSONBody<RecoveryPoint>(R"({"sizeBytes":"10"})"));
  EXPECT_FALSE(DecodeJSONBody<BackupVault>(R"({"tags":[]})"));
}

TEST(BackupModels, EnumerationsAcceptExactlyTheirValues) {
  struct Case {
    const char* name;
    std::function<bool(std::string)> valid;
    std::vector<std::string> accepted;
    std::vector<std::string> refused;
  } cases[] = {
      {"RecoveryPointBackupKind", [](std::string v) { return RecoveryPointBackupKind(v).Valid(); },
       {"base", "diff", "full"}, {"", "s3", "incremental"}},
      {"RecoveryPointScope", [](std::string v) { return RecoveryPointScope(v).Valid(); }, {"volume", "cluster-state"},
       {"", "s3", "cluster_state"}},
      {"RecoveryPointStatus", [](std::string v) { return RecoveryPointStatus(v).Valid(); },
       {"failed", "running", "succeeded"}, {"", "cluster-state"}},
      {"RestoreProjectRecoveryPointJSONBodyMode",
       [](std::string v) { return RestoreProjectRecoveryPointJSONBodyMode(v).Valid(); }, {"inPlace", "newVolume"},
       {"", "inplace", "cluster-state"}},
      {"RestoreProjectRecoveryPoint202JSONResponseBodyStatus",
       [](std::string v) { return RestoreProjectRecoveryPoint202JSONResponseBodyStatus(v).Valid(); }, {"accepted"},
       {"", "cluster-state"}},
      {"BackupConfigTargetKind", [](std::string v) { return BackupConfigTargetKind(v).Valid(); },
       {"s3", "directory"}, {"", "S3"}},
      {"BackupConfigUpdateTargetKind", [](std::string v) { return BackupConfigUpdateTargetKind(v).Valid(); },
       {"s3", "directory"}, {"", "dir"}},
      {"BackupConfigVolumeTargetKind", [](std::string v) { return BackupConfigVolumeTargetKind(v).Valid(); },
       {"", "s3", "directory"}, {" ", "none"}},
      {"BackupConfigUpdateVolumeTargetKind",
       [](std::string v) { return BackupConfigUpdateVolumeTargetKind(v).Valid(); }, {"", "s3", "directory"},
       {"S3"}},
      {"ListBackupRecoveryPointsParamsScope",
       [](std::string v) { return ListBackupRecoveryPointsParamsScope(v).Valid(); }, {"volume", "cluster-state"},
       {"", "s3"}},
      {"RestoreToNewVolume202JSONResponseBodyStatus",
       [](std::string v) { return RestoreToNewVolume202JSONResponseBodyStatus(v).Valid(); }, {"accepted"},
       {"", "s3", "restored"}},
      {"RunBackupNow202JSONResponseBodyStatus",
       [](std::string v) { return RunBackupNow202JSONResponseBodyStatus(v).Valid(); }, {"accepted"}, {"", "s3"}},
      {"BackupVolume202JSONResponseBodyStatus",
       [](std::string v) { return BackupVolume202JSONResponseBodyStatus(v).Valid(); }, {"accepted"}, {"", "s3"}},
      {"RestoreVolume200JSONResponseBodyStatus",
       [](std::string v) { return RestoreVolume200JSONResponseBodyStatus(v).Valid(); }, {"restored"},
       {"", "s3", "accepted"}},
      {"RestoreVolumeFromRecoveryPoint202JSONResponseBodyStatus",
       [](std::string v) { return RestoreVolumeFromRecoveryPoint202JSONResponseBodyStatus(v).Valid(); },
       {"accepted"}, {"", "s3"}},
  };
  for (const auto& c : cases) {
    for (const auto& v : c.accepted) EXPECT_TRUE(c.valid(v)) << c.name << " \"" << v << "\"";
    for (const auto& v : c.refused) EXPECT_FALSE(c.valid(v)) << c.name << " \"" << v << "\"";
  }
  EXPECT_EQ(std::string(RecoveryPointScope::kClusterState), "cluster-state");
  EXPECT_EQ(std::string(RestoreProjectRecoveryPointJSONBodyMode::kNewVolume), "newVolume");
  EXPECT_EQ(std::string(BackupConfigVolumeTargetKind::kEmpty), "");
  EXPECT_EQ(std::string(BackupConfigVolumeTargetKind::kDirectory), "directory");
}

}  // namespace
}  // namespace gen
