// The pair suite over Images/7 to 9, the image recipe's schedule, steps and
// tests: the Images list of pairs_images_test.cpp numbered on (see
// pairs_numbering.h). A new pair of the images area's modules goes at the
// end of this list.
#include <gtest/gtest.h>

#include "codegen/generated/resource_compute_image_recipe.h"
#include "codegen/pairs_numbering.h"
#include "codegen/pairs_suite.h"

namespace codegen_pairs {
namespace {

using ImagesRecipeStepsPairs = ::testing::Types<VELMORA_PAIR(resource_compute_image_recipe, Schedule),
                                                VELMORA_PAIR(resource_compute_image_recipe, Step),
                                                VELMORA_PAIR(resource_compute_image_recipe, Test)>;

}  // namespace

namespace images_recipe_steps {
INSTANTIATE_TYPED_TEST_SUITE_P(Images, GeneratedPair, ImagesRecipeStepsPairs, NumberedFrom<7>);
}  // namespace images_recipe_steps

}  // namespace codegen_pairs
