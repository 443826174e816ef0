/*
 * Starts a run of an image recipe, waits for its end when asked, and decides how destroy treats
 * it. startBuild sends the create and hands the made build to buildSettled, whose result decides
 * whether the create carries an error. On the way out, buildEnded reads the recorded phase, while
 * cancelBuild and cancelEnded send the cancel and judge its status.
 */
#include "internal/resources/images/image_build.h"

#include <chrono>
#include <optional>
#include <string>

#include "codegen/generated/resource_compute_image_build_api.h"
#include "internal/resources/common/model_values.h"
#include "internal/velmoraclient/poll.h"

namespace images {
namespace {

common::Settled<gen::ImageBuild> buildSettled(const common::frameTools& t, const base::Context& ctx,
                                              const imageBuildModel& m, const gen::ImageBuild& started) {
  // Only an explicit false skips the wait; null and unknown wait.
  const bool wait = m.Wait.IsNull() || m.Wait.IsUnknown() || m.Wait.ValueBool();
  if (!wait) return started;
  const std::int64_t minutes =
      m.TimeoutMinutes.IsNull() || m.TimeoutMinutes.IsUnknown() ? 60 : m.TimeoutMinutes.ValueInt64();
  // The description's wait.
  velmoraclient::PollOptions options = velmoraclient::waits::kImageBuild;
  // Changes the timeout in a local copy; the other wait settings stay as described.
  options.Timeout = std::chrono::minutes(minutes);
  auto ended = resource_compute_image_build::AwaitSucceeded(t, ctx, m.ProjectId.ValueString(), started.Id, options);
  // The error travels back beside the build already made, so a failed wait is not a failed start.
  if (!ended) return std::unexpected(std::move(ended.error()));
  return std::optional<gen::ImageBuild>(std::move(*ended));
}

}  // namespace

common::CreatedObject<gen::ImageBuild> startBuild(const common::frameTools& t, const base::Context& ctx,
                                                  imageBuildModel& m, tf::diag::Diagnostics& diags) {
  auto got = common::CreateUnderKey(
      t.client, t.logger,
      {.what = "velmora_compute_image_build create", .noun = "image build",
       .keyed = common::KeyChoice::kClientRandom, .status = 202, .settle_failed = ""},
      [&](const gen::RequestEditorFn& editor) {
        return t.client.images->BuildImageRecipeWithResponse(ctx, m.ProjectId.ValueString(),
                                                             m.RecipeId.ValueString(), {editor});
      },
      &gen::BuildImageRecipeResponse::JSON202,
      [&](const gen::ImageBuild& made) { return buildSettled(t, ctx, m, made); });
  // An error that comes with a build is not reported here; it stays in the result for the caller.
  if (!got.object) diags.AddError("Start image build", got.error);
  return got;
}

void syncBuildStarted(imageBuildModel& m, const gen::ImageBuild& build) {
  // The generated copy reads texts, a number and times, none of which adds a
  // diagnostic.
  tf::diag::Diagnostics ignored;
  resource_compute_image_build::Sync(m, build, ignored);
  // Must follow the copy, which fills the attributes the build answers; nulling first would lose
  // nothing but leave later unknowns behind.
  common::NullUnknowns(m);
}

bool buildEnded(const imageBuildModel& m) {
  // Without a recorded phase the build counts as still running.
  if (m.Phase.IsNull() || m.Phase.IsUnknown()) return false;
  const std::string phase = m.Phase.ValueString();
  return phase == "succeeded" || phase == "failed" || phase == "canceled";
}

base::Result<gen::CancelImageBuildResponse> cancelBuild(const common::frameTools& t, const base::Context& ctx,
                                                        const imageBuildModel& m) {
  auto answer = t.client.images->CancelImageBuildWithResponse(ctx, m.ProjectId.ValueString(), m.Id.ValueString());
  // Checked here because cancelEnded looks at the status alone and would accept this answer. Other
  // statuses pass through for it to judge.
  if (answer && answer->StatusCode() == 202 && !answer->JSON202) {
    return std::unexpected(t.client.HTTPError(202, answer->Body));
  }
  return answer;
}

bool cancelEnded(int status) { return status == 404 || status == 409 || status == 202; }

}  // namespace images
