// velmora_network_interface against the fake platform.
#include <gtest/gtest.h>

#include "codegen/generated/resource_network_interface.h"
#include "codegen/generated/resource_network_interface_resource.h"
#include "codegen/generated/resource_vpc.h"
#include "codegen/generated/resource_vpc_resource.h"
#include "internal/resources/common/test_values.h"
#include "internal/resources/network/subnet.h"
#include "internal/resources/network/test_support.h"
#include "internal/velmoraclient/idempotency.h"

namespace network {
namespace {

using common::testing::Strings;
using resource_network_interface::NetworkInterfaceModel;
namespace types = tf::types;
using testing::Json;
using types::StringValue;

// Gives each test a subnet in a new VPC and an empty request log, so that request counts cover the
// interface's calls alone.
class NICOverHTTP : public testing::NetworkOverHTTP {
 protected:
  void SetUp() override {
    NetworkOverHTTP::SetUp();
    subnet_id_ = MadeSubnet("web", MadeVPC("core"));
    fake_.ClearRequests();
  }
  std::string subnet_id_;
};

TEST_F(NICOverHTTP, CreateWaitsPastInUseAndKeepsTheGroupOrder) {
  Subject s = Make(resource_network_interface::NewResourceForTest(client_, clock_));
  NetworkInterfaceModel plan = s.NewPlan<NetworkInterfaceModel>();
  plan.Name = StringValue::Known("eth1");
  plan.SubnetId = StringValue::Known(subnet_id_);
  // These are not in alphabetical order, so a sorted answer copied into state would show up in the
  // comparison below.
  plan.SecurityGroupIds = Strings({"sg-b", "sg-a"});
  plan.SourceDestCheck = types::BoolValue::Known(false);
  plan.ThroughputMbps = types::Int64Value::Known(250);
  NetworkInterfaceModel got = Stored<NetworkInterfaceModel>(s.Create(plan));
  const std::string id = got.Id.ValueString();
  EXPECT_EQ(got.SecurityGroupIds, Strings({"sg-b", "sg-a"}));
  EXPECT_EQ(got.ThroughputMbps, types::Int64Value::Known(250));
  EXPECT_EQ(got.InterfaceType, StringValue::Known("interface"));
  EXPECT_TRUE(got.OwnerId.IsNull());
  // A wait that took in-use for an end state would stop at the second read.
  EXPECT_EQ(Sent("GET", "/network-interfaces/" + id).size(), 3u);  // creating, in-use, available
  auto post = Sent("POST", "/network/network-interfaces");
  ASSERT_EQ(post.size(), 1u);
  EXPECT_EQ((*post[0].JsonBody())["throughputMbps"], 250);
  // The key is built from the name, subnet and throughput. The security groups and SourceDestCheck
  // stay out of it, though the plan sets them.
  EXPECT_EQ(post[0].Header("Idempotency-Key"),
            velmoraclient::DeterministicKey("velmora_network_interface/p-one/" + subnet_id_ + "/eth1",
                                            "eth1|" + subnet_id_ + "|250"));

  // The new plan starts from the stored state, so its throughput is still 250. The PATCH must
  // leave that out even so, while the replaced group list is sent whole.
  NetworkInterfaceModel next = got;
  next.SecurityGroupIds = Strings({"sg-c"});
  next.Description = StringValue::Known("");
  auto updated = s.Update(got, next);
  ASSERT_FALSE(updated.diagnostics.HasError()) << updated.diagnostics[0].detail;
  auto patch = Sent("PATCH", "/network-interfaces/" + id);
  ASSERT_EQ(patch.size(), 1u);
  EXPECT_EQ((*patch[0].JsonBody())["securityGroupIds"], Json({"sg-c"}));
  EXPECT_FALSE(patch[0].JsonBody()->contains("throughputMbps"));

  auto deleted = s.Delete(next);
  ASSERT_FALSE(deleted.diagnostics.HasError()) << deleted.diagnostics[0].detail;
  EXPECT_FALSE(fake_.Get("/v1/projects/p-one/network/network-interfaces/" + id).has_value());
}

TEST_F(NICOverHTTP, WaitFailuresNameTheirKindWords) {
  // A stuck outcome keeps the new interface at in-use, so the create's wait runs to its two-minute
  // limit.
  Control("network/outcomes", {{"kind", "network-interface"}, {"outcome", "stuck"}});
  Subject s = Make(resource_network_interface::NewResourceForTest(client_, clock_));
  NetworkInterfaceModel plan = s.NewPlan<NetworkInterfaceModel>();
  plan.Name = StringValue::Known("eth1");
  plan.SubnetId = StringValue::Known(subnet_id_);
  auto created = s.Create(plan);
  ASSERT_TRUE(created.diagnostics.HasError());
  // The timed-out interface is still recorded, with no unknown values left, so a later delete can
  // find it.
  NetworkInterfaceModel stored;
  ASSERT_FALSE(created.state.Get(stored).HasError());
  const std::string id = stored.Id.ValueString();
  // The two waits word the kind differently: network_interface with an underscore here, network
  // interface with a space on deletion.
  EXPECT_EQ(created.diagnostics[0].detail,
            "network_interface " + id + " never reached \"available\" (last seen: in-use) within 2m0s");
  EXPECT_TRUE(created.state.Raw().IsWhollyKnown());

  const std::string path = "/v1/projects/p-one/network/network-interfaces/" + id;
  // From here each read of this interface answers deleting, so it never appears gone and the
  // deletion's wait runs out after its two minutes.
  fake_.Handle("GET", path, [id](const fakeapi::Request&) -> std::optional<fakeapi::Reply> {
    return fakeapi::Reply::JSON(200, Json{{"id", id}, {"state", "deleting"}});
  });
  auto deleted = s.Delete(stored);
  ASSERT_TRUE(deleted.diagnostics.HasError());
  EXPECT_EQ(deleted.diagnostics[0].summary, "Delete network interface");
  EXPECT_EQ(deleted.diagnostics[0].detail, "network interface " + id + " did not reach deletion within 2m0s");
}

}  // namespace
}  // namespace network
