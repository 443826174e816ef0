// The pair suite over Network/1 and 2, the security group's and the subnet's
// owner pairs: the Network list of pairs_network_test.cpp numbered on (see
// pairs_numbering.h).
#include <gtest/gtest.h>

#include "codegen/generated/resource_security_group.h"
#include "codegen/generated/resource_subnet.h"
#include "codegen/pairs_numbering.h"
#include "codegen/pairs_suite.h"

namespace codegen_pairs {
namespace {

using NetworkSecuritySubnetPairs = ::testing::Types<VELMORA_PAIR(resource_security_group, OwnedBy),
                                                    VELMORA_PAIR(resource_subnet, OwnedBy)>;

}  // namespace

namespace network_security_subnet {
INSTANTIATE_TYPED_TEST_SUITE_P(Network, GeneratedPair, NetworkSecuritySubnetPairs, NumberedFrom<1>);
}  // namespace network_security_subnet

}  // namespace codegen_pairs
