#include "internal/resources/images/image_build.h"

#include <chrono>
#include <optional>
#include <string>

#include "codegen/generated/resource_compute_image_build_api.h"
#include "internal/resources/common/model_values.h"
#include "internal/velmoraclient/poll.h"

namespace images {

namespace types = tf::types;

namespace {

// Reads the build at once and every 10 seconds until it has succeeded;
// "failed" or "canceled" ends the wait with the build's reason, so does a
// failed read; a time-out of zero or less waits the default 120 seconds.
base::Result<gen::ImageBuild> pollUntilTerminal(const common::frameTools& t, const base::Context& ctx,
                                                const std::string& project, const std::string& id,
                                                std::chrono::nanoseconds timeout) {
  velmoraclient::PollOptions options = velmoraclient::waits::kImageBuild;
  options.ID = id;
  options.Timeout = timeout;
  return velmoraclient::Poll(
      ctx,
      [&](const base::Context& c) -> base::Result<std::optional<gen::ImageBuild>> {
        auto got = t.client.images->GetImageBuildWithResponse(c, project, id);
        if (!got) return std::unexpected(got.error());
        if (!got->JSON200) return std::unexpected(t.client.HTTPError(got->StatusCode(), got->Body));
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
      options, t.clock);
}

}  // namespace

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

void syncBuildRead(imageBuildModel& m, const gen::ImageBuild& build) {
  syncBuildState(m, build);
  if (m.Wait.IsNull()) m.Wait = types::BoolValue::Known(true);
  if (m.TimeoutMinutes.IsNull()) m.TimeoutMinutes = types::Int64Value::Known(60);
}

void syncBuildStarted(imageBuildModel& m, const gen::ImageBuild& build) {
  syncBuildState(m, build);
  common::NullUnknowns(m);
}

common::Settled<gen::ImageBuild> buildSettled(const common::frameTools& t, const base::Context& ctx,
                                              const imageBuildModel& m, const gen::ImageBuild& started) {
  const bool wait = m.Wait.IsNull() || m.Wait.IsUnknown() || m.Wait.ValueBool();
  if (!wait) return started;
  const std::int64_t minutes =
      m.TimeoutMinutes.IsNull() || m.TimeoutMinutes.IsUnknown() ? 60 : m.TimeoutMinutes.ValueInt64();
  auto ended = pollUntilTerminal(t, ctx, m.ProjectId.ValueString(), started.Id, std::chrono::minutes(minutes));
  if (!ended) return std::unexpected(std::move(ended.error()));
  return std::optional<gen::ImageBuild>(std::move(*ended));
}

bool buildEnded(const imageBuildModel& m) {
  return !m.Phase.IsNull() && !m.Phase.IsUnknown() && buildIsTerminal(m.Phase.ValueString());
}

base::Result<gen::CancelImageBuildResponse> cancelBuild(const common::frameTools& t, const base::Context& ctx,
                                                        const imageBuildModel& m) {
  auto answer = t.client.images->CancelImageBuildWithResponse(ctx, m.ProjectId.ValueString(), m.Id.ValueString());
  if (answer && answer->StatusCode() == 202 && !answer->JSON202) {
    return std::unexpected(t.client.HTTPError(202, answer->Body));
  }
  return answer;
}

bool cancelEnded(int status) { return status == 404 || status == 409 || status == 202; }

}  // namespace images
