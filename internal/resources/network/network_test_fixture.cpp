// The network integration tests' fixtures (test_support.h): the VPC, subnet
// and floating IP they make through their own resources.
#include "internal/resources/network/test_support.h"

#include <string>

#include "codegen/generated/resource_floating_ip.h"
#include "codegen/generated/resource_floating_ip_resource.h"
#include "codegen/generated/resource_subnet_resource.h"
#include "codegen/generated/resource_vpc.h"
#include "codegen/generated/resource_vpc_resource.h"
#include "framework/types/primitive.h"
#include "internal/resources/network/subnet.h"

namespace network::testing {

using resource_vpc::VpcModel;
using resource_floating_ip::FloatingIpModel;

// Runs a create through the VPC resource and returns the ID from the resulting state. An empty
// cidr_block leaves the attribute as NewPlan set it.
std::string NetworkOverHTTP::MadeVPC(const std::string& name, const std::string& cidr_block) {
  Subject vpc = Make(resource_vpc::NewResourceForTest(client_, clock_));
  VpcModel plan = vpc.NewPlan<VpcModel>();
  plan.Name = tf::types::StringValue::Known(name);
  if (!cidr_block.empty()) plan.CidrBlock = tf::types::StringValue::Known(cidr_block);
  return Stored<VpcModel>(vpc.Create(plan)).Id.ValueString();
}

// Works as MadeVPC does. An empty type leaves the attribute as NewPlan set it, so the resource's
// own handling of an unset type applies.
std::string NetworkOverHTTP::MadeSubnet(const std::string& name, const std::string& vpc_id,
                                        const std::string& type) {
  Subject subnet = Make(resource_subnet::NewResourceForTest(client_, clock_));
  SubnetModel plan = subnet.NewPlan<SubnetModel>();
  plan.Name = tf::types::StringValue::Known(name);
  plan.VpcId = tf::types::StringValue::Known(vpc_id);
  if (!type.empty()) plan.Type = tf::types::StringValue::Known(type);
  return Stored<SubnetModel>(subnet.Create(plan)).Id.ValueString();
}

// NewPlan's model is enough here: no attribute has to be filled in for a floating IP.
std::string NetworkOverHTTP::MadeFloatingIP() {
  Subject fip = Make(resource_floating_ip::NewResourceForTest(client_, clock_));
  return Stored<FloatingIpModel>(fip.Create(fip.NewPlan<FloatingIpModel>())).Id.ValueString();
}

void NetworkWithSubnet::SetUp() {
  // The base set-up comes first, and the VPC before the subnet, which needs its ID.
  NetworkOverHTTP::SetUp();
  vpc_id_ = MadeVPC("core");
  subnet_id_ = MadeSubnet("inner", vpc_id_);
  fip_id_ = MadeFloatingIP();
  // Drops the requests that made these three, so that tests count only their own.
  fake_.ClearRequests();
}

}  // namespace network::testing
