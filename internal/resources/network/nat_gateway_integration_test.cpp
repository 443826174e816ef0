// velmora_nat_gateway against the fake platform.
#include <gtest/gtest.h>

#include "codegen/generated/resource_floating_ip.h"
#include "codegen/generated/resource_floating_ip_resource.h"
#include "codegen/generated/resource_nat_gateway_resource.h"
#include "codegen/generated/resource_vpc.h"
#include "codegen/generated/resource_vpc_resource.h"
#include "internal/resources/network/nat_gateway.h"
#include "internal/resources/network/subnet.h"
#include "internal/resources/network/test_support.h"
#include "internal/velmoraclient/idempotency.h"

namespace network {
namespace {

using testing::Json;
using tf::types::StringValue;

// Each test starts with a VPC, a public subnet and a floating IP already on the fake platform.
// Plan fills in the first two and leaves the floating IP to the test, which chooses its attribute
// name or omits it.
class NATOverHTTP : public testing::NetworkOverHTTP {
 protected:
  void SetUp() override {
    NetworkOverHTTP::SetUp();
    vpc_id_ = MadeVPC("core");
    subnet_id_ = MadeSubnet("public", vpc_id_, "public");
    fip_id_ = MadeFloatingIP();
    // The creations above send requests too; clearing them keeps later Sent counts to the test's
    // own.
    fake_.ClearRequests();
  }
  NatGatewayModel Plan(const Subject& s) {
    NatGatewayModel m = s.NewPlan<NatGatewayModel>();
    m.VpcId = StringValue::Known(vpc_id_);
    m.SubnetId = StringValue::Known(subnet_id_);
    return m;
  }
  std::string vpc_id_, subnet_id_, fip_id_;
};

TEST_F(NATOverHTTP, TheOldNameCreatesAndStaysTheStatesOnlyName) {
  Subject s = Make(resource_nat_gateway::NewResourceForTest(client_, clock_));
  NatGatewayModel plan = Plan(s);
  plan.FloatingIpid = StringValue::Known(fip_id_);
  auto created = s.Create(plan);
  NatGatewayModel got = Stored<NatGatewayModel>(created);
  // The plan left floating_ip_id null, so the answered ID must go to floating_ipid alone.
  EXPECT_TRUE(got.FloatingIpId.IsNull());
  EXPECT_EQ(got.FloatingIpid, StringValue::Known(fip_id_));
  EXPECT_EQ(got.AvailabilityZone, StringValue::Known("region-1a"));
  EXPECT_TRUE(created.state.Raw().IsWhollyKnown());
  auto post = Sent("POST", "/network/nat-gateways");
  ASSERT_EQ(post.size(), 1u);
  EXPECT_EQ(*post[0].JsonBody(), Json({{"vpcId", vpc_id_}, {"subnetId", subnet_id_}, {"floatingIPId", fip_id_}}));
  // The fingerprint's last three fields, region, availability zone and tags, are empty, hence the
  // three trailing separators. The zone in the stored state came from the answer and is not part
  // of the key.
  EXPECT_EQ(post[0].Header("Idempotency-Key"),
            velmoraclient::DeterministicKey("velmora_nat_gateway/p-one/" + vpc_id_ + "/" + subnet_id_,
                                            vpc_id_ + "|" + subnet_id_ + "|" + fip_id_ + "|||"));

  // The status alone decides the delete: 409 refuses, 202 waits until gone.
  const std::string path = "/v1/projects/p-one/network/nat-gateways/" + got.Id.ValueString();
  // The fault answers one DELETE: the first Delete reports the 409 body as an error, and the
  // second goes through to the fake and removes the gateway.
  fake_.AddFault({.method = "DELETE", .path_prefix = path, .status = 409, .body = R"({"code":"IN_USE"})"});
  auto refused = s.Delete(got);
  ASSERT_TRUE(refused.diagnostics.HasError());
  EXPECT_EQ(refused.diagnostics[0].summary, "Delete NAT gateway");
  EXPECT_EQ(refused.diagnostics[0].detail, R"(http 409: {"code":"IN_USE"})");
  ASSERT_FALSE(s.Delete(got).diagnostics.HasError());
  EXPECT_FALSE(fake_.Get(path).has_value());
}

TEST_F(NATOverHTTP, WithoutAFloatingIPNothingIsSentAndAFailedWaitStaysTracked) {
  Subject s = Make(resource_nat_gateway::NewResourceForTest(client_, clock_));
  auto missing = s.Create(Plan(s));
  ASSERT_TRUE(missing.diagnostics.HasError());
  // The missing floating IP ends the create before its request, so no gateway is left behind.
  EXPECT_TRUE(Sent("POST", "/network/nat-gateways").empty());

  Control("network/outcomes", {{"kind", "nat-gateway"}, {"outcome", "error"}});
  NatGatewayModel plan = Plan(s);
  plan.FloatingIpId = StringValue::Known(fip_id_);
  auto failed = s.Create(plan);
  ASSERT_TRUE(failed.diagnostics.HasError());
  EXPECT_EQ(failed.diagnostics[0].summary, "Create NAT gateway");
  // The gateway exists although its wait failed, so its ID must be in state or Terraform could not
  // delete it later.
  NatGatewayModel stored;
  ASSERT_FALSE(failed.state.Get(stored).HasError());
  EXPECT_EQ(failed.diagnostics[0].detail,
            "NAT gateway " + stored.Id.ValueString() + " entered `error` state during reconciliation");
  EXPECT_EQ(stored.FloatingIpId, StringValue::Known(fip_id_));
}

}  // namespace
}  // namespace network
