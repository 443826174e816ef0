// What is particular to the operator's compute-fleet operations
// (api/openapi/hosts.yaml): instance types, capacity, placement and
// custom-shape policies; hypervisor nodes, their disks, hardware inventory,
// configuration and hardware plan; rebalancing and the instance-agent fleet.
// Query order, bodyless actions, integer and escaped path segments, the
// single-precision ratios, the two success statuses of the disk actions, the
// YAML answer, the typed 409 of the plan edit and the untyped download.
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "api/gen/hosts.gen.h"
#include "api/gen/client.gen.h"
#include "api/gen/operation_index.h"
#include "api/tests/area_fixtures.h"
#include "tests/fakeapi/fake_platform.h"

namespace gen {
namespace {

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

TEST(HostsArea, DescribesExactlyItsOperationsWithThePlatformsMethodsAndPaths) {
  auto platform = areatest::PlatformOperations();
  ASSERT_FALSE(platform.empty()) << "operations.tsv not found";
  std::set<std::string> want(std::begin(kHostsOperations), std::end(kHostsOperations));
  ASSERT_EQ(want.size(), 46u);
  std::set<std::string> got;
  for (const auto& op : DescribedOperations()) {
    if (op.area != "hosts") continue;
    got.insert(std::string(op.name));
    auto it = platform.find(std::string(op.name));
    ASSERT_NE(it, platform.end()) << op.name;
    EXPECT_EQ(it->second.first, op.method) << op.name;
    EXPECT_EQ(it->second.second, op.path) << op.name;
  }
  EXPECT_EQ(got, want);
}

class HostsApi : public areatest::AnsweringTest {};

// --- Query strings and paths ---------------------------------------------------

TEST_F(HostsApi, QueryKeysInDeclarationOrderOnlyWhenSet) {
  Answer(200, "application/json", "{}");
  ListInstanceTypesParams none;
  ListInstanceTypesParams all_types;
  all_types.HypervisorDriver = "libvirt-kvm";
  all_types.Architecture = ListInstanceTypesParamsArchitecture::kArm64;
  all_types.State = ListInstanceTypesParamsState::kAll;
  ListInstanceTypesParams only_arch;
  only_arch.Architecture = ListInstanceTypesParamsArchitecture::kAmd64;
  ListNodesParams all_nodes;
  all_nodes.Role = ListNodesParamsRole::kControlPlane;
  all_nodes.State = ListNodesParamsState::kMaintenance;
  all_nodes.AvailabilityZone = "az 1";
  all_nodes.Region = "r1";
  ListNodesParams no_nodes;

  struct Case {
    const char* what;
    std::function<base::Result<base::http::Response>()> call;
    const char* query;
  } cases[] = {
      {"ListInstanceTypes without a record", [&] { return client_.ListInstanceTypes(ctx_, nullptr); }, ""},
      {"ListInstanceTypes nothing set", [&] { return client_.ListInstanceTypes(ctx_, &none); }, ""},
      {"ListInstanceTypes three keys", [&] { return client_.ListInstanceTypes(ctx_, &all_types); },
       "state=all&architecture=arm64&hypervisorDriver=libvirt-kvm"},
      {"ListInstanceTypes architecture only", [&] { return client_.ListInstanceTypes(ctx_, &only_arch); }, "architecture=amd64"},
      {"ListNodes four keys", [&] { return client_.ListNodes(ctx_, &all_nodes); },
       "region=r1&availabilityZone=az+1&state=maintenance&role=control-plane"},
      {"ListNodes nothing set", [&] { return client_.ListNodes(ctx_, &no_nodes); }, ""},
      {"ListNodeDisks", [&] { return client_.ListNodeDisks(ctx_, "n1"); }, ""},
      {"GetNodeLVM", [&] { return client_.GetNodeLVM(ctx_, "n1"); }, ""},
      {"GetNodeConfig", [&] { return client_.GetNodeConfig(ctx_, "n1"); }, ""},
      {"ListNodeThermals", [&] { return client_.ListNodeThermals(ctx_, "n1"); }, ""},
  };
  for (const auto& c : cases) {
    auto rsp = c.call();
    ASSERT_TRUE(rsp) << c.what << ": " << rsp.error().Text();
    EXPECT_EQ(Last().query, c.query) << c.what;
  }
}

TEST(HostsRequests, PathSegmentsAreEscapedAndIntegersWrittenInDecimal) {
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
    ASSERT_TRUE(c.built) << c.what << ": " << c.built.error().Text();
    EXPECT_EQ(c.built->url, c.url) << c.what;
  }
}

TEST_F(HostsApi, BodylessActionsSendNoBodyAndNoContentType) {
  Answer(200, "application/json", "{}");
  struct Case {
    const char* path;
    std::function<base::Result<base::http::Response>()> call;
  } cases[] = {
      {"/v1/compute/instance-types/m1.large/actions/activate", [&] { return client_.ActivateInstanceType(ctx_, "m1.large"); }},
      {"/v1/compute/instance-types/m1.large/actions/deprecate", [&] { return client_.DeprecateInstanceType(ctx_, "m1.large"); }},
      {"/v1/compute/instance-types/m1.large/actions/remove", [&] { return client_.RemoveInstanceType(ctx_, "m1.large"); }},
      {"/v1/compute/nodes/n1/actions/cordon", [&] { return client_.CordonNode(ctx_, "n1"); }},
      {"/v1/compute/nodes/n1/actions/enter-maintenance", [&] { return client_.EnterMaintenanceNode(ctx_, "n1"); }},
      {"/v1/compute/nodes/n1/actions/uncordon", [&] { return client_.UncordonNode(ctx_, "n1"); }},
      {"/v1/compute/rebalance", [&] { return client_.StartRebalance(ctx_); }},
      {"/v1/compute/rebalance/rb-1/actions/abort", [&] { return client_.AbortRebalance(ctx_, "rb-1"); }},
  };
  for (const auto& c : cases) {
    auto rsp = c.call();
    ASSERT_TRUE(rsp) << c.path << ": " << rsp.error().Text();
    auto sent = Last();
    EXPECT_EQ(sent.method, "POST") << c.path;
    EXPECT_EQ(sent.path, c.path);
    EXPECT_EQ(sent.body, "") << c.path;
    EXPECT_EQ(sent.Header("Content-Type"), "") << c.path;
  }
}

TEST_F(HostsApi, DownloadSetsNoHeadersOfItsOwn) {
  Answer(200, "application/octet-stream", "\x7f" "ELF");
  auto rsp = client_.DownloadInstanceAgentBinaryWithResponse(ctx_);
  ASSERT_TRUE(rsp) << rsp.error().Text();
  EXPECT_EQ(rsp->Body, "\x7f" "ELF");
  EXPECT_EQ(Last().Header("Content-Type"), "");
  EXPECT_EQ(Last().Header("Accept"), "");
}

// --- Request bodies ----------------------------------------------------------

TEST(HostsModels, RequiredKeysAlwaysOptionalKeysOnlyWhenSet) {
  UpdatePlacementSettingsRequest zero_tolerance;
  zero_tolerance.FailuresToTolerate = 0;
  UpdateCustomShapePolicyRequest disabled;
  disabled.Enabled = false;
  NodeHeartbeatRequest empty_capabilities;
  empty_capabilities.Capabilities = Map<std::string>::Empty();
  CreatePartitionRequest tenth;
  tenth.Percent = 0.1f;
  ResizePartitionRequest third;
  third.Percent = 33.3f;
  HardwarePlanEditRequest link_edit;
  HardwarePlanEditRequestLinks link;
  link.Name = "eth0";
  link_edit.Links = List<HardwarePlanEditRequestLinks>{link};
  HardwarePlanEditRequest disk_edit;
  disk_edit.Disks = List<HardwarePlanEditRequestDisks>{HardwarePlanEditRequestDisks{}};
  HostCapacityReport ratio;
  ratio.VcpuOvercommitRatio = 1.1f;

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

TEST_F(HostsApi, ANonFiniteFloatFailsTheBuilderAndNothingIsSent) {
  CreatePartitionRequest nan;
  nan.Percent = std::numeric_limits<float>::quiet_NaN();
  EXPECT_FALSE(NewCreateNodeDiskPartitionRequest("http://h/", "n1", "sda", nan));
  EXPECT_FALSE(client_.CreateNodeDiskPartitionWithResponse(ctx_, "n1", "sda", nan));
  ResizePartitionRequest inf;
  inf.Percent = std::numeric_limits<float>::infinity();
  EXPECT_FALSE(client_.ResizeNodeDiskPartition(ctx_, "n1", "sda", 1, inf));
  NodeHeartbeatRequest heartbeat;
  heartbeat.Capacity = HostCapacityReport{};
  heartbeat.Capacity->MemoryOvercommitRatio = -std::numeric_limits<float>::infinity();
  EXPECT_FALSE(client_.ReportNodeHeartbeatWithResponse(ctx_, "n1", heartbeat));
  EXPECT_TRUE(fake_.Requests().empty());
}

// --- Which field each status fills --------------------------------------------

using areatest::kProblem;
constexpr const char* kDisk = R"({"kernelName":"sda","path":"/dev/sda","sizeBytes":100,"type":"disk","usage":"partitioned"})";
constexpr const char* kIntent = R"({"id":"nsi-1","nodeId":"n1","op":"wipe-disk","state":"pending","sizeBytes":100})";

TEST_F(HostsApi, EachDeclaredStatusFillsItsOwnField) {
  struct Case {
    const char* what;
    int status;
    const char* content_type;
    std::string body;
    std::function<std::string()> filled;  // the typed field set, "" for none
    const char* want;
  } cases[] = {
      {"CreateInstanceType 201", 201, "application/json", R"({"name":"m1.large","vcpus":2})",
       [&] {
         auto r = client_.CreateInstanceTypeWithResponse(ctx_, CreateInstanceTypeRequest{});
         return r->JSON201 ? r->JSON201->Name : std::string();
       },
       "m1.large"},
      {"CreateInstanceType 200", 200, "application/json", R"({"name":"m1.large"})",
       [&] { return std::string(client_.CreateInstanceTypeWithResponse(ctx_, CreateInstanceTypeRequest{})->JSON201 ? "JSON201" : ""); },
       ""},
      {"RemoveInstanceType 404", 404, "application/problem+json", kProblem,
       [&] {
         auto r = client_.RemoveInstanceTypeWithResponse(ctx_, "m1.large");
         EXPECT_EQ(r->StatusCode(), 404);
         return std::string(r->JSON200 ? "JSON200" : "") + (r->ApplicationproblemJSON409 ? "409" : "");
       },
       ""},
      {"RemoveInstanceType 409", 409, "application/problem+json", kProblem,
       [&] { return std::string(client_.RemoveInstanceTypeWithResponse(ctx_, "m1.large")->ApplicationproblemJSON409 ? "409" : ""); },
       "409"},
      {"ActivateInstanceType 404", 404, "application/problem+json", kProblem,
       [&] { return std::string(client_.ActivateInstanceTypeWithResponse(ctx_, "m1.large")->JSON200 ? "JSON200" : ""); }, ""},
      {"RebootNode 202", 202, "application/json", R"({"action":"reboot","state":"rebooting","generation":3})",
       [&] {
         auto r = client_.RebootNodeWithResponse(ctx_, "n1", NodePowerActionRequest{});
         return r->JSON202 ? r->JSON202->State.Value() : std::string();
       },
       "rebooting"},
      {"RebootNode 200", 200, "application/json", R"({"action":"reboot"})",
       [&] { return std::string(client_.RebootNodeWithResponse(ctx_, "n1", NodePowerActionRequest{})->JSON202 ? "JSON202" : ""); }, ""},
      {"ShutdownNode 503", 503, "application/problem+json", R"({"code":"UNAVAILABLE","status":503})",
       [&] {
         auto r = client_.ShutdownNodeWithResponse(ctx_, "n1", NodePowerActionRequest{});
         return std::string(r->JSON202 ? "JSON202" : "") + (r->ApplicationproblemJSON503 ? r->ApplicationproblemJSON503->Code : "");
       },
       "UNAVAILABLE"},
      {"CordonNode 202", 202, "application/json", R"({"id":"n1"})",
       [&] { return std::string(client_.CordonNodeWithResponse(ctx_, "n1")->JSON200 ? "JSON200" : ""); }, ""},
      {"DrainNode 200", 200, "application/json", R"({"id":"n1","state":"draining"})",
       [&] {
         auto r = client_.DrainNodeWithResponse(ctx_, "n1", DrainNodeRequest{});
         return r->JSON200 ? r->JSON200->State.Value() : std::string();
       },
       "draining"},
      {"ListNodeInstances 404 undeclared", 404, "application/problem+json", kProblem,
       [&] {
         auto r = client_.ListNodeInstancesWithResponse(ctx_, "n1");
         return std::string(r->JSON200 ? "JSON200" : "") + (r->ApplicationproblemJSON400 ? "400" : "") +
                (r->ApplicationproblemJSON403 ? "403" : "");
       },
       ""},
      {"ListNodeInstances 200", 200, "application/json", R"({"items":[{"id":"i-1","hypervisorNodeId":"n1"}]})",
       [&] {
         auto r = client_.ListNodeInstancesWithResponse(ctx_, "n1");
         return r->JSON200 ? r->JSON200->Items.at(0).Id : std::string();
       },
       "i-1"},
      {"ReportNodeHeartbeat 404 undeclared", 404, "application/problem+json", kProblem,
       [&] {
         auto r = client_.ReportNodeHeartbeatWithResponse(ctx_, "n1", NodeHeartbeatRequest{});
         return std::string(r->JSON200 ? "JSON200" : "") + (r->ApplicationproblemJSON400 ? "400" : "");
       },
       ""},
      {"ListNodes 500", 500, "application/problem+json", kProblem,
       [&] { return std::string(client_.ListNodesWithResponse(ctx_, nullptr)->JSON200 ? "JSON200" : ""); }, ""},
      {"CreateNodeDiskPartition 200 is the disk", 200, "application/json", kDisk,
       [&] {
         auto r = client_.CreateNodeDiskPartitionWithResponse(ctx_, "n1", "sda", CreatePartitionRequest{});
         return std::string(r->JSON200 ? "JSON200:" + r->JSON200->Path : "") + (r->JSON202 ? "JSON202" : "");
       },
       "JSON200:/dev/sda"},
      {"CreateNodeDiskPartition 202 is the intent", 202, "application/json", kIntent,
       [&] {
         auto r = client_.CreateNodeDiskPartitionWithResponse(ctx_, "n1", "sda", CreatePartitionRequest{});
         return std::string(r->JSON200 ? "JSON200" : "") + (r->JSON202 ? "JSON202:" + r->JSON202->Op.Value() : "");
       },
       "JSON202:wipe-disk"},
      {"InitNodeDiskGPT 202 keys of the disk", 202, "application/json", kDisk,
       [&] {
         auto r = client_.InitNodeDiskGPTWithResponse(ctx_, "n1", "sda", WipeDiskRequest{});
         return std::string(r->JSON200 ? "JSON200" : "") + (r->JSON202 ? "JSON202:" + r->JSON202->Id : "");
       },
       "JSON202:"},
      {"ResizeNodeDiskPartition 202 without json", 202, "text/plain", kIntent,
       [&] {
         auto r = client_.ResizeNodeDiskPartitionWithResponse(ctx_, "n1", "sda", 2, ResizePartitionRequest{});
         return std::string(r->JSON200 ? "JSON200" : "") + (r->JSON202 ? "JSON202" : "");
       },
       ""},
      {"WipeNodeDisk 400 undeclared", 400, "application/problem+json", kProblem,
       [&] {
         auto r = client_.WipeNodeDiskWithResponse(ctx_, "n1", "sda", WipeDiskRequest{});
         return std::string(r->JSON200 ? "JSON200" : "") + (r->ApplicationproblemJSON404 ? "404" : "") +
                (r->ApplicationproblemJSON409 ? "409" : "");
       },
       ""},
      {"GetNodeConfig 200 plain word", 200, "application/yaml", "ready",
       [&] {
         auto r = client_.GetNodeConfigWithResponse(ctx_, "n1");
         return r->YAML200 ? "YAML200:" + *r->YAML200 : std::string();
       },
       "YAML200:ready"},
      {"GetNodeConfig 200 empty", 200, "text/yaml", "",
       [&] {
         auto r = client_.GetNodeConfigWithResponse(ctx_, "n1");
         return r->YAML200 ? "YAML200:" + *r->YAML200 : std::string();
       },
       "YAML200:"},
      {"GetNodeConfig 200 plain text", 200, "text/plain", "node: n1\n",
       [&] {
         auto r = client_.GetNodeConfigWithResponse(ctx_, "n1");
         EXPECT_EQ(r->Body, "node: n1\n");
         return std::string(r->YAML200 ? "YAML200" : "");
       },
       ""},
      {"GetNodeConfig 404", 404, "application/problem+json", kProblem,
       [&] {
         auto r = client_.GetNodeConfigWithResponse(ctx_, "n1");
         return std::string(r->YAML200 ? "YAML200" : "") + (r->ApplicationproblemJSON404 ? "ApplicationproblemJSON404" : "");
       },
       "ApplicationproblemJSON404"},
      {"UpdateNodeHardwarePlan 409 typed details", 409, "application/problem+json",
       R"({"code":"PLAN_REFUSED","status":409,"details":{"refusals":[{"key":"sdb","reason":"holds data","target":"disk"}],"other":[1]}})",
       [&] {
         auto r = client_.UpdateNodeHardwarePlanWithResponse(ctx_, "n1", HardwarePlanEditRequest{});
         if (!r->ApplicationproblemJSON409 || !r->ApplicationproblemJSON409->Details) return std::string();
         const auto& refusal = r->ApplicationproblemJSON409->Details->Refusals.value().at(0);
         return refusal.Key + "|" + refusal.Reason + "|" + refusal.Target.Value();
       },
       "sdb|holds data|disk"},
      {"UpdateNodeHardwarePlan 200", 200, "application/json", R"({"applied":[{"key":"sdb","from":"unused","to":"ceph-osd","target":"disk"}],"plan":{"version":4}})",
       [&] {
         auto r = client_.UpdateNodeHardwarePlanWithResponse(ctx_, "n1", HardwarePlanEditRequest{});
         return r->JSON200 ? r->JSON200->Applied.at(0).To + " v" + std::to_string(r->JSON200->Plan.Version) : std::string();
       },
       "ceph-osd v4"},
      {"DownloadInstanceAgentBinary 200 json", 200, "application/json", R"({"not":"typed"})",
       [&] {
         auto r = client_.DownloadInstanceAgentBinaryWithResponse(ctx_);
         EXPECT_EQ(r->Body, R"({"not":"typed"})");
         return std::string(r->ApplicationproblemJSON403 ? "403" : "") + (r->ApplicationproblemJSON503 ? "503" : "");
       },
       ""},
      {"DownloadInstanceAgentBinary 403", 403, "application/problem+json", kProblem,
       [&] {
         auto r = client_.DownloadInstanceAgentBinaryWithResponse(ctx_);
         EXPECT_EQ(r->Body, kProblem);
         return std::string(r->ApplicationproblemJSON403 ? "403" : "");
       },
       "403"},
      {"GetRebalancePreview 404 undeclared", 404, "application/problem+json", kProblem,
       [&] { return std::string(client_.GetRebalancePreviewWithResponse(ctx_)->JSON200 ? "JSON200" : ""); }, ""},
      {"AbortRebalance 202", 202, "application/json", R"({"id":"rb-1","status":"aborting","spreadBefore":0.25})",
       [&] {
         auto r = client_.AbortRebalanceWithResponse(ctx_, "rb-1");
         return r->JSON202 ? r->JSON202->Status.Value() : std::string();
       },
       "aborting"},
      {"ListFleetAgents 200 partial", 200, "application/json", R"({})",
       [&] {
         auto r = client_.ListFleetAgentsWithResponse(ctx_);
         if (!r->JSON200) return std::string();
         return "[" + r->JSON200->ServedVersion + "]" + (r->JSON200->Items.IsNull() ? "no items" : "items");
       },
       "[]no items"},
  };
  for (const auto& c : cases) {
    Answer(c.status, c.content_type, c.body);
    EXPECT_EQ(c.filled(), c.want) << c.what;
  }
}

// The configuration is a YAML mapping: its text belongs whole in YAML200.
TEST_F(HostsApi, NodeConfigMappingIsKeptWholeAsText) {
  const char* config = "node: n1\nroles: [hypervisor]\n";
  Answer(200, "text/yaml", config);
  auto r = client_.GetNodeConfigWithResponse(ctx_, "n1");
  ASSERT_TRUE(r) << r.error().Text();
  ASSERT_TRUE(r->YAML200);
  EXPECT_EQ(*r->YAML200, config);
}

// --- Decoding ----------------------------------------------------------------

TEST(HostsModels, SinglePrecisionRatios) {
  auto node = DecodeJSONBody<HypervisorNode>(R"({"id":"n1","memoryOvercommitRatio":1.1})");
  ASSERT_TRUE(node) << node.error().Text();
  ASSERT_TRUE(node->MemoryOvercommitRatio);
  EXPECT_EQ(*node->MemoryOvercommitRatio, 1.1f);
  EXPECT_FALSE(node->VcpuOvercommitRatio);
  HypervisorNode back;
  back.MemoryOvercommitRatio = node->MemoryOvercommitRatio;
  EXPECT_NE(EncodeJSONBody(back)->find(R"("memoryOvercommitRatio":1.1,)"), std::string::npos) << *EncodeJSONBody(back);
  EXPECT_FALSE(DecodeJSONBody<HypervisorNode>(R"({"vcpuOvercommitRatio":1e39})"));
  EXPECT_FALSE(DecodeJSONBody<HostCapacityReport>(R"({"memoryOvercommitRatio":-3.5e38})"));
}

TEST(HostsModels, AbsentKeysStayUnsetOrEmpty) {
  auto plan = DecodeJSONBody<EvacuationPlan>(R"({"nodeId":"n1","live":0})");
  ASSERT_TRUE(plan);
  EXPECT_TRUE(plan->Items.empty());
  EXPECT_EQ(plan->Live, 0);
  EXPECT_FALSE(plan->Cold);
  EXPECT_FALSE(plan->Skipped);

  auto disks = DecodeJSONBody<NodeDiskList>(R"({"items":null})");
  ASSERT_TRUE(disks);
  EXPECT_TRUE(disks->Items.empty());

  auto intent = DecodeJSONBody<NodeStorageIntent>(R"({"op":"format-disk","state":"queued","args":{"disk":"sda"}})");
  ASSERT_TRUE(intent);
  EXPECT_EQ(intent->Op.Value(), "format-disk");
  EXPECT_EQ(intent->State.Value(), "queued");
  ASSERT_TRUE(intent->Args);
  EXPECT_FALSE(intent->Result);

  auto report = DecodeJSONBody<CapacityReport>(R"({"failover":{"effective":1,"hosts":3,"satisfied":true}})");
  ASSERT_TRUE(report);
  EXPECT_FALSE(report->Failover.Worst);
  EXPECT_EQ(EncodeJSONBody(report->Failover)->find("worst"), std::string::npos);

  auto effective = DecodeJSONBody<EffectiveCustomShapePolicy>(R"({"enabledScope":""})");
  ASSERT_TRUE(effective);
  EXPECT_EQ(effective->EnabledScope, EffectiveCustomShapePolicyEnabledScope(EffectiveCustomShapePolicyEnabledScope::kEmpty));
  EXPECT_TRUE(effective->EnabledScope.Valid());

  auto move = DecodeJSONBody<RebalanceMove>(R"({"instanceId":"i-1"})");
  ASSERT_TRUE(move);
  EXPECT_FALSE(move->Status);

  auto hardware = DecodeJSONBody<NodeHardwarePlan>(R"({"disks":null,"nodeId":"n1"})");
  ASSERT_TRUE(hardware);
  EXPECT_TRUE(hardware->Disks.empty());
  EXPECT_TRUE(hardware->Links.empty());
  EXPECT_TRUE(hardware->History.empty());
}

TEST(HostsModels, EnumerationsKeepTheirValues) {
  EXPECT_EQ(std::string(BondOptionsMode::k8023ad), "802.3ad");
  EXPECT_TRUE(BondOptionsMode("active-backup").Valid());
  EXPECT_FALSE(BondOptionsMode("balance-rr").Valid());
  EXPECT_TRUE(LinkPurpose(LinkPurpose::kProvider).Valid());
  EXPECT_FALSE(HardwarePlanDiskAllowedRoles("system").Valid());
  EXPECT_TRUE(HardwarePlanDiskRole("system").Valid());
  EXPECT_TRUE(NodePowerActionState("off").Valid());
  EXPECT_TRUE(FleetAgentInstanceHealth(FleetAgentInstanceHealth::kEnrollmentPending).Valid());
  EXPECT_EQ(std::string(FleetAgentInstanceHealth::kAgentDisabled), "agent_disabled");
  EXPECT_TRUE(NodeRenameRequestReservationSource("computed").Valid());
  EXPECT_FALSE(NodeRenameRequestReservationSource("operator").Valid());
  EXPECT_TRUE(InstanceTypeCapacityNodesIneligible("cpu-model").Valid());
}

}  // namespace
}  // namespace gen
