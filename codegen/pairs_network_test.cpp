// The pair suite over the network and load-balancing modules' owner pairs,
// Network/0: the load balancer's; and what tells one module's owner pair
// from another's. The list goes on in pairs_network_security_subnet_test.cpp
// and pairs_network_target_vpc_test.cpp (see pairs_numbering.h).
#include <gtest/gtest.h>

#include "codegen/generated/resource_load_balancer.h"
#include "codegen/generated/resource_security_group.h"
#include "codegen/generated/resource_subnet.h"
#include "codegen/generated/resource_target_group.h"
#include "codegen/generated/resource_vpc.h"
#include "codegen/pairs_suite.h"

namespace codegen_pairs {
namespace {

// The list's first part: a new pair of one of these modules goes at the end
// of its last part, so that every pair keeps its number.
using NetworkPairs = ::testing::Types<VELMORA_PAIR(resource_load_balancer, OwnedBy)>;

}  // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(Network, GeneratedPair, NetworkPairs);

namespace {

// The three network modules each hold their own owner pair: the same
// attributes, yet one module's type or value never equals another's.
TEST(GeneratedOwnedBy, PairsOfDifferentModulesAreNeverEqual) {
  using tf::types::StringValue;
  const AttrValues attrs = {{"id", StringValue::Known("asg-1")}, {"kind", StringValue::Known("auto-scaling-group")}};
  const auto vpc = resource_vpc::NewOwnedByValueMust(resource_vpc::OwnedByValue::AttributeTypes(), attrs);
  const auto subnet = resource_subnet::NewOwnedByValueMust(resource_subnet::OwnedByValue::AttributeTypes(), attrs);
  const auto group =
      resource_security_group::NewOwnedByValueMust(resource_security_group::OwnedByValue::AttributeTypes(), attrs);
  EXPECT_TRUE(vpc.Equal(resource_vpc::NewOwnedByValueMust(resource_vpc::OwnedByValue::AttributeTypes(), attrs)));
  EXPECT_FALSE(vpc.Equal(subnet));
  EXPECT_FALSE(subnet.Equal(group));
  EXPECT_FALSE(group.Equal(vpc));
  EXPECT_FALSE(resource_vpc::OwnedByType().Equal(resource_subnet::OwnedByType()));
  EXPECT_FALSE(resource_subnet::OwnedByType().Equal(resource_security_group::OwnedByType()));
  EXPECT_FALSE(resource_security_group::OwnedByType().Equal(resource_vpc::OwnedByType()));
}

// The load-balancing modules hold a pair each: the same texts, two types.
TEST(GeneratedOwnedBy, LoadBalancerAndTargetGroupPairsAreDistinct) {
  using tf::types::StringValue;
  const AttrValues attrs = {{"id", StringValue::Known("asg-1")}, {"kind", StringValue::Known("auto-scaling-group")}};
  const auto lb =
      resource_load_balancer::NewOwnedByValueMust(resource_load_balancer::OwnedByValue::AttributeTypes(), attrs);
  const auto tg = resource_target_group::NewOwnedByValueMust(resource_target_group::OwnedByValue::AttributeTypes(), attrs);
  EXPECT_EQ(lb.String(), tg.String());
  EXPECT_EQ(resource_load_balancer::OwnedByType().String(), "OwnedByType");
  EXPECT_EQ(resource_target_group::OwnedByType().String(), "OwnedByType");
  EXPECT_FALSE(lb.Equal(tg));
  EXPECT_FALSE(tg.Equal(lb));
  EXPECT_FALSE(resource_load_balancer::OwnedByType().Equal(resource_target_group::OwnedByType()));
  EXPECT_FALSE(lb.Equal(resource_vpc::NewOwnedByValueMust(resource_vpc::OwnedByValue::AttributeTypes(), attrs)));
}

}  // namespace

}  // namespace codegen_pairs
