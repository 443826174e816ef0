// The pair suite over Network/3 and 4, the target group's and the VPC's
// owner pairs: the Network list of pairs_network_test.cpp numbered on (see
// pairs_numbering.h). A new pair of one of the Network modules goes at the
// end of this list.
#include <gtest/gtest.h>

#include "codegen/generated/resource_target_group.h"
#include "codegen/generated/resource_vpc.h"
#include "codegen/pairs_numbering.h"
#include "codegen/pairs_suite.h"

namespace codegen_pairs {
namespace {

using NetworkTargetVpcPairs = ::testing::Types<VELMORA_PAIR(resource_target_group, OwnedBy),
                                               VELMORA_PAIR(resource_vpc, OwnedBy)>;

}  // namespace

namespace network_target_vpc {
INSTANTIATE_TYPED_TEST_SUITE_P(Network, GeneratedPair, NetworkTargetVpcPairs, NumberedFrom<3>);
}  // namespace network_target_vpc

}  // namespace codegen_pairs
