#include "internal/resources/images/image_recipe.h"

#include <optional>
#include <string>
#include <vector>

#include "api/gen/images.api.gen.h"
#include "api/gen/images.gen.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/common/model_values.h"
#include "internal/resources/common/project_scoped_id.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/resources/images/images.h"
#include "internal/resources/images/values.h"
#include "internal/velmoraclient/idempotency.h"
#include "internal/velmoraclient/provider_data.h"

namespace images {

namespace resource = tf::resource;
using tf::tftypes::AttributePath;

namespace {

std::string RecipeID(const imageRecipeModel& m) { return m.ID.ValueString(); }

struct imageRecipeShape {
  using Model = imageRecipeModel;
  static constexpr const char* kTypeSuffix = "_compute_image_recipe";
  static tf::schema::Schema Schema(const base::Context&) { return imageRecipeSchema(); }

  static constexpr const char* kDelete = "Delete image recipe";
  static auto Delete(const common::frameTools& t, const base::Context& ctx, const Model& m) {
    return t.client.images->DeleteImageRecipeWithResponse(ctx, m.ProjectID.ValueString(), RecipeID(m), nullptr);
  }
  static constexpr auto Gone = common::GoneOrNoContent;

  static void Import(const base::Context&, const resource::ImportStateRequest& req,
                     resource::ImportStateResponse& resp, std::string_view) {
    common::ImportProjectScoped(req, resp, "Import image recipe", "import id must be <project-id>/<irc-id>");
  }

  // The answer to a create or an update, as syncRecipeState writes it.
  static void SyncWritten(Model& m, const gen::ImageRecipe& recipe, tf::diag::Diagnostics& diags) {
    syncRecipeState(m, recipe, diags, common::AnswerTo::kWrite);
  }

  static constexpr const char* kCreate = "Create image recipe";
  static constexpr auto kProject = &Model::ProjectID;
  static constexpr auto SyncCreated = SyncWritten;
  static auto Create(const common::frameTools& t, const base::Context& ctx, Model& m, tf::diag::Diagnostics& diags) {
    const gen::ImageRecipeRequest body = recipeRequest(m, diags);
    if (diags.HasError()) return common::CreatedObject<gen::ImageRecipe>{};
    const std::string project = m.ProjectID.ValueString();
    const std::string name = m.Name.ValueString();
    // A recipe that reads as gone right after its create was an earlier
    // create's answer, replayed for the same key: it is sent once more
    // under a fresh key.
    return common::CreateUnderKey(
        t.client, t.logger,
        {.what = "velmora_compute_image_recipe create",
         .key = {.scope = "velmora_compute_image_recipe/" + project + "/" + name,
                 .fingerprint = velmoraclient::Fingerprint({name})},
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

  static constexpr const char* kUpdate = "Update image recipe";
  static constexpr auto SyncUpdated = SyncWritten;
  static base::Result<gen::UpdateImageRecipeResponse> Update(const common::frameTools& t, const base::Context& ctx,
                                                             const Model& plan, const Model& prior,
                                                             tf::diag::Diagnostics& diags) {
    const gen::ImageRecipeRequest body = recipeRequest(plan, diags);
    if (diags.HasError()) return base::Fail("the recipe's request does not convert");
    return t.client.images->UpdateImageRecipeWithResponse(ctx, prior.ProjectID.ValueString(), RecipeID(prior),
                                                          body);
  }
};

class imageRecipeResource final : public common::resourceFrame<imageRecipeShape> {
 public:
  using resourceFrame::resourceFrame;

  void Read(const base::Context& ctx, const resource::ReadRequest& req, resource::ReadResponse& resp) override {
    auto& diags = resp.diagnostics;
    imageRecipeModel m;
    if (tf::diag::Diagnostics whole = req.state.Get(m); whole.HasError()) {
      // After an import only the identifiers are stored.
      m = imageRecipeModel{};
      diags.Append(req.state.GetAttribute(AttributePath().WithAttributeName("project_id"), m.ProjectID));
      diags.Append(req.state.GetAttribute(AttributePath().WithAttributeName("id"), m.ID));
    }
    if (diags.HasError() || !velmoraclient::RequireClient(client, diags)) return;
    auto answer = client->images->GetImageRecipeWithResponse(ctx, m.ProjectID.ValueString(), RecipeID(m));
    const auto* got = common::ReadOrRemove(*client, answer, "Read image recipe", resp);
    if (!got) return;
    syncRecipeState(m, *got, diags, common::AnswerTo::kRead);
    if (diags.HasError()) return;
    diags.Append(resp.state.Set(m));
  }
};

}  // namespace

std::unique_ptr<resource::Resource> NewImageRecipeResource() { return std::make_unique<imageRecipeResource>(); }

std::unique_ptr<resource::Resource> NewImageRecipeResourceWith(std::shared_ptr<const common::clientAPI> client) {
  return std::make_unique<imageRecipeResource>(std::move(client));
}

}  // namespace images
