// What the backup operations (api/openapi/backup.yaml) make of their answers:
// which typed field each declared status fills (including the inline answers
// of the restores and runs), what the records decode to, the enumerations
// that admit the empty string, and that no error text the client makes
// quotes a target's secret key. Answers come from the fake platform over
// loopback HTTP; the requests are in backup_test.cpp.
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

// --- Over the wire -------------------------------------------------------------

using areatest::BackupApi;
using areatest::kProblem;
// The adjacent raw literals join into one JSON plan that leaves out lastRunAt and nextRunAt. Cases
// below read tagSelector.tier ("db") and id ("bp-1") back from it, so changing either value here
// means changing the wanted strings as well.
constexpr const char* kPlan =
    R"({"createdAt":"2024-05-01T10:00:00Z","createdBy":"u","displayName":"Nightly","enabled":true,"id":"bp-1",)"
    R"("name":"nightly","projectId":"p1","retentionCount":7,"scheduleCron":"0 3 * * *","tagSelector":{"tier":"db"},)"
    R"("tags":{},"updatedAt":"2024-05-01T10:00:00Z","vaultId":"bv-1","volumeIds":["vol-1"]})";
// Shared by the three restores that answer 202; each of their cases reads other keys of it:
// operationId and status, volumeId, or recoveryPointId. It also serves the answers with a wrong
// status or content type, where the body has to be good so that nothing but the status or the type
// keeps the field empty.
constexpr const char* kAccepted = R"({"operationId":"op-1","recoveryPointId":"rp-1","status":"accepted","volumeId":"vol-1"})";

