// The pair suite over Sample/3 to 6, the sample's lists, sets and maps of
// objects inside objects: the Sample list of pairs_sample_test.cpp numbered
// on (see pairs_numbering.h).
#include <gtest/gtest.h>

#include "codegen/generated/resource_sample.h"
#include "codegen/pairs_numbering.h"
#include "codegen/pairs_suite.h"

namespace codegen_pairs {
namespace {

using SampleNestedPairs = ::testing::Types<VELMORA_PAIR(resource_sample, ByZone),
                                           VELMORA_PAIR(resource_sample, Checks),
                                           VELMORA_PAIR(resource_sample, Hops),
                                           VELMORA_PAIR(resource_sample, Routes)>;

}  // namespace

namespace sample_nested {
INSTANTIATE_TYPED_TEST_SUITE_P(Sample, GeneratedPair, SampleNestedPairs, NumberedFrom<3>);
}  // namespace sample_nested

}  // namespace codegen_pairs
