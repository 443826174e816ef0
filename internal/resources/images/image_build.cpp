#include "internal/resources/images/image_build.h"

#include <chrono>
#include <optional>
#include <string>

#include "api/gen/images.api.gen.h"
#include "api/gen/images.gen.h"
#include "codegen/generated/resource_compute_image_build_api.h"
#include "internal/projectscope/projectscope.h"
#include "internal/resources/common/create.h"
#include "internal/resources/common/model_values.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/resources/common/time_values.h"
#include "internal/resources/images/images.h"
#include "internal/velmoraclient/poll.h"
#include "internal/velmoraclient/provider_data.h"

namespace images {

namespace resource = tf::resource;
namespace types = tf::types;
using tf::tftypes::AttributePath;

bool buildIsTerminal(std::string_view phase) {
  return phase == "succeeded" || phase == "failed" || phase == "canceled";
}

void syncBuildState(imageBuildModel& m, const gen::ImageBuild& build) {
  // The generated copy reads texts, a number and times, none of which adds a
  // diagnostic.
  tf::diag::Diagnostics ignored;
  resource_compute_image_build::Sync(m, build, ignored);
  if (m.Triggers.IsUnknown()) m.Triggers = types::MapValue::Null(types::StringType());
}

namespace {

// The read, the update and the import are the description's.
struct imageBuildShape : resource_compute_image_build::Frame {
  static void Sync(Model& m, const gen::ImageBuild& build) {
    syncBuildState(m, build);
    if (m.Wait.IsNull()) m.Wait = types::BoolValue::Known(true);
    if (m.TimeoutMinutes.IsNull()) m.TimeoutMinutes = types::Int64Value::Known(60);
  }
};

class imageBuildResource final : public common::resourceFrame<imageBuildShape> {
 public:
  using resourceFrame::resourceFrame;

  void Create(const base::Context& ctx, const resource::CreateRequest& req, resource::CreateResponse& resp) override {
    auto& diags = resp.diagnostics;
    imageBuildModel m;
    diags.Append(req.plan.Get(m));
    if (diags.HasError() || !velmoraclient::RequireClient(client, diags)) return;
    projectscope::Fill(&m.ProjectId, client->DefaultProject(), diags);
    if (diags.HasError()) return;
    const std::string project = m.ProjectId.ValueString();
    const bool wait = m.Wait.IsNull() || m.Wait.IsUnknown() || m.Wait.ValueBool();
    const std::int64_t minutes =
        m.TimeoutMinutes.IsNull() || m.TimeoutMinutes.IsUnknown() ? 60 : m.TimeoutMinutes.ValueInt64();
    // Every start is a build of its own: the client's key, never asked for
    // again.
    auto got = common::CreateUnderKey(
        *client, logger_,
        {.what = "velmora_compute_image_build create",
         .key = {},
         .noun = "image build",
         .keyed = common::KeyChoice::kClientRandom,
         .status = 202,
         .settle_failed = ""},
        [&](const gen::RequestEditorFn& editor) {
          return client->images->BuildImageRecipeWithResponse(ctx, project, m.RecipeId.ValueString(), {editor});
        },
        &gen::BuildImageRecipeResponse::JSON202,
        [&](const gen::ImageBuild& started) -> common::Settled<gen::ImageBuild> {
          if (!wait) return started;
          auto ended = pollUntilTerminal(ctx, project, started.Id, std::chrono::minutes(minutes));
          if (!ended) return std::unexpected(std::move(ended.error()));
          return std::optional<gen::ImageBuild>(std::move(*ended));
        });
    if (!got.object) {
      diags.AddError("Start image build", got.error);
      return;
    }
    common::WriteCreated(ctx, resp, "Image build", m, got, [](imageBuildModel& model, const gen::ImageBuild& build) {
      syncBuildState(model, build);
      common::NullUnknowns(model);
    });
  }

  void Delete(const base::Context& ctx, const resource::DeleteRequest& req, resource::DeleteResponse& resp) override {
    auto& diags = resp.diagnostics;
    imageBuildModel m;
    diags.Append(req.state.Get(m));
    if (diags.HasError()) return;
    if (!m.Phase.IsNull() && !m.Phase.IsUnknown() && buildIsTerminal(m.Phase.ValueString())) return;
    if (!velmoraclient::RequireClient(client, diags)) return;
    auto answer = client->images->CancelImageBuildWithResponse(ctx, m.ProjectId.ValueString(), m.Id.ValueString());
    if (!answer) {
      diags.AddError("Cancel image build", answer.error().Text());
      return;
    }
    const int status = answer->StatusCode();
    if (status == 404 || status == 409 || answer->JSON202) return;
    diags.AddError("Cancel image build", client->HTTPError(status, answer->Body).Text());
  }

 private:
  // Reads the build at once and every 10 seconds until it has succeeded;
  // "failed" or "canceled" ends the wait with the build's reason, so does a
  // failed read; a time-out of zero or less waits the default 120 seconds.
  base::Result<gen::ImageBuild> pollUntilTerminal(const base::Context& ctx, const std::string& project,
                                                  const std::string& id, std::chrono::nanoseconds timeout) const {
    velmoraclient::PollOptions options = velmoraclient::waits::kImageBuild;
    options.ID = id;
    options.Timeout = timeout;
    return velmoraclient::Poll(
        ctx,
        [&](const base::Context& c) -> base::Result<std::optional<gen::ImageBuild>> {
          auto got = client->images->GetImageBuildWithResponse(c, project, id);
          if (!got) return std::unexpected(got.error());
          if (!got->JSON200) return std::unexpected(client->HTTPError(got->StatusCode(), got->Body));
          return std::optional<gen::ImageBuild>(*got->JSON200);
        },
        [](const gen::ImageBuild& build) {
          velmoraclient::PollVerdict verdict;
          verdict.State = build.Phase.Value();
          verdict.Done = verdict.State == "succeeded";
          verdict.Failed = verdict.State == "failed" || verdict.State == "canceled";
          if (verdict.Failed) {
            verdict.FailureReason = "build ended " + verdict.State;
            if (build.Reason && !build.Reason->empty()) verdict.FailureReason += ": " + *build.Reason;
          }
          return verdict;
        },
        options, *clock_);
  }
};

}  // namespace

std::unique_ptr<resource::Resource> NewImageBuildResource() { return std::make_unique<imageBuildResource>(); }

std::unique_ptr<resource::Resource> NewImageBuildResourceWith(std::shared_ptr<const common::clientAPI> client,
                                                              const velmoraclient::WaitClock& clock) {
  return std::make_unique<imageBuildResource>(std::move(client), clock);
}

}  // namespace images
