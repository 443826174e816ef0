// The pair suite over the test-only sample module's pairs (a list of nested
// objects, an object inside an object, bool, list and map members).
#include <gtest/gtest.h>

#include "codegen/generated/resource_sample.h"
#include "codegen/pairs_suite.h"

namespace codegen_pairs {
namespace {

// The pairs of these modules: a new pair of one of them goes here.
using SamplePairs = ::testing::Types<VELMORA_PAIR(resource_sample, Endpoints),
                                     VELMORA_PAIR(resource_sample, Health),
                                     VELMORA_PAIR(resource_sample, Owner)>;

}  // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(Sample, GeneratedPair, SamplePairs);

}  // namespace codegen_pairs
