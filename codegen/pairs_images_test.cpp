// The pair suite over the pairs of the images area's modules, Images/0: the
// compute image's block device mappings and the image recipe's first
// objects; the list goes on in pairs_images_recipe_test.cpp.
#include <gtest/gtest.h>

#include "codegen/generated/resource_compute_image.h"
#include "codegen/generated/resource_compute_image_recipe.h"
#include "codegen/pairs_suite.h"

namespace codegen_pairs {
namespace {

using ImagesPairs = ::testing::Types<VELMORA_PAIR(resource_compute_image, BlockDeviceMapping),
                                     VELMORA_PAIR(resource_compute_image_recipe, Base),
                                     VELMORA_PAIR(resource_compute_image_recipe, BuildInstance),
                                     VELMORA_PAIR(resource_compute_image_recipe, Distribution)>;

}  // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(Images, GeneratedPair, ImagesPairs);

}  // namespace codegen_pairs
