#include "internal/resources/images/image_recipe.h"

#include <string>

#include "api/gen/images.api.gen.h"
#include "api/gen/images.gen.h"
#include "codegen/generated/resource_compute_image_recipe_api.h"
#include "internal/resources/common/project_scoped_id.h"

namespace images {

void syncRecipeRead(imageRecipeModel& m, const gen::ImageRecipe& recipe, tf::diag::Diagnostics& diags) {
  syncRecipeState(m, recipe, diags, common::AnswerTo::kRead);
}

void syncRecipeWritten(imageRecipeModel& m, const gen::ImageRecipe& recipe, tf::diag::Diagnostics& diags) {
  syncRecipeState(m, recipe, diags, common::AnswerTo::kWrite);
}

common::CreatedObject<gen::ImageRecipe> createRecipe(const common::frameTools& t, const base::Context& ctx,
                                                     imageRecipeModel& m, tf::diag::Diagnostics& diags) {
  const gen::ImageRecipeRequest body = recipeRequest(m, diags);
  if (diags.HasError()) return common::CreatedObject<gen::ImageRecipe>{};
  const std::string project = m.ProjectId.ValueString();
  // A recipe that reads as gone right after its create was an earlier
  // create's answer, replayed for the same key: it is sent once more
  // under a fresh key.
  return common::CreateUnderKey(
      t.client, t.logger,
      {.what = "velmora_compute_image_recipe create",
       .key = resource_compute_image_recipe::CreateKey(m),
       .noun = "image recipe",
       .status = 201,
       .gone = "the object {id} is gone after its create",
       .settle_failed = "",
       .gone_answer = common::GoneAnswer::kTracked},
      [&](const gen::RequestEditorFn& editor) {
        return t.client.images->CreateImageRecipeWithResponse(ctx, project, body, {editor});
      },
      &gen::CreateImageRecipeResponse::JSON201,
      common::ReadBackBy(t.client, &gen::ImageRecipe::Id, [&](const std::string& recipe) {
        return t.client.images->GetImageRecipeWithResponse(ctx, project, recipe);
      }));
}

void importRecipe(const base::Context&, const tf::resource::ImportStateRequest& req,
                  tf::resource::ImportStateResponse& resp, std::string_view) {
  common::ImportProjectScoped(req, resp, "Import image recipe", "import id must be <project-id>/<irc-id>");
}

}  // namespace images
