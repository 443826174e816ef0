// The pair suite over the pairs of the images area's modules, Images/0: the
// compute image's block device mappings. A new pair of one of these modules
// goes at the end of this list.
#include <gtest/gtest.h>

#include "codegen/generated/resource_compute_image.h"
#include "codegen/pairs_suite.h"

namespace codegen_pairs {
namespace {

using ImagesPairs = ::testing::Types<VELMORA_PAIR(resource_compute_image, BlockDeviceMapping)>;

}  // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(Images, GeneratedPair, ImagesPairs);

}  // namespace codegen_pairs
