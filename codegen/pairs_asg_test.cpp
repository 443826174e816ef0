// The pair suite over the auto-scaling group's pairs.
#include <gtest/gtest.h>

#include "codegen/generated/resource_asg_auto_scaling_group.h"
#include "codegen/pairs_suite.h"

namespace codegen_pairs {
namespace {

// The pairs of these modules: a new pair of one of them goes here.
using AsgPairs = ::testing::Types<VELMORA_PAIR(resource_asg_auto_scaling_group, HealthCheck),
                                  VELMORA_PAIR(resource_asg_auto_scaling_group, Listener),
                                  VELMORA_PAIR(resource_asg_auto_scaling_group, LoadBalancer)>;

}  // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(Asg, GeneratedPair, AsgPairs);

}  // namespace codegen_pairs
