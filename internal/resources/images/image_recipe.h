// The hooks of velmora_compute_image_recipe (codegen/compute_image_recipe.yaml):
// its request body, its state copies, its create and its import, on the
// generated model.
#ifndef VELMORA_INTERNAL_RESOURCES_IMAGES_IMAGE_RECIPE_H_
#define VELMORA_INTERNAL_RESOURCES_IMAGES_IMAGE_RECIPE_H_

#include <string_view>

#include "api/gen/images.models.gen.h"
#include "base/context.h"
#include "codegen/generated/resource_compute_image_recipe.h"
#include "framework/diag/diagnostics.h"
#include "framework/resource/resource.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/common/create.h"
#include "internal/resources/common/resource_frame.h"

namespace images {

using imageRecipeModel = resource_compute_image_recipe::ComputeImageRecipeModel;

// The request body from a plan; conversion problems go to `diags`.
gen::ImageRecipeRequest recipeRequest(const imageRecipeModel& plan, tf::diag::Diagnostics& diags);

// Writes the platform's recipe into `model`. What the answer to a write
// (`to`) leaves out keeps the model's known value where it held one (an
// empty collection, a member of a step or test), else it is null; what the
// answer to a read leaves out is null (the output's visibility and
// keep-last action the platform's defaults), but for a held "" or empty
// collection, which the platform leaves out. `output` is always an object.
void syncRecipeState(imageRecipeModel& model, const gen::ImageRecipe& recipe, tf::diag::Diagnostics& diags,
                     common::AnswerTo to);

// syncRecipeState of the answer to a read, and of the answer to a create or
// an update.
void syncRecipeRead(imageRecipeModel& model, const gen::ImageRecipe& recipe, tf::diag::Diagnostics& diags);
void syncRecipeWritten(imageRecipeModel& model, const gen::ImageRecipe& recipe, tf::diag::Diagnostics& diags);

// The create under the description's key, the new recipe read back; one
// that reads as gone is kept with the error, as the platform answered it.
common::CreatedObject<gen::ImageRecipe> createRecipe(const common::frameTools& t, const base::Context& ctx,
                                                     imageRecipeModel& m, tf::diag::Diagnostics& diags);

// An import of "<project-id>/<irc-id>".
void importRecipe(const base::Context& ctx, const tf::resource::ImportStateRequest& req,
                  tf::resource::ImportStateResponse& resp, std::string_view default_project);

}  // namespace images

#endif  // VELMORA_INTERNAL_RESOURCES_IMAGES_IMAGE_RECIPE_H_
