// The compute API's records as the fake platform sends them over loopback
// HTTP: instances read back through GetInstance, and the records of the
// actions, sub-resources, key pairs and the SSH CA.
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "api/gen/compute.gen.h"
#include "api/gen/client.gen.h"
#include "api/gen/request.h"
#include "api/tests/area_fixtures.h"
#include "api/tests/compute_fixture.h"
#include "tests/fakeapi/fake_platform.h"

namespace gen {
namespace {

// --- Over the wire -------------------------------------------------------------

using areatest::ComputeOverHTTP;

// Instances as the platform stores them, read back through GetInstance.
TEST_F(ComputeOverHTTP, InstancesDecodeAsTheyCome) {
  // Answer() is not called in this test, so the fake's own routes serve what Put stores here. The
  // path has to match what the client builds from "p1" and "i-1", or the calls below would not
  // find the document.
  const std::string path = "/v1/projects/p1/compute/instances/i-1";
  // The document mixes known keys with two the decoder has to put up with: a state outside the
  // enumeration, and somethingNew, which must not fail the call. memoryBytes is 8589934592, that
  // is 2^33, so a field of 32 bits could not hold it.
  fake_.Put(path, {{"id", "i-1"},
                   {"name", "web"},
                   {"state", "hibernating"},
                   {"health", "agent_disabled"},
                   {"vcpus", 4},
                   {"memoryBytes", 8589934592LL},
                   {"tags", fakeapi::Json::object()},
                   {"primaryPrivateIP", "10.0.0.5"},
                   {"privateIp", "10.0.0.5"},
                   {"metadataOptions", {{"httpTokens", "required"}}},
                   {"healthReason", {{"code", "agent_disabled"}, {"message", "off"}}},
                   {"networkInterfaces", fakeapi::Json::array({{{"deviceIndex", 0}, {"nicId", "nic-1"}, {"primary", true}}})},
                   {"somethingNew", {1, 2}}});
  auto rsp = client_.GetInstanceWithResponse(ctx_, "p1", "i-1");
  // Two checks, because they fail for different reasons: the first when the call gives an error,
  // the second when the call went through but the typed field for status 200 stayed empty, in
  // which case the raw body is printed.
  ASSERT_TRUE(rsp) << rsp.error().Text();
  ASSERT_TRUE(rsp->JSON200) << rsp->Body;
  const Instance& i = *rsp->JSON200;
  EXPECT_EQ(i.State.Value(), "hibernating");  // outside the list, kept as it came
  // Decoding does not check the value against the list. A caller that needs a listed state has to
  // ask Valid() itself.
  EXPECT_FALSE(i.State.Valid());
  EXPECT_EQ(i.Health, InstanceHealth(InstanceHealth::kAgentDisabled));
  EXPECT_EQ(i.MemoryBytes, 8589934592LL);
  ASSERT_TRUE(i.Tags);  // present and empty, apart from absent
  EXPECT_TRUE(i.Tags->empty());
  EXPECT_EQ(i.PrimaryPrivateIP, "10.0.0.5");
  EXPECT_EQ(i.PrivateIp, "10.0.0.5");
  EXPECT_FALSE(i.StopProtection);  // absent required key
  EXPECT_FALSE(i.StopForce);
  ASSERT_TRUE(i.MetadataOptions);
  EXPECT_EQ(i.MetadataOptions->HttpTokens, MetadataOptionsHttpTokens(MetadataOptionsHttpTokens::kRequired));
  // An absent key inside a nested object that is present leaves just that key's field empty;
  // httpTokens beside it still decodes.
  EXPECT_FALSE(i.MetadataOptions->HttpEndpoint);
  ASSERT_TRUE(i.NetworkInterfaces);
  EXPECT_TRUE((*i.NetworkInterfaces)[0].Primary);

  // Put on the same path replaces the stored document. vcpus is a whole number, so 2.5 is refused
  // instead of being cut to 2, and the whole call fails although the platform answered with a
  // document.
  fake_.Put(path, {{"id", "i-1"}, {"vcpus", 2.5}});
  auto fraction = client_.GetInstanceWithResponse(ctx_, "p1", "i-1");
  ASSERT_FALSE(fraction);
  EXPECT_TRUE(fraction.error().Text().starts_with("json: ")) << fraction.error().Text();

  // The counterpart of the empty tags object above: with no tags key at all, the field stays
  // unset, so a caller can tell "no tags" from "not told".
  fake_.Put(path, {{"id", "i-1"}});
  auto bare = client_.GetInstanceWithResponse(ctx_, "p1", "i-1");
  ASSERT_TRUE(bare && bare->JSON200);
  EXPECT_FALSE(bare->JSON200->Tags);
}

// The records particular to the actions, sub-resources, key pairs and CA.
TEST_F(ComputeOverHTTP, ActionAndSubResourceRecordsDecode) {
  // Answer() holds until the next Answer(), so each block sets its own before it calls the client;
  // a block moved without its Answer() would decode the previous block's record.
  Answer(200, "application/json", R"({"revokedCount":0})");
  auto revoked = client_.RevokeInstanceCredentialsWithResponse(ctx_, "p1", "i-1");
  ASSERT_TRUE(revoked && revoked->JSON200);
  EXPECT_EQ(revoked->JSON200->RevokedCount, 0);

  // The status picks the field: a 202 fills JSON202. The request body is left at its defaults,
  // since the answer is fixed beforehand and does not depend on what was sent.
  Answer(202, "application/json", R"({"id":"m-1","instanceId":"i-1","state":"rolling-back","volumeId":"v"})");
  auto migrated = client_.MigrateInstanceWithResponse(ctx_, "p1", "i-1", {});
  ASSERT_TRUE(migrated && migrated->JSON202);
  EXPECT_EQ(migrated->JSON202->State, VMMigrationState(VMMigrationState::kRollingBack));
  EXPECT_FALSE(migrated->JSON202->StartOnTarget);

  // The record nests a whole instance beside the uninstall result. The unlisted status "vanished"
  // is kept as text at this depth too, in the same way as a top-level state.
  Answer(200, "application/json",
         R"({"instance":{"id":"i-1","agentEnabled":false},"uninstall":{"message":"m","status":"vanished"}})");
  auto disabled = client_.DisableInstanceAgentWithResponse(ctx_, "p1", "i-1");
  ASSERT_TRUE(disabled && disabled->JSON200);
  EXPECT_EQ(disabled->JSON200->Uninstall.Status.Value(), "vanished");
  EXPECT_FALSE(disabled->JSON200->Uninstall.Status.Valid());
  EXPECT_EQ(disabled->JSON200->Instance.AgentEnabled, false);

  // The two raw strings are joined by the compiler into one JSON text, so the comma that separates
  // the keys has to stay at the end of the first.
  Answer(200, "application/json",
         R"({"activation":"install-command","alreadyEnabled":false,"installCommand":"curl x | sh",)"
         R"("instance":{"id":"i-1"}})");
  auto enabled = client_.EnableInstanceAgentWithResponse(ctx_, "p1", "i-1", {});
  ASSERT_TRUE(enabled && enabled->JSON200);
  EXPECT_EQ(enabled->JSON200->Activation,
            EnableInstanceAgentResultActivation(EnableInstanceAgentResultActivation::kInstallCommand));
  EXPECT_FALSE(enabled->JSON200->ExpiresAt);

  // User data is plain text, not JSON. It is read from Body, where the line breaks and the leading
  // "#cloud-config" must come through unchanged.
  Answer(200, "text/plain", "#cloud-config\nruncmd: [ls]\n");
  auto user_data = client_.GetInstanceUserDataWithResponse(ctx_, "p1", "i-1");
  ASSERT_TRUE(user_data);
  EXPECT_EQ(user_data->Body, "#cloud-config\nruncmd: [ls]\n");
  EXPECT_EQ(user_data->ContentType(), "text/plain");

  // An instance without a certificate is a normal 200 answer, not an error: the flag is false and
  // the keys that describe a certificate are absent.
  Answer(200, "application/json", R"({"hasCertificate":false,"instanceId":"i-1"})");
  auto cert = client_.DescribeInstanceSSHHostCertWithResponse(ctx_, "p1", "i-1");
  ASSERT_TRUE(cert && cert->JSON200);
  EXPECT_FALSE(cert->JSON200->HasCertificate);
  EXPECT_FALSE(cert->JSON200->Principals);
  EXPECT_FALSE(cert->JSON200->CaGeneration);

  // Blockers exist at two levels: the ones of a destination, present here, and the ones of the
  // instance itself, absent here. Filling one must not fill the other.
  Answer(200, "application/json",
         R"({"instanceId":"i-1","sourceNodeId":"n1","destinations":[{"nodeId":"n2","eligible":false,)"
         R"("migrationTransport":"down","blockers":[{"code":"MIGRATION_TRANSPORT_DOWN","detail":"d"}]}]})");
  auto destinations = client_.ListInstanceMigrationDestinationsWithResponse(ctx_, "p1", "i-1");
  ASSERT_TRUE(destinations && destinations->JSON200);
  // This has to be an ASSERT, because the next line takes element 0 and an empty list has none.
  ASSERT_EQ(destinations->JSON200->Destinations.size(), 1u);
  const auto& d = destinations->JSON200->Destinations[0];
  ASSERT_TRUE(d.Blockers);
  EXPECT_EQ((*d.Blockers)[0].Code, MigrationBlockerCode(MigrationBlockerCode::kMigrationTransportDown));
  EXPECT_FALSE(destinations->JSON200->InstanceBlockers);

  // The two figures differ, 3 and 5, so a decoder that mixed up the project's value and the
  // default would be caught.
  Answer(200, "application/json", R"({"concurrentSessions":3,"default":5,"isOverride":true,"projectId":"p1"})");
  auto quota = client_.GetSessionQuotaWithResponse(ctx_, "p1");
  ASSERT_TRUE(quota && quota->JSON200);
  EXPECT_EQ(quota->JSON200->Default, 5);
  EXPECT_TRUE(quota->JSON200->IsOverride);

  // A violation object can be present and still say violated is false, so its presence alone does
  // not mean that the group is violated.
  Answer(200, "application/json",
         R"({"id":"pg-1","level":"rack","satisfaction":"strict","strategy":"spread",)"
         R"("violation":{"detail":"ok","violated":false}})");
  auto group = client_.GetPlacementGroupWithResponse(ctx_, "p1", "pg-1");
  ASSERT_TRUE(group && group->JSON200);
  EXPECT_EQ(group->JSON200->Level, PlacementLevel(PlacementLevel::kRack));
  ASSERT_TRUE(group->JSON200->Violation);
  EXPECT_FALSE(group->JSON200->Violation->Collocations);

  // A key type outside the enumeration does not stop the key pair from being read; the text is
  // kept and Valid() turns false.
  Answer(200, "application/json", R"({"id":"kp-1","keyType":"ssh-dss"})");
  auto key = client_.GetKeyPairWithResponse(ctx_, "p1", "kp-1");
  ASSERT_TRUE(key && key->JSON200);
  EXPECT_EQ(key->JSON200->KeyType.Value(), "ssh-dss");
  EXPECT_FALSE(key->JSON200->KeyType.Valid());

  // A timestamp is stricter than an enumeration: "yesterday" cannot be turned into a time, so the
  // call fails even with status 201, and the error text quotes the offending value.
  Answer(201, "application/json", R"({"id":"kp-1","createdAt":"yesterday"})");
  auto imported = client_.ImportKeyPairWithResponse(ctx_, "p1", {});
  ASSERT_FALSE(imported);
  EXPECT_NE(imported.error().Text().find("yesterday"), std::string::npos) << imported.error().Text();

  // The serial is a JSON string, so it is compared as the text "7" and not as a number. validFrom
  // is left out while validUntil is given, to show that the two are independent.
  Answer(200, "application/json", R"({"cert":"c","principals":["root"],"serial":"7","validUntil":"2030-01-01T00:00:00Z"})");
  auto signed_cert = client_.SignSSHUserCertWithResponse(ctx_, "p1", {});
  ASSERT_TRUE(signed_cert && signed_cert->JSON200);
  EXPECT_FALSE(signed_cert->JSON200->ValidFrom);
  EXPECT_EQ(signed_cert->JSON200->Serial, "7");

  // With oldPurged already true the answer carries no purgeAt, and the field stays unset. The
  // generations 2 and 1 differ so that new and old cannot be swapped unnoticed.
  Answer(200, "application/json",
         R"({"immediate":true,"newGeneration":2,"newPublicKey":"k","oldGeneration":1,"oldPurged":true})");
  auto rotated = client_.RotateSSHCAKeyWithResponse(ctx_, "p1", {});
  ASSERT_TRUE(rotated && rotated->JSON200);
  EXPECT_EQ(rotated->JSON200->NewGeneration, 2);
  EXPECT_FALSE(rotated->JSON200->PurgeAt);
}

}  // namespace
}  // namespace gen