// Which typed field each answer fills: the declared status with a JSON
// content type, and nothing else.
TEST_F(BackupApi, EachDeclaredStatusFillsItsOwnField) {
// #f turns the field name into text, so FILLED(r, JSON201) gives " JSON201" when the field is set
// and "" when it is not; joined calls list the filled fields in the order asked. r occurs once in
// the expansion, so a whole client call can be passed in and is sent only once.
#define FILLED(r, f) ((r)->f ? std::string(" " #f) : std::string())
  // Three cases pair a good body with a near miss and want "": the plan creation answered 200
  // instead of 201, the project restore answered 200 instead of 202, and a 202 sent as text/plain.
  // Together they show that status and content type must both match before a field is filled.
  struct Case {
    const char* name;
    int status;
    const char* content_type;
    // An owned string, because the install plans case builds its body by joining text around
    // kPlan; the texts in the other members are plain literals.
    std::string body;
    std::function<std::string()> filled;  // the fields filled, each after a space
    // Compared with the whole result, so an extra field fails a case just as a missing one does.
    // Only the fields a lambda asks about can show up, which is why many lambdas also ask for a
    // neighbouring field that must stay empty.
    const char* want;
  } cases[] = {
      {"plan created 201", 201, "application/json", kPlan,
       [&] {
         auto r = client_.CreateBackupPlanWithResponse(ctx_, "p1", {});
         // JSON201 is tested before it is read, so an unfilled field ends in a plain mismatch of
         // strings and not in reading an empty field. Here " JSON201" and " db" join to " JSON201
         // db". The later cases that read a decoded value guard it the same way.
         return FILLED(r, JSON201) + (r->JSON201 ? " " + r->JSON201->TagSelector.at("tier") : "");
       },
       " JSON201 db"},
      {"plan create answered 200", 200, "application/json", kPlan,
       [&] { return FILLED(client_.CreateBackupPlanWithResponse(ctx_, "p1", {}), JSON201); }, ""},
      {"plan create 429", 429, "application/problem+json", kProblem,
       [&] {
         auto r = client_.CreateBackupPlanWithResponse(ctx_, "p1", {});
         // The 409 field is asked for next to the 429 one, to show that the status picks the field
         // and that a problem body does not land in its neighbour.
         return FILLED(r, ApplicationproblemJSON409) + FILLED(r, ApplicationproblemJSON429);
       },
       " ApplicationproblemJSON429"},
      {"plan delete 204", 204, "", "",
       [&] {
         auto r = client_.DeleteBackupPlanWithResponse(ctx_, "p1", "bp-1");
         // With "" wanted, the string cannot tell a 204 from any other answer that fills neither
         // field, so the status is checked on its own.
         EXPECT_EQ(r->StatusCode(), 204);
         return FILLED(r, ApplicationproblemJSON403) + FILLED(r, ApplicationproblemJSON404);
       },
       ""},
      {"plan delete 409 undeclared", 409, "application/problem+json", kProblem,
       [&] {
         auto r = client_.DeleteBackupPlanWithResponse(ctx_, "p1", "bp-1");
         // The vault deletion below has a field for 409, the plan deletion has none to ask for:
         // the problem body must not spill into the 403 or 404 field instead.
         return FILLED(r, ApplicationproblemJSON403) + FILLED(r, ApplicationproblemJSON404);
       },
       ""},
      {"plan run 202", 202, "application/json", "{}",
       [&] {
         auto r = client_.RunBackupPlanWithResponse(ctx_, "p1", "bp-1");
         // The body is valid JSON, yet the case asks for no success field; that the run was
         // accepted shows in the status alone, while the problem fields must stay empty.
         EXPECT_EQ(r->StatusCode(), 202);
         return FILLED(r, ApplicationproblemJSON403) + FILLED(r, ApplicationproblemJSON404);
       },
       ""},
      {"plan update 200", 200, "application/json", kPlan,
       [&] { return FILLED(client_.UpdateBackupPlanWithResponse(ctx_, "p1", "bp-1", {}), JSON200); }, " JSON200"},
      {"vault delete 409", 409, "application/problem+json", R"({"code":"VAULT_IN_USE","status":409})",
       [&] {
         auto r = client_.DeleteBackupVaultWithResponse(ctx_, "p1", "bv-1");
         // The code is read back out of the body, to show that the problem record was decoded and
         // not merely marked as present.
         return FILLED(r, ApplicationproblemJSON404) + FILLED(r, ApplicationproblemJSON409) +
                (r->ApplicationproblemJSON409 ? " " + r->ApplicationproblemJSON409->Code : "");
       },
       " ApplicationproblemJSON409 VAULT_IN_USE"},
      {"vault created 201", 201, "application/json",
       R"({"id":"bv-1","name":"archive","systemDefault":false,"tags":{"a":"b"},"createdAt":"2024-05-01T10:00:00Z"})",
       [&] {
         auto r = client_.CreateBackupVaultWithResponse(ctx_, "p1", {});
         // The body has no arn key. " no-arn" is added only if the vault was decoded and Arn is
         // unset, so a field filled with some default would fail the case.
         return FILLED(r, JSON201) + (r->JSON201 && !r->JSON201->Arn ? " no-arn" : "");
       },
       " JSON201 no-arn"},
      {"vaults 200", 200, "application/json", R"({"items":[{"id":"bv-0","name":"default","systemDefault":true}]})",
       [&] {
         auto r = client_.ListBackupVaultsWithResponse(ctx_, "p1");
         // This vault lacks the tags and createdAt that the created vault above has, and still
         // decodes. The word " default" depends on systemDefault being true, not on the vault's
         // name, which happens to read the same.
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
         // "queued" is not a status this type lists. It is kept as it came and only Valid()
         // reports it; the value is appended only when Valid() is false, so the case fails both if
         // decoding rejects an unlisted status and if Valid() accepts it.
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
         // An undeclared status is not a failed call: a response still comes back and its status
         // can be read, only the typed field stays empty.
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
         // kPlan is wrapped as {"items":[...]} for this answer, so "bp-1" has to come through the
         // list's first element.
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
         // All three problem fields are asked for, since the same kind of body could land in any
         // of them; 422 must fill the last and leave the other two alone.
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
         // The raw restore reports success in JSON200, while the restore from a recovery point
         // below uses JSON202. Code that switches from one to the other has to change the field it
         // reads.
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
  // Answer() has to come before filled(): a lambda sends its request only when it is called, and
  // the fake replies with the answer set last. The lambdas capture by reference, which holds
  // because they run inside this test.
  for (const auto& c : cases) {
    Answer(c.status, c.content_type, c.body);
    // EXPECT and not ASSERT, so that one run goes through the whole table and names each case that
    // failed.
    EXPECT_EQ(c.filled(), c.want) << c.name;
  }
}

// A configuration answer that does not decode fails the call; the error
// text quotes no part of it, so a target's secret key never reaches it.
TEST_F(BackupApi, AConfigurationThatDoesNotDecodeFailsWithoutQuotingIt) {
  // The first two bodies are broken JSON, cut off after the secret or inside it. The last two are
  // well formed but hold the wrong type, an array for the key and a string for the options. Syntax
  // errors and type errors are separate occasions on which an error text could quote its input.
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
    // 200 with application/json is the pair that fills JSON200 for a good body, so the failure
    // expected below comes from the body alone.
    Answer(200, "application/json", c.body);
    auto r = client_.GetBackupConfigWithResponse(ctx_);
    // The next line reads error(), which needs a failed call, so the test stops here if the call
    // succeeded.
    ASSERT_FALSE(r) << c.name;
    // Searches for the beginning "s3k-" and not for the whole "s3k-SECRET", so a text that quotes
    // just a shortened piece, such as "s3k-SE", is caught too.
    EXPECT_EQ(r.error().Text().find("s3k-"), std::string::npos) << c.name << ": " << r.error().Text();
  }
}

// --- Records and enumerations --------------------------------------------------

TEST(BackupModels, DecodingKeepsAbsentApartFromEmpty) {
  // Only the id is sent. Decoding does not insist on the other keys; it succeeds, and the checks
  // below show what each missing one turns into.
  auto plan = DecodeJSONBody<BackupPlan>(R"({"id":"bp-1"})");
  ASSERT_TRUE(plan) << plan.error().Text();
  EXPECT_FALSE(plan->LastRunAt);
  EXPECT_FALSE(plan->NextRunAt);
  // A missing count reads as 0, just like a count sent as 0, whereas the run times above stay
  // unset. Lists and maps that were not sent read as empty.
  EXPECT_EQ(plan->RetentionCount, 0);
  EXPECT_TRUE(plan->VolumeIds.empty());
  EXPECT_TRUE(plan->TagSelector.empty());

  // A list answer without "items" decodes to an empty list, so callers can loop over Items without
  // first asking whether the key was there.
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
  // A status that was not sent becomes the empty string. RecoveryPointStatus refuses "" (see the
  // enumerations below), so Valid() is false for it. BackupKind differs: when missing it is unset,
  // and has to be tested before its value is read.
  EXPECT_EQ(bare->Status.value, "");

  auto full = DecodeJSONBody<RecoveryPoint>(
      R"({"id":"rp-2","backupKind":"diff","chainDepth":2,"manifest":{"capturedAt":"2024-05-01T03:00:00Z",)"
      R"("commit":"abc","items":[{"name":"disk","sizeBytes":10}],"version":"1"}})");
  ASSERT_TRUE(full) << full.error().Text();
  ASSERT_TRUE(full->BackupKind);
  EXPECT_EQ(full->BackupKind->value, RecoveryPointBackupKind::kDiff);
  ASSERT_TRUE(full->Manifest);
  // Absence is kept at each level: the manifest itself is present here, yet the source and image
  // digests it did not carry remain unset.
  EXPECT_FALSE(full->Manifest->Source);
  EXPECT_FALSE(full->Manifest->ImageDigests);
  EXPECT_EQ(full->Manifest->Items.at(0).SizeBytes, 10);
  EXPECT_FALSE(full->Manifest->Items.at(0).Optional);

  // First half of a pair: without the volumeTargetKind key the field is unset.
  auto no_volume_target = DecodeJSONBody<BackupConfig>(R"({"targetKind":"s3"})");
  ASSERT_TRUE(no_volume_target);
  EXPECT_FALSE(no_volume_target->VolumeTargetKind);
  EXPECT_FALSE(no_volume_target->TargetOptions);
  auto empty_volume_target = DecodeJSONBody<BackupConfig>(
      R"({"volumeTargetKind":"","targetOptions":{"s3SecretKey":"k","requireMountpoint":false}})");
  ASSERT_TRUE(empty_volume_target);
  // Second half: sent as "", the field is set, and its value is Valid(). Treating the two alike
  // would lose the difference between a kind not stated and one stated as empty.
  ASSERT_TRUE(empty_volume_target->VolumeTargetKind);
  EXPECT_EQ(empty_volume_target->VolumeTargetKind->value, "");
  EXPECT_TRUE(empty_volume_target->VolumeTargetKind->Valid());
  EXPECT_EQ(empty_volume_target->TargetOptions->S3SecretKey, "k");
  EXPECT_EQ(empty_volume_target->TargetOptions->RequireMountpoint, false);

  // Values of the wrong form must fail and not be converted: a time that is no timestamp, a number
  // sent as the string "10", and a list where tags need a map.
  EXPECT_FALSE(DecodeJSONBody<BackupPlan>(R"({"lastRunAt":"last night"})"));
  EXPECT_FALSE(DecodeJSONBody<RecoveryPoint>(R"({"sizeBytes":"10"})"));
  EXPECT_FALSE(DecodeJSONBody<BackupVault>(R"({"tags":[]})"));
}

TEST(BackupModels, EnumerationsAcceptExactlyTheirValues) {
  struct Case {
    const char* name;
    // The enumerations are unrelated types, so each lambda builds its own from the text and
    // returns Valid(), which lets one table hold them all. Building takes any text; a refusal
    // shows only in Valid().
    std::function<bool(std::string)> valid;
    std::vector<std::string> accepted;
    // Mostly near misses: another letter case ("S3", "inplace"), an underscore for the hyphen
    // ("cluster_state"), a lone space, or a value that belongs to another enumeration. "accepted",
    // for one, is refused for the raw restore, which knows only "restored". The empty string is
    // refused by all but the two volume target kinds.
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
    // The value is printed in quotes so that a failure on "" or " " can be seen in the message.
    for (const auto& v : c.accepted) EXPECT_TRUE(c.valid(v)) << c.name << " \"" << v << "\"";
    for (const auto& v : c.refused) EXPECT_FALSE(c.valid(v)) << c.name << " \"" << v << "\"";
  }
  // The table works on literals and would still pass if two constants were swapped; these lines
  // tie a sample of the constants to their text on the wire.
  EXPECT_EQ(std::string(RecoveryPointScope::kClusterState), "cluster-state");
  EXPECT_EQ(std::string(RestoreProjectRecoveryPointJSONBodyMode::kNewVolume), "newVolume");
  EXPECT_EQ(std::string(BackupConfigVolumeTargetKind::kEmpty), "");
  EXPECT_EQ(std::string(BackupConfigVolumeTargetKind::kDirectory), "directory");
}

}  // namespace
}  // namespace gen
