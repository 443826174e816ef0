#include "internal/resources/images/image_recipe.h"

#include <optional>
#include <string>
#include <vector>

#include "api/gen/images.api.gen.h"
#include "api/gen/images.gen.h"
#include "internal/projectscope/projectscope.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/common/model_values.h"
#include "internal/resources/common/project_scoped_id.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/resources/images/images.h"
#include "internal/resources/images/values.h"
#include "internal/velmoraclient/idempotency.h"
#include "internal/velmoraclient/provider_data.h"
#include "internal/velmoraclient/replay_create.h"

namespace images {

namespace resource = tf::resource;
namespace types = tf::types;
using tf::tftypes::AttributePath;

namespace {

template <typename V>
bool Known(const V& value) {
  return !value.IsNull() && !value.IsUnknown();
}

std::string RecipeID(const imageRecipeModel& m) { return m.ID.ValueString(); }

}  // namespace

namespace {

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
};

class imageRecipeResource final : public common::resourceFrame<imageRecipeShape> {
 public:
  using resourceFrame::resourceFrame;

  void Create(const base::Context& ctx, const resource::CreateRequest& req, resource::CreateResponse& resp) override {
    auto& diags = resp.diagnostics;
    imageRecipeModel m;
    diags.Append(req.plan.Get(m));
    if (diags.HasError() || !velmoraclient::RequireClient(client, diags)) return;
    projectscope::Fill(&m.ProjectID, client->DefaultProject(), diags);
    const gen::ImageRecipeRequest body = recipeRequest(m, diags);
    if (diags.HasError()) return;
    const std::string project = m.ProjectID.ValueString();
    const std::string name = m.Name.ValueString();
    // A recipe that reads as gone right after its create was an earlier
    // create's answer, replayed for the same key: it is sent once more
    // under a fresh key.
    auto got = velmoraclient::SendCreate<gen::ImageRecipe>(
        {.what = "velmora_compute_image_recipe create",
         .scope = "velmora_compute_image_recipe/" + project + "/" + name,
         .fingerprint = velmoraclient::Fingerprint({name})},
        logger_,
        [&](const gen::RequestEditorFn& editor) -> base::Result<std::string> {
          auto answer = velmoraclient::SendReadable(
              [&] { return client->images->CreateImageRecipeWithResponse(ctx, project, body, {editor}); },
              [](const auto& a) { return a.StatusCode() == 201 && !a.JSON201; });
          if (!answer) return std::unexpected(answer.error());
          if (!answer->JSON201) return base::Fail(client->HTTPError(answer->StatusCode(), answer->Body).Text());
          return answer->JSON201->Id;
        },
        [&](const std::string& id, velmoraclient::CreateOutcome<gen::ImageRecipe>& out) {
          velmoraclient::ReadBack(
              id, out, [&](const std::string& recipe) {
                return client->images->GetImageRecipeWithResponse(ctx, project, recipe);
              },
              [](const auto& a) { return a.JSON200 ? &*a.JSON200 : nullptr; },
              [&](const auto& a) { return client->HTTPError(a.StatusCode(), a.Body).Text(); });
        });
    if (!got.id) {
      diags.AddError("Create image recipe", got.error);
      return;
    }
    m.ID = types::StringValue::Known(*got.id);
    if (got.object) syncRecipeState(m, *got.object, diags, common::AnswerTo::kWrite);
    if (!got.object || diags.HasError()) {
      // The recipe exists: it stays tracked (tainted).
      if (Known(m.Output) == false) m.Output = types::ObjectValue::Null(recipeOutputTypes());
      common::NullUnknowns(m);
      diags.Append(resp.state.Set(m));
      if (!got.object) diags.AddError("Create image recipe", got.error);
      return;
    }
    diags.Append(resp.state.Set(m));
  }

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
    if (!answer) {
      diags.AddError("Read image recipe", answer.error().Text());
      return;
    }
    if (answer->StatusCode() == 404) {
      resp.state.RemoveResource();
      return;
    }
    if (!answer->JSON200) {
      diags.AddError("Read image recipe", client->HTTPError(answer->StatusCode(), answer->Body).Text());
      return;
    }
    syncRecipeState(m, *answer->JSON200, diags, common::AnswerTo::kRead);
    if (diags.HasError()) return;
    diags.Append(resp.state.Set(m));
  }

  void Update(const base::Context& ctx, const resource::UpdateRequest& req, resource::UpdateResponse& resp) override {
    auto& diags = resp.diagnostics;
    imageRecipeModel plan;
    imageRecipeModel prior;
    diags.Append(req.plan.Get(plan));
    diags.Append(req.state.Get(prior));
    if (diags.HasError() || !velmoraclient::RequireClient(client, diags)) return;
    const gen::ImageRecipeRequest body = recipeRequest(plan, diags);
    if (diags.HasError()) return;
    auto answer = client->images->UpdateImageRecipeWithResponse(ctx, prior.ProjectID.ValueString(), RecipeID(prior),
                                                                body);
    const auto* got = common::Record(*client, answer, "Update image recipe", diags);
    if (!got) return;
    plan.ID = prior.ID;
    plan.ProjectID = prior.ProjectID;
    syncRecipeState(plan, *got, diags, common::AnswerTo::kWrite);
    if (diags.HasError()) return;
    diags.Append(resp.state.Set(plan));
  }

};

}  // namespace

std::unique_ptr<resource::Resource> NewImageRecipeResource() { return std::make_unique<imageRecipeResource>(); }

std::unique_ptr<resource::Resource> NewImageRecipeResourceWith(std::shared_ptr<const common::clientAPI> client) {
  return std::make_unique<imageRecipeResource>(std::move(client));
}

}  // namespace images
