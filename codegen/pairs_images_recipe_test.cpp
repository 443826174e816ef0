// The pair suite over Images/4 to 6, the image recipe's refresh, launch
// template and output objects: the Images list of pairs_images_test.cpp
// numbered on (see pairs_numbering.h).
#include <gtest/gtest.h>

#include "codegen/generated/resource_compute_image_recipe.h"
#include "codegen/pairs_numbering.h"
#include "codegen/pairs_suite.h"

namespace codegen_pairs {
namespace {

using ImagesRecipePairs = ::testing::Types<VELMORA_PAIR(resource_compute_image_recipe, InstanceRefresh),
                                           VELMORA_PAIR(resource_compute_image_recipe, LaunchTemplate),
                                           VELMORA_PAIR(resource_compute_image_recipe, Output)>;

}  // namespace

namespace images_recipe {
INSTANTIATE_TYPED_TEST_SUITE_P(Images, GeneratedPair, ImagesRecipePairs, NumberedFrom<4>);
}  // namespace images_recipe

}  // namespace codegen_pairs
