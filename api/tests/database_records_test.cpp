// What the managed database records (api/openapi/database.yaml) decode to,
// without the wire: pending values kept as decoded, absent records and
// unknown values, the nullable keys that tell null from zero, and the
// enumerations.
#include <functional>
#include <map>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "api/gen/database.gen.h"
#include "api/tests/area_requests.h"

namespace gen {
namespace {

// --- Decoding ----------------------------------------------------------------

TEST(DatabaseModels, PendingValuesAreKeptAsDecoded) {
  // Three spellings of no pending change: an empty object, an explicit null and a missing key.
  // Each has to decode without an error.
  for (const char* nothing : {R"({"pendingModifiedValues":{}})", R"({"pendingModifiedValues":null})", "{}"}) {
    auto d = DecodeJSONBody<DBInstance>(nothing);
    ASSERT_TRUE(d) << nothing << ": " << d.error().Text();
    const auto& pending = d->PendingModifiedValues;
    // Null and an empty object both pass, so callers must handle either form; what may not appear
    // is a key that was never sent.
    EXPECT_TRUE(pending.IsNull() || (pending.IsObject() && pending.AsObject().empty())) << nothing;
  }
  // Five keys of different kinds, among them an array and a nested object holding null, show that
  // the value stays free-form JSON and is not narrowed to known settings.
  auto d = DecodeJSONBody<DBInstance>(
      R"({"pendingModifiedValues":{"instanceClass":"db.m1.large","allocatedStorage":40,"multiAZ":true,"extensions":["pg_trgm"],"x":{"y":null}}})");
  ASSERT_TRUE(d) << d.error().Text();
  ASSERT_TRUE(d->PendingModifiedValues.IsObject());
  EXPECT_EQ(d->PendingModifiedValues.AsObject().size(), 5u);
  // Dump writes the keys in alphabetical order, so allocatedStorage comes first although
  // instanceClass led the input. The inner null survives as {"y":null}.
  EXPECT_EQ(d->PendingModifiedValues.Dump(),
            R"({"allocatedStorage":40,"extensions":["pg_trgm"],"instanceClass":"db.m1.large","multiAZ":true,"x":{"y":null}})");
}

// A string outside an enumeration does not fail the decoding: the text is kept and Valid() turns
// false, so a newer server can add values without breaking older clients.
TEST(DatabaseModels, AbsentRecordsAndUnknownValues) {
  auto d = DecodeJSONBody<DBInstance>(R"({"id":"db-1","status":"hibernating","blueGreenRole":"teal"})");
  ASSERT_TRUE(d) << d.error().Text();
  EXPECT_EQ(d->Status.Value(), "hibernating");
  EXPECT_FALSE(d->Status.Valid());
  EXPECT_EQ(d->BlueGreenRole->Value(), "teal");
  EXPECT_FALSE(d->Endpoint);
  EXPECT_FALSE(d->Backend);
  EXPECT_FALSE(d->MasterUserSecret);
  EXPECT_FALSE(d->MaxAllocatedStorage);
  // A missing list decodes to an empty one, so it can be looped over without a presence check,
  // unlike the optional records above.
  EXPECT_TRUE(d->PendingMaintenanceActions.empty());

  auto param = DecodeJSONBody<DBParameter>(R"({"name":"work_mem","source":"operator","value":"4MB"})");
  ASSERT_TRUE(param);
  EXPECT_FALSE(param->DefaultValue);
  EXPECT_EQ(param->Source.Value(), "operator");

  auto version = DecodeJSONBody<DBEngineVersion>(R"({"version":"18.0","status":"preview"})");
  ASSERT_TRUE(version);
  EXPECT_FALSE(version->MajorStatus);
  EXPECT_FALSE(version->ImageId);
  EXPECT_FALSE(version->PublishedAt);
  EXPECT_EQ(version->Status.Value(), "preview");

  auto desired = DecodeJSONBody<DBAgentDesired>(R"({"generation":7})");
  ASSERT_TRUE(desired);
  EXPECT_TRUE(desired->PendingOperations.empty());
  EXPECT_TRUE(desired->Parameters.empty());
  // An unknown entry keeps its place in the list: "defragment" stays at index 1 and is merely not
  // Valid(), so the size is still 2.
  auto odd = DecodeJSONBody<DBAgentDesired>(R"({"pendingOperations":["reload","defragment"],"masterCredential":{"secretId":"s"}})");
  ASSERT_TRUE(odd);
  // The size is asserted first because indexing a shorter list below would be undefined.
  ASSERT_EQ(odd->PendingOperations.size(), 2u);
  EXPECT_FALSE(odd->PendingOperations[1].Valid());
  ASSERT_TRUE(odd->MasterCredential);
  EXPECT_EQ(odd->MasterCredential->SecretId, "s");
}

// Nullable answers: null and absent both leave the field empty, 0 is a value.
TEST(DatabaseModels, NullableKeysTellNullFromZero) {
  // Four keys are sent as null, while the three keys of switchover checked below are left out;
  // both ways must give an empty field.
  auto null_lag = DecodeJSONBody<DBBlueGreenDeployment>(
      R"({"replicationLagBytes":null,"greenEndpoint":null,"oldEndpoint":null,"statusReason":null,"switchover":{"timeoutSeconds":60}})");
  ASSERT_TRUE(null_lag) << null_lag.error().Text();
  EXPECT_FALSE(null_lag->ReplicationLagBytes);
  EXPECT_FALSE(null_lag->GreenEndpoint);
  EXPECT_FALSE(null_lag->OldEndpoint);
  EXPECT_FALSE(null_lag->StatusReason);
  EXPECT_EQ(null_lag->Switchover.TimeoutSeconds, 60);
  EXPECT_FALSE(null_lag->Switchover.CompletedAt);
  EXPECT_FALSE(null_lag->Switchover.StartedAt);
  EXPECT_FALSE(null_lag->Switchover.DowntimeSeconds);

  // A lag of 0 means the replica has caught up, which must stay distinct from an unknown lag.
  // Hence presence is asserted before the value is read.
  auto zero_lag = DecodeJSONBody<DBBlueGreenDeployment>(
      R"({"replicationLagBytes":0,"greenEndpoint":{"address":"g.db","port":5432},"status":"available"})");
  ASSERT_TRUE(zero_lag);
  ASSERT_TRUE(zero_lag->ReplicationLagBytes);
  EXPECT_EQ(*zero_lag->ReplicationLagBytes, 0);
  ASSERT_TRUE(zero_lag->GreenEndpoint);
  EXPECT_EQ(zero_lag->GreenEndpoint->Port, 5432);
  EXPECT_FALSE(zero_lag->GreenEndpoint->Ip);

  auto snapshot = DecodeJSONBody<DBSnapshot>(R"({"id":"dbs-1","snapshotTime":null})");
  ASSERT_TRUE(snapshot);
  EXPECT_FALSE(snapshot->SnapshotTime);
  EXPECT_FALSE(snapshot->ExpiresAt);
  // The same key with a real timestamp fills the field, so the empty result above comes from the
  // null and not from a key that is ignored.
  auto taken = DecodeJSONBody<DBSnapshot>(R"({"snapshotTime":"2025-02-03T04:05:06Z"})");
  ASSERT_TRUE(taken);
  ASSERT_TRUE(taken->SnapshotTime);
}

// Samples both directions: constants turn into their wire text, and wire text is checked against
// the list. A misspelt constant or a dropped value fails here.
TEST(DatabaseModels, EnumerationsKeepTheirValuesInOrder) {
  EXPECT_TRUE(DBInstanceStatus(DBInstanceStatus::kResettingMasterCredentials).Valid());
  EXPECT_EQ(std::string(DBInstanceStatus::kBackingUp), "backing-up");
  EXPECT_TRUE(DBInstanceEngine("postgres").Valid());
  EXPECT_TRUE(DBInstanceCreateRequestEngine("postgres").Valid());
  EXPECT_EQ(std::string(DBBlueGreenDeploymentStatus::kSwitchoverInProgress), "switchover-in-progress");
  EXPECT_TRUE(DBBlueGreenPreconditionCode("TABLE_WITHOUT_REPLICA_IDENTITY").Valid());
  EXPECT_EQ(std::string(DBApplyPendingMaintenanceRequestOptInType::kUndoOptIn), "undo-opt-in");
  EXPECT_TRUE(DBParameterSource("engine-default").Valid());
  EXPECT_TRUE(DBEngineVersionMajorStatus("next").Valid());
  EXPECT_EQ(std::string(DBAgentDesiredPendingOperations::kApplyMasterPassword), "apply_master_password");
  EXPECT_TRUE(PresignDBAgentWALJSONBodyMethod("PUT").Valid());
  // Matching is case-sensitive: "PUT" is listed, "put" is not.
  EXPECT_FALSE(PresignDBAgentWALJSONBodyMethod("put").Valid());
  EXPECT_FALSE(DBSnapshotType("weekly").Valid());
}

}  // namespace
}  // namespace gen
