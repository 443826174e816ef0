/*
 * Supplies the hand-written parts of the volume resource: a schema rule, the wait that follows a
 * create and the growth that comes before an update. The wait polls the volume through the frame's
 * client and sleeps on the frame's clock, so its time limit follows that clock. Its outcome
 * travels in the returned value, while the growth reports into the diagnostics it is handed.
 */
#include "internal/resources/storage/volume.h"

#include <fmt/format.h>

#include "api/gen/images.api.gen.h"
#include "base/text.h"
#include "internal/resources/common/volume_size.h"

namespace storage {

namespace types = tf::types;
using resource_volume::VolumeModel;

tf::schema::Schema volumeSchema(const base::Context& ctx) {
  tf::schema::Schema s = resource_volume::VolumeResourceSchema(ctx);
  // The rule is added only when the generated schema has size_bytes; otherwise the schema goes
  // back as generated.
  if (auto it = s.attributes.find("size_bytes"); it != s.attributes.end()) {
    it->second.options.plan_modifiers.push_back(common::VolumeNeverShrinks(
        {.attribute = "size_bytes",
         .summary = "Volume cannot shrink",
         .remedy = "to get a smaller volume, replace it (terraform apply -replace=...)",
         .description = "A volume never shrinks: a smaller size is refused."}));
  }
  return s;
}

common::SettledSeen<gen::Volume> volumeSettled(const common::frameTools& t, const base::Context& ctx,
                                               const VolumeModel& model, const gen::Volume& made) {
  // settled starts as a success that holds no volume, and that is what a vanished volume returns.
  // failed puts an error in its place and leaves last_seen as it was.
  common::SettledSeen<gen::Volume> out{.settled = std::optional<gen::Volume>(), .last_seen = {}};
  const auto failed = [&out](base::Error error) {
    out.settled = std::unexpected(std::move(error));
    return out;
  };
  const std::string project = model.ProjectId.ValueString();
  const std::string& id = made.Id;
  const auto deadline = t.clock.Now() + kVolumeWaitTimeout;
  std::string last_state;
  while (t.clock.Now() < deadline) {
    auto got = t.client.images->GetVolumeWithResponse(ctx, project, id);
    if (!got) return failed(got.error());
    // Both signs of a vanished volume end the wait without an error, and last_seen keeps the read
    // before, if there was one.
    if (got->StatusCode() == 404 || (got->JSON200 && velmoraclient::IsGoneState(got->JSON200->State.Value()))) {
      return out;
    }
    if (got->JSON200) {
      out.last_seen = *got->JSON200;
      last_state = out.last_seen->State.Value();
      if (last_state == gen::VolumeState::kAvailable || last_state == gen::VolumeState::kAttached) {
        out.settled = out.last_seen;
        return out;
      }
      if (last_state == gen::VolumeState::kError) {
        return failed(base::Error("volume entered `error` state during create reconciliation"));
      }
    }
    // An answer without a parsed volume, whatever its status, also gets here and is tried again
    // until the deadline. When only the sleeps move the clock, the reads fall at seconds 0 to 119,
    // and none at 120.
    if (auto slept = t.clock.SleepFor(ctx, kVolumeWaitInterval); !slept) return failed(slept.error());
  }
  return failed(base::Error(fmt::format("volume {} never reached a stable state (last seen: {}) within {}", id,
                                        last_state, base::FormatDuration(kVolumeWaitTimeout))));
}

void growVolume(const common::frameTools& t, const base::Context& ctx, const VolumeModel& plan,
                const VolumeModel& prior, tf::diag::Diagnostics& diags) {
  if (!types::Known(plan.SizeBytes) || !types::Known(prior.SizeBytes)) return;
  const std::int64_t target = plan.SizeBytes.ValueInt64();
  // Equal or smaller sizes send nothing: a prior 20 with a planned 10 returns here without an
  // error, as refusing a shrink is left to the schema's rule.
  if (target <= prior.SizeBytes.ValueInt64()) return;
  const std::string project = plan.ProjectId.ValueString();
  const std::string id = plan.Id.ValueString();
  common::resizeVolume(ctx, t.client, t.clock, project, id, target, "Resize volume", diags);
}

}  // namespace storage
