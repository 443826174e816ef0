// The pair suite over Network/5 and 6, the security group rules' and the
// route table routes' element pairs: the Network list of
// pairs_network_test.cpp numbered on (see pairs_numbering.h).
#include <gtest/gtest.h>

#include "codegen/generated/resource_network_route_table_routes.h"
#include "codegen/generated/resource_network_security_group_rules.h"
#include "codegen/pairs_numbering.h"
#include "codegen/pairs_suite.h"

namespace codegen_pairs {
namespace {

using NetworkRulesRoutesPairs = ::testing::Types<VELMORA_PAIR(resource_network_security_group_rules, Rules),
                                                 VELMORA_PAIR(resource_network_route_table_routes, Routes)>;

}  // namespace

namespace network_rules_routes {
INSTANTIATE_TYPED_TEST_SUITE_P(Network, GeneratedPair, NetworkRulesRoutesPairs, NumberedFrom<5>);
}  // namespace network_rules_routes

}  // namespace codegen_pairs
