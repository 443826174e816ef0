/*
 * Reads a volume, grows it and guards plans against shrinking it. resizeVolume sends the request
 * and, once it is accepted, hands over to waitVolumeGrown, which polls through getVolume until the
 * size is reached. Errors travel up as results and become diagnostics in resizeVolume. The plan
 * modifier stands apart: it compares prior and planned sizes without calling the API.
 */
#include "internal/resources/common/volume_size.h"

#include <chrono>
#include <memory>
#include <utility>

#include <fmt/format.h>

#include "api/gen/images.api.gen.h"
#include "api/gen/images.gen.h"
#include "base/text.h"
#include "framework/types/primitive.h"

namespace common {

base::Result<gen::Volume> getVolume(const base::Context& ctx, const clientAPI& client, std::string_view project,
                                    std::string_view volume_id) {
  auto got = client.images->GetVolumeWithResponse(ctx, project, volume_id);
  if (!got) return std::unexpected(got.error());
  // Success needs a decoded 200 record; any other answer becomes an HTTP error wrapped with the
  // volume's id.
  if (got->JSON200) return *got->JSON200;
  return std::unexpected(
      base::Error::Wrap(fmt::format("volume {}", volume_id), client.HTTPError(got->StatusCode(), got->Body)));
}

namespace {

constexpr std::chrono::seconds kVolumeGrowTimeout{120};
constexpr std::chrono::seconds kVolumeGrowInterval{1};

// Returns success once the volume is grown, otherwise the first error met: a failed read, the
// error state, the deadline or an interrupted sleep.
base::Status waitVolumeGrown(const base::Context& ctx, const clientAPI& client,
                             const velmoraclient::WaitClock& clock, std::string_view project,
                             std::string_view volume_id, std::int64_t target) {
  const auto deadline = clock.Now() + kVolumeGrowTimeout;
  for (;;) {
    auto volume = getVolume(ctx, client, project, volume_id);
    if (!volume) return std::unexpected(volume.error());
    const std::string& state = volume->State.Value();
    // Checked before the size, so a volume in the error state fails even if it already reports the
    // target bytes.
    if (state == gen::VolumeState::kError) {
      const std::string reason = volume->StateReason ? ": " + *volume->StateReason : "";
      return std::unexpected(base::Error(fmt::format("volume {} entered `error`{}", volume_id, reason)));
    }
    // Both conditions matter: the size may already be at the target while the volume is still
    // resizing, and a volume not yet resizing may still report its old size.
    if (state != gen::VolumeState::kResizing && volume->SizeBytes >= target) return {};
    // The deadline is tested after the read, so a volume found grown by a late read still counts
    // as success.
    if (!(clock.Now() < deadline)) {
      return std::unexpected(base::Error(fmt::format("volume {} did not reach {} bytes within {} (state {}, {} bytes)",
                                                     volume_id, target, base::FormatDuration(kVolumeGrowTimeout),
                                                     state, volume->SizeBytes)));
    }
    if (auto slept = clock.SleepFor(ctx, kVolumeGrowInterval); !slept) return slept;
  }
}

}  // namespace

void resizeVolume(const base::Context& ctx, const clientAPI& client, const velmoraclient::WaitClock& clock,
                  std::string_view project, std::string_view volume_id, std::int64_t target,
                  const std::string& summary, tf::diag::Diagnostics& diags) {
  auto resized = client.images->ResizeVolumeWithResponse(ctx, project, volume_id, gen::ResizeVolumeRequest{target});
  if (!resized) {
    diags.AddError(summary, resized.error().Text());
    return;
  }
  // The resize is asynchronous: 202 means it was accepted, not finished, hence the wait below.
  if (!resized->JSON202) {
    diags.AddError(summary, fmt::format("volume {}: {}", volume_id,
                                        client.HTTPError(resized->StatusCode(), resized->Body).Text()));
    return;
  }
  if (auto grown = waitVolumeGrown(ctx, client, clock, project, volume_id, target); !grown) {
    diags.AddError(summary, grown.error().Text());
  }
}

namespace {

// Adds an error to the plan and leaves the planned value as it is. It holds nothing but its texts,
// fixed at construction.
class NeverShrinks final : public tf::planmodifier::Modifier {
 public:
  explicit NeverShrinks(NeverShrinkTexts texts) : texts_(std::move(texts)) {}
  std::string Description() const override { return texts_.description; }
  void PlanModify(const base::Context&, const tf::planmodifier::Request& req,
                  tf::planmodifier::Response& resp) const override {
    // A null prior means there is no earlier size to compare with, as on a create.
    if (!req.state_value.IsKnown() || req.state_value.IsNull()) return;
    if (!req.plan_value.IsKnown() || req.plan_value.IsNull()) return;
    auto prior = tf::types::Int64Value::FromTerraform(req.state_value);
    auto planned = tf::types::Int64Value::FromTerraform(req.plan_value);
    if (!prior || !planned) return;
    // Equal sizes pass: 20 to 20 and 20 to 30 are accepted, 20 to 10 is refused.
    if (planned->ValueInt64() >= prior->ValueInt64()) return;
    resp.diagnostics.AddAttributeError(
        req.path, texts_.summary,
        fmt::format("{} is {} and the configuration asks for {}. A volume never shrinks; {}.", texts_.attribute,
                    prior->ValueInt64(), planned->ValueInt64(), texts_.remedy));
  }

 private:
  NeverShrinkTexts texts_;
};

}  // namespace

tf::planmodifier::ModifierPtr VolumeNeverShrinks(NeverShrinkTexts texts) {
  return std::make_shared<NeverShrinks>(std::move(texts));
}

}  // namespace common
