// The hooks of velmora_compute_image_recipe (codegen/compute_image_recipe.yaml):
// its state copies, on the generated model.
#ifndef VELMORA_INTERNAL_RESOURCES_IMAGES_IMAGE_RECIPE_H_
#define VELMORA_INTERNAL_RESOURCES_IMAGES_IMAGE_RECIPE_H_

#include "api/gen/images.models.gen.h"
#include "codegen/generated/resource_compute_image_recipe.h"
#include "framework/diag/diagnostics.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/common/kept_values.h"

namespace images {

using imageRecipeModel = resource_compute_image_recipe::ComputeImageRecipeModel;

// Writes the platform's recipe into `model`, the generated SyncAnswer first.
// What the answer to a write (`to`) leaves out keeps the model's known value
// where it held one (an empty collection, a member of a step or test), else
// it is null; what the answer to a read leaves out is null (the output's
// visibility and keep-last action the platform's defaults), but for a held
// "" or empty collection, or a step's or test's sudo held false, which the
// platform leaves out. `output` is always an object.
void syncRecipeState(imageRecipeModel& model, const gen::ImageRecipe& recipe, common::AnswerTo to,
                     tf::diag::Diagnostics& diags);

}  // namespace images

#endif  // VELMORA_INTERNAL_RESOURCES_IMAGES_IMAGE_RECIPE_H_
