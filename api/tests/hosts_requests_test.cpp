// The operator's compute-fleet requests (api/openapi/hosts.yaml) as they
// reach the fake platform over loopback HTTP: query order, bodyless actions,
// the untyped download, and a non-finite float refused before sending.
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "api/gen/hosts.gen.h"
#include "api/gen/client.gen.h"
#include "api/tests/area_fixtures.h"
#include "api/tests/hosts_fixture.h"
#include "tests/fakeapi/fake_platform.h"

namespace gen {
namespace {

// --- Query strings and requests ----------------------------------------------

using areatest::HostsApi;

// The expected order is neither alphabetical nor the order of assignment: a sorted encoder would
// put architecture before state. Each case goes through the client, and the query is then read
// back from the request the fake platform received.
TEST_F(HostsApi, QueryKeysInDeclarationOrderOnlyWhenSet) {
  Answer(200, "application/json", "{}");
  // This record is passed by address with nothing set, as opposed to the nullptr case. Both must
  // give an empty query string.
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
  // The space must arrive as a plus sign, so "az 1" becomes az+1. Path segments follow another
  // rule: there a space is written as %20.
  all_nodes.AvailabilityZone = "az 1";
  all_nodes.Region = "r1";
  ListNodesParams no_nodes;

  // The calls are kept as lambdas so that each one is sent inside the loop, just before its query
  // is checked. They capture the parameter records by reference, so those locals have to outlive
  // the loop.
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
    // The assertion stops the test on a failed call. Going on would compare Last() with a request
    // left over from an earlier case.
    ASSERT_TRUE(rsp) << c.what << ": " << rsp.error().Text();
    EXPECT_EQ(Last().query, c.query) << c.what;
  }
}

TEST_F(HostsApi, BodylessActionsSendNoBodyAndNoContentType) {
  Answer(200, "application/json", "{}");
  // The path serves both as the expected value and as the label in failure messages.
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
    // The request is stored once, so the method, path, body and header checks all look at the same
    // one.
    auto sent = Last();
    EXPECT_EQ(sent.method, "POST") << c.path;
    EXPECT_EQ(sent.path, c.path);
    EXPECT_EQ(sent.body, "") << c.path;
    EXPECT_EQ(sent.Header("Content-Type"), "") << c.path;
  }
}

TEST_F(HostsApi, DownloadSetsNoHeadersOfItsOwn) {
  // The literal is split because a hex escape takes every hex digit that follows it. Written
  // together, \x7fE would be read as one value too large for a char; split, the body is the four
  // bytes 0x7f, E, L, F.
  Answer(200, "application/octet-stream", "\x7f" "ELF");
  auto rsp = client_.DownloadInstanceAgentBinaryWithResponse(ctx_);
  ASSERT_TRUE(rsp) << rsp.error().Text();
  EXPECT_EQ(rsp->Body, "\x7f" "ELF");
  // The body is untyped, so neither header may carry a value: there is no request body to describe
  // and no media type to ask for.
  EXPECT_EQ(Last().Header("Content-Type"), "");
  EXPECT_EQ(Last().Header("Accept"), "");
}

// No answer is prepared here, since a request should never leave the client. NaN and both
// infinities are tried because JSON has no number for them.
TEST_F(HostsApi, ANonFiniteFloatFailsTheBuilderAndNothingIsSent) {
  CreatePartitionRequest nan;
  nan.Percent = std::numeric_limits<float>::quiet_NaN();
  // The builder is called by itself first, which shows that the refusal comes while the request is
  // being built. The client calls after it must pass the same failure on to the caller.
  EXPECT_FALSE(NewCreateNodeDiskPartitionRequest("http://h/", "n1", "sda", nan));
  EXPECT_FALSE(client_.CreateNodeDiskPartitionWithResponse(ctx_, "n1", "sda", nan));
  ResizePartitionRequest inf;
  inf.Percent = std::numeric_limits<float>::infinity();
  EXPECT_FALSE(client_.ResizeNodeDiskPartition(ctx_, "n1", "sda", 1, inf));
  NodeHeartbeatRequest heartbeat;
  // The optional report has to be given a value before its ratio can be set through the arrow. The
  // bad float then sits one level down, so the failure must travel up out of a nested record.
  heartbeat.Capacity = HostCapacityReport{};
  heartbeat.Capacity->MemoryOvercommitRatio = -std::numeric_limits<float>::infinity();
  EXPECT_FALSE(client_.ReportNodeHeartbeatWithResponse(ctx_, "n1", heartbeat));
  // This one check at the end covers all three client calls above, so a request from whichever of
  // them would fail it.
  EXPECT_TRUE(fake_.Requests().empty());
}

}  // namespace
}  // namespace gen
