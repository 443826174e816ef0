// The pair suite over the certificate area's pairs: the front door's aliases.
#include <gtest/gtest.h>

#include "codegen/generated/resource_front_door_aliases.h"
#include "codegen/pairs_suite.h"

namespace codegen_pairs {
namespace {

// The pairs of these modules: a new pair of one of them goes here.
using AcmPairs = ::testing::Types<VELMORA_PAIR(resource_front_door_aliases, Aliases)>;

}  // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(Acm, GeneratedPair, AcmPairs);

}  // namespace codegen_pairs
