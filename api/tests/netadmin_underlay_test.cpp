// The underlay network of the nodes as the fake platform answers it over
// loopback HTTP: nodes without their optional members.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "api/gen/netadmin.gen.h"
#include "api/gen/client.gen.h"
#include "api/tests/area_fixtures.h"
#include "api/tests/netadmin_fixture.h"
#include "tests/fakeapi/fake_platform.h"

namespace gen {
namespace {

// --- Against the fake platform ------------------------------------------

using areatest::NetadminOverHTTP;

// Stores hand-written node documents in the fake platform, reads them back through the generated
// client and checks which members of the typed result are set. The first node leaves out most
// optional members and carries two values that no enumerator stands for; the second has empty
// lists but a fabric and a report time, so Fabric and ReportedAt are seen both unset and set. The
// last step looks the other way, at the request the client writes for a connection update.
TEST_F(NetadminOverHTTP, UnderlayNodesKeepTheirOptionalPartsAbsent) {
  fake_.Put("/v1/admin/network/underlay/nodes/node-1",
            fakeapi::Json::parse(R"({"nodeId":"node-1","connectionStatus":[{"interface":"eth1","name":"eth1","lastApplied":"gen 4"}],
              "connections":[{"interface":"eth1","kind":"macvlan","name":"eth1","nodeId":"node-1","trafficClass":"backup"}],
              "interfaces":[{"name":"bond0","kind":"bond","purposes":["storage"],"observedRoles":["ceph-public","unknown-role"],
                             "bond":{"aggregated":true,"mode":"802.3ad","members":[{"name":"eth2","miiStatus":"up"}]}}]})"));
  auto node = client_.GetUnderlayNodeWithResponse(ctx_, "node-1");
  ASSERT_TRUE(node && node->JSON200) << (node ? node->Body : node.error().Text());
  const UnderlayNode& n = *node->JSON200;
  EXPECT_FALSE(n.Fabric || n.ReportedAt);
  ASSERT_EQ(n.ConnectionStatus.size(), 1u);
  EXPECT_EQ(n.ConnectionStatus[0].LastApplied, "gen 4");
  EXPECT_FALSE(n.ConnectionStatus[0].Up || n.ConnectionStatus[0].Present || n.ConnectionStatus[0].Addresses);
  ASSERT_EQ(n.Connections.size(), 1u);
  const UnderlayConnection& c = n.Connections[0];
  // The JSON has no addresses key here either, but this member reports the gap through IsNull()
  // and not as an unset optional like those checked further down.
  EXPECT_TRUE(c.Addresses.IsNull());
  EXPECT_EQ(c.Kind.value, "macvlan");
  ASSERT_TRUE(c.TrafficClass);
  EXPECT_EQ(c.TrafficClass->value, "backup");
  // "backup" makes the optional set and its text survives, while Valid() is false: a value outside
  // the enumeration neither fails the decoding nor reads as absent.
  EXPECT_FALSE(c.TrafficClass->Valid());
  EXPECT_FALSE(c.Bond || c.Purposes || c.VlanId || c.CreatedAt);
  ASSERT_EQ(n.Interfaces.size(), 1u);
  const HostInterface& i = n.Interfaces[0];
  EXPECT_EQ(i.Kind, HostInterfaceKind::kBond);
  // These three are dereferenced below, which is undefined on an empty optional, so the test has
  // to stop here if one is missing.
  ASSERT_TRUE(i.Purposes && i.ObservedRoles && i.Bond);
  EXPECT_EQ((*i.Purposes)[0], LinkPurpose::kStorage);
  // One unknown role does not spoil the list: it keeps its place at index 1 with its text.
  EXPECT_EQ((*i.ObservedRoles)[1].value, "unknown-role");
  EXPECT_EQ(i.Bond->Mode, "802.3ad");
  ASSERT_TRUE(i.Bond->Members);
  EXPECT_EQ((*i.Bond->Members)[0].MiiStatus, "up");
  EXPECT_FALSE(i.PurposeStatus || i.RoleStatus || i.DeclaredRoles);

  fake_.Put("/v1/admin/network/underlay/nodes/node-2",
            fakeapi::Json::parse(R"({"nodeId":"node-2","connectionStatus":[],"connections":[],"interfaces":[],
              "reportedAt":"2024-05-01T10:00:00Z","fabric":{"observedAt":"2024-05-01T10:00:00Z",
              "signals":[{"name":"ovn-encap-ip","state":"observed","value":"10.20.0.5"}],
              "declared":[{"role":"overlay","source":"data_ip","ip":"10.20.0.5"}]}})"));
  auto other = client_.GetUnderlayNodeWithResponse(ctx_, "node-2");
  ASSERT_TRUE(other && other->JSON200);
  ASSERT_TRUE(other->JSON200->Fabric && other->JSON200->ReportedAt);
  ASSERT_TRUE(other->JSON200->Fabric->Declared);
  EXPECT_EQ((*other->JSON200->Fabric->Declared)[0].Source, UnderlayDeclaredNetworkSource::kDataIp);
  EXPECT_EQ(other->JSON200->Fabric->Signals[0].Name, UnderlayFabricSignalName::kOvnEncapIp);
  EXPECT_TRUE(other->JSON200->Connections.empty());

  // The node and the name travel only in the path.
  fake_.ClearRequests();
  auto put = client_.PutUnderlayConnectionWithResponse(
      ctx_, "node-2", "eth1", UnderlayConnectionRequest{.Interface = "eth1", .Kind = UnderlayConnectionRequestKind::kEthernet});
  // Only the call itself has to succeed; the status and typed fields of the answer are not looked
  // at, because the request is what matters here.
  ASSERT_TRUE(put) << put.error().Text();
  auto sent = fake_.Requests();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].method, "PUT");
  EXPECT_EQ(sent[0].path, "/v1/admin/network/underlay/nodes/node-2/connections/eth1");
  // The comparison is on exact text, so it also fixes the key order and shows that members left
  // unset in the request are omitted, not sent as null.
  EXPECT_EQ(sent[0].body, R"({"interface":"eth1","kind":"ethernet"})");
}

}  // namespace
}  // namespace gen
