// What is particular to the operator's compute-fleet operations
// (api/openapi/hosts.yaml) without the wire: instance types, capacity,
// placement and custom-shape policies; hypervisor nodes, their disks,
// hardware inventory, configuration and hardware plan; rebalancing and the
// instance-agent fleet. The operations of the area, integer and escaped path
// segments, required versus optional body keys, the single-precision ratios
// and the records' absent keys. Over the wire, the requests are in
// hosts_requests_test.cpp and the answers in hosts_answers_test.cpp.
#include <functional>
#include <map>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "api/gen/hosts.gen.h"
#include "api/gen/operation_index.h"
#include "api/tests/area_requests.h"

namespace gen {
namespace {

// The order and grouping are for the reader only, because the names are compared as a set. A new
// operation needs its name here and a higher count in the test below.
const char* const kHostsOperations[] = {
    // Instance types, capacity and placement.
    "GetCustomShapePolicy", "UpdateCustomShapePolicy", "GetPlacementSettings", "UpdatePlacementSettings",
    "GetComputeCapacity", "ListInstanceTypes", "CreateInstanceType", "GetInstanceType", "ActivateInstanceType",
    "DeprecateInstanceType", "RemoveInstanceType", "GetEffectiveCustomShapePolicy",
    // Hypervisor nodes.
    "ListNodes", "GetNode", "RenameNode", "CordonNode", "DrainNode", "EnterMaintenanceNode", "RebootNode",
    "ShutdownNode", "UncordonNode", "GetNodeEvacuationPlan", "ReportNodeHeartbeat", "ListNodeInstances",
    // Node disks and storage operations.
    "ListNodeDisks", "CreateNodeDiskPartition", "InitNodeDiskGPT", "WipeNodeDisk", "ResizeNodeDiskPartition",
    "GetNodeLVM",
    // Hardware inventory, configuration and hardware plan.
    "GetNodeConfig", "GetNodeHardwarePlan", "UpdateNodeHardwarePlan", "ListNodeMemoryModules",
    "ListNodeNetworkInterfaces", "ListNodePCIDevices", "ListNodeThermals",
    // Rebalancing and the instance-agent fleet.
    "GetInstanceAgentArtifact", "DownloadInstanceAgentBinary", "ListFleetAgents", "GetFleetAgentSummary",
    "ListRebalances", "StartRebalance", "GetRebalancePreview", "GetRebalance", "AbortRebalance",
};

// Three sources are held against each other: the list above, the generated operation index and the
// platform's own table of methods and paths. The list fixes which names belong to the area, and
// the table fixes how each one is called.
TEST(HostsArea, DescribesExactlyItsOperationsWithThePlatformsMethodsAndPaths) {
  auto platform = areatest::PlatformOperations();
  // An empty table would otherwise show up as a confusing lookup failure on the first operation.
  ASSERT_FALSE(platform.empty()) << "operations.tsv not found";
  std::set<std::string> want(std::begin(kHostsOperations), std::end(kHostsOperations));
  // A set drops duplicates, so a name listed twice in place of another would give 45 here instead
  // of 46.
  ASSERT_EQ(want.size(), 46u);
  std::set<std::string> got;
  for (const auto& op : DescribedOperations()) {
    // The index spans more than one area, so entries of the others are passed over and do not
    // count as extras.
    if (op.area != "hosts") continue;
    got.insert(std::string(op.name));
    auto it = platform.find(std::string(op.name));
    // This must stop the test, because the next two lines dereference the iterator, and an end
    // iterator cannot be dereferenced.
    ASSERT_NE(it, platform.end()) << op.name;
    // The table's value is a pair, with the method first and the path second.
    EXPECT_EQ(it->second.first, op.method) << op.name;
    EXPECT_EQ(it->second.second, op.path) << op.name;
  }
  // Set equality works both ways: it fails for a listed operation that the index lacks and for an
  // indexed one that the list lacks.
  EXPECT_EQ(got, want);
}

// --- Paths -------------------------------------------------------------------

TEST(HostsRequests, PathSegmentsAreEscapedAndIntegersWrittenInDecimal) {
  // The builders run while this array is being filled, and each case keeps the result, error
  // included, until the loop looks at it. The cases also pin argument order, since swapping two
  // string arguments such as scope and scopeId would still compile.
  struct Case {
    const char* what;
    base::Result<base::http::Request> built;
    const char* url;
  } cases[] = {
      {"partition 2", NewResizeNodeDiskPartitionRequest("http://h/", "n1", "sda", 2, ResizePartitionRequest{}),
       "http://h/v1/compute/nodes/n1/disks/sda/partitions/2/actions/resize"},
      {"negative partition", NewResizeNodeDiskPartitionRequest("http://h/", "n1", "sda", -7, ResizePartitionRequest{}),
       "http://h/v1/compute/nodes/n1/disks/sda/partitions/-7/actions/resize"},
      {"slash and space", NewWipeNodeDiskRequest("http://h/", "rack/1", "by id", WipeDiskRequest{}),
       "http://h/v1/compute/nodes/rack%2F1/disks/by%20id/actions/wipe"},
      {"dotted type name", NewGetInstanceTypeRequest("http://h/base/", "m1.large"), "http://h/base/v1/compute/instance-types/m1.large"},
      {"scope before scopeId", NewGetCustomShapePolicyRequest("http://h/", "project", "p-1"),
       "http://h/v1/admin/compute/custom-shape-policies/project/p-1"},
      {"project before region", NewGetEffectiveCustomShapePolicyRequest("http://h/", "p-1", "eu-1"),
       "http://h/v1/projects/p-1/regions/eu-1/custom-shape-policy"},
  };
  for (const auto& c : cases) {
    // The result is tested before its URL is read, as a failed build has no request to look into.
    ASSERT_TRUE(c.built) << c.what << ": " << c.built.error().Text();
    EXPECT_EQ(c.built->url, c.url) << c.what;
  }
}

// --- Request bodies ----------------------------------------------------------

TEST(HostsModels, RequiredKeysAlwaysOptionalKeysOnlyWhenSet) {
  UpdatePlacementSettingsRequest zero_tolerance;
  // A zero that was set must still be written. The rebalanceMode key, never assigned here, is
  // expected as an empty string, which shows that it is written regardless.
  zero_tolerance.FailuresToTolerate = 0;
  UpdateCustomShapePolicyRequest disabled;
  // False must be told apart from unset: this record encodes to {"enabled":false}, while an
  // untouched one encodes to {}.
  disabled.Enabled = false;
  NodeHeartbeatRequest empty_capabilities;
  // A map that is present but empty gives "capabilities":{}, whereas the default heartbeat leaves
  // the key out altogether.
  empty_capabilities.Capabilities = Map<std::string>::Empty();
  CreatePartitionRequest tenth;
  // A float cannot hold 0.1 exactly; widened to double it would print as 0.10000000149011612. The
  // expected 0.1 requires the shortest digits that still identify the float.
  tenth.Percent = 0.1f;
  ResizePartitionRequest third;
  third.Percent = 33.3f;
  HardwarePlanEditRequest link_edit;
  // Only the name is set, so the purposes list stays unset. The key is still expected, with null
  // as its value and not an empty array.
  HardwarePlanEditRequestLinks link;
  link.Name = "eth0";
  link_edit.Links = List<HardwarePlanEditRequestLinks>{link};
  HardwarePlanEditRequest disk_edit;
  // One default disk inside the list shows that required keys are written for nested records as
  // well: key and role both appear as empty strings.
  disk_edit.Disks = List<HardwarePlanEditRequestDisks>{HardwarePlanEditRequestDisks{}};
  HostCapacityReport ratio;
  ratio.VcpuOvercommitRatio = 1.1f;

  // Encoding happens as the array is filled. The expected texts are compared byte for byte, so
  // they also fix the key order and the absence of spaces.
  struct Case {
    const char* what;
    base::Result<std::string> encoded;
    const char* want;
  } cases[] = {
      {"UpdatePlacementSettingsRequest zero", EncodeJSONBody(zero_tolerance), R"({"failuresToTolerate":0,"rebalanceMode":""})"},
      {"UpdateCustomShapePolicyRequest empty", EncodeJSONBody(UpdateCustomShapePolicyRequest{}), "{}"},
      {"UpdateCustomShapePolicyRequest enabled=false", EncodeJSONBody(disabled), R"({"enabled":false})"},
      {"CreateInstanceTypeRequest", EncodeJSONBody(CreateInstanceTypeRequest{}),
       R"({"architecture":"","hypervisorDriver":"","memoryBytes":0,"name":"","vcpus":0})"},
      {"NodeRenameRequest", EncodeJSONBody(NodeRenameRequest{}), "{}"},
      {"DrainNodeRequest", EncodeJSONBody(DrainNodeRequest{}), "{}"},
      {"NodePowerActionRequest", EncodeJSONBody(NodePowerActionRequest{}), "{}"},
      {"NodeHeartbeatRequest", EncodeJSONBody(NodeHeartbeatRequest{}), R"({"architecture":"","hostname":"","role":""})"},
      {"NodeHeartbeatRequest empty capabilities", EncodeJSONBody(empty_capabilities),
       R"({"architecture":"","capabilities":{},"hostname":"","role":""})"},
      {"HostCapacityReport single precision", EncodeJSONBody(ratio), R"({"vcpuOvercommitRatio":1.1})"},
      {"CreatePartitionRequest empty", EncodeJSONBody(CreatePartitionRequest{}), "{}"},
      {"CreatePartitionRequest 0.1", EncodeJSONBody(tenth), R"({"percent":0.1})"},
      {"ResizePartitionRequest 33.3", EncodeJSONBody(third), R"({"percent":33.3})"},
      {"WipeDiskRequest", EncodeJSONBody(WipeDiskRequest{}), "{}"},
      {"HardwarePlanEditRequest empty", EncodeJSONBody(HardwarePlanEditRequest{}), "{}"},
      {"HardwarePlanEditRequest link without purposes", EncodeJSONBody(link_edit), R"({"links":[{"name":"eth0","purposes":null}]})"},
      {"HardwarePlanEditRequest disk", EncodeJSONBody(disk_edit), R"({"disks":[{"key":"","role":""}]})"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(c.encoded) << c.what << ": " << c.encoded.error().Text();
    EXPECT_EQ(*c.encoded, c.want) << c.what;
  }
}

// --- Decoding ----------------------------------------------------------------

TEST(HostsModels, SinglePrecisionRatios) {
  auto node = DecodeJSONBody<HypervisorNode>(R"({"id":"n1","memoryOvercommitRatio":1.1})");
  ASSERT_TRUE(node) << node.error().Text();
  ASSERT_TRUE(node->MemoryOvercommitRatio);
  // The comparison needs the f suffix. The double 1.1 is a different number from the float nearest
  // to it, so comparing with a plain 1.1 would fail.
  EXPECT_EQ(*node->MemoryOvercommitRatio, 1.1f);
  EXPECT_FALSE(node->VcpuOvercommitRatio);
  // Only the ratio is copied into a fresh node, so the other keys in the encoded text come from
  // defaults.
  HypervisorNode back;
  back.MemoryOvercommitRatio = node->MemoryOvercommitRatio;
  // The trailing comma is part of the search, so the digits must end right after 1.1; a text with
  // 1.10000002 would not match. It also relies on another key following this one in the encoded
  // node.
  EXPECT_NE(EncodeJSONBody(back)->find(R"("memoryOvercommitRatio":1.1,)"), std::string::npos) << *EncodeJSONBody(back);
  // The largest finite float is about 3.4e38. Both 1e39 and -3.5e38 fit in a double but not in a
  // float, so decoding must fail and not yield an infinity.
  EXPECT_FALSE(DecodeJSONBody<HypervisorNode>(R"({"vcpuOvercommitRatio":1e39})"));
  EXPECT_FALSE(DecodeJSONBody<HostCapacityReport>(R"({"memoryOvercommitRatio":-3.5e38})"));
}

// Each block decodes a partial record and checks what the missing keys leave behind. Lists come
// out empty, and optional values test as false.
TEST(HostsModels, AbsentKeysStayUnsetOrEmpty) {
  auto plan = DecodeJSONBody<EvacuationPlan>(R"({"nodeId":"n1","live":0})");
  ASSERT_TRUE(plan);
  EXPECT_TRUE(plan->Items.empty());
  // The live key was sent as an explicit zero and must read as 0, while cold and skipped were not
  // sent at all.
  EXPECT_EQ(plan->Live, 0);
  EXPECT_FALSE(plan->Cold);
  EXPECT_FALSE(plan->Skipped);

  // A null list decodes without error and gives the same empty list as a missing key.
  auto disks = DecodeJSONBody<NodeDiskList>(R"({"items":null})");
  ASSERT_TRUE(disks);
  EXPECT_TRUE(disks->Items.empty());

  auto intent = DecodeJSONBody<NodeStorageIntent>(R"({"op":"format-disk","state":"queued","args":{"disk":"sda"}})");
  ASSERT_TRUE(intent);
  EXPECT_EQ(intent->Op.Value(), "format-disk");
  EXPECT_EQ(intent->State.Value(), "queued");
  // Both args and result are optional, and only args was sent, so the two checks must differ.
  ASSERT_TRUE(intent->Args);
  EXPECT_FALSE(intent->Result);

  auto report = DecodeJSONBody<CapacityReport>(R"({"failover":{"effective":1,"hosts":3,"satisfied":true}})");
  ASSERT_TRUE(report);
  EXPECT_FALSE(report->Failover.Worst);
  // Encoding the decoded part again must not bring the missing key back, for example as a null.
  EXPECT_EQ(EncodeJSONBody(report->Failover)->find("worst"), std::string::npos);

  auto effective = DecodeJSONBody<EffectiveCustomShapePolicy>(R"({"enabledScope":""})");
  ASSERT_TRUE(effective);
  // The empty string is a declared value of this enumeration, so an explicit "" must both equal
  // kEmpty and count as valid.
  EXPECT_EQ(effective->EnabledScope, EffectiveCustomShapePolicyEnabledScope(EffectiveCustomShapePolicyEnabledScope::kEmpty));
  EXPECT_TRUE(effective->EnabledScope.Valid());

  auto move = DecodeJSONBody<RebalanceMove>(R"({"instanceId":"i-1"})");
  ASSERT_TRUE(move);
  EXPECT_FALSE(move->Status);

  // One list is null and two are absent, and all three have to end up empty.
  auto hardware = DecodeJSONBody<NodeHardwarePlan>(R"({"disks":null,"nodeId":"n1"})");
  ASSERT_TRUE(hardware);
  EXPECT_TRUE(hardware->Disks.empty());
  EXPECT_TRUE(hardware->Links.empty());
  EXPECT_TRUE(hardware->History.empty());
}

// An enumeration can be built from arbitrary text, so construction proves nothing; Valid() tells
// whether the text is a declared value.
TEST(HostsModels, EnumerationsKeepTheirValues) {
  // A C++ identifier cannot contain a dot, so the constant's name differs from the text it stands
  // for.
  EXPECT_EQ(std::string(BondOptionsMode::k8023ad), "802.3ad");
  EXPECT_TRUE(BondOptionsMode("active-backup").Valid());
  EXPECT_FALSE(BondOptionsMode("balance-rr").Valid());
  EXPECT_TRUE(LinkPurpose(LinkPurpose::kProvider).Valid());
  // The two role enumerations are separate types with different value sets: "system" is refused
  // here and accepted by the one on the next line.
  EXPECT_FALSE(HardwarePlanDiskAllowedRoles("system").Valid());
  EXPECT_TRUE(HardwarePlanDiskRole("system").Valid());
  EXPECT_TRUE(NodePowerActionState("off").Valid());
  EXPECT_TRUE(FleetAgentInstanceHealth(FleetAgentInstanceHealth::kEnrollmentPending).Valid());
  // This value is spelled with an underscore, unlike hyphenated ones such as "active-backup", so
  // the spelling cannot be derived by a common rule.
  EXPECT_EQ(std::string(FleetAgentInstanceHealth::kAgentDisabled), "agent_disabled");
  EXPECT_TRUE(NodeRenameRequestReservationSource("computed").Valid());
  EXPECT_FALSE(NodeRenameRequestReservationSource("operator").Valid());
  EXPECT_TRUE(InstanceTypeCapacityNodesIneligible("cpu-model").Valid());
}

}  // namespace
}  // namespace gen
