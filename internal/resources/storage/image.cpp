#include "internal/resources/storage/image.h"

#include <fmt/format.h>

#include "api/gen/images.api.gen.h"
#include "base/text.h"
#include "codegen/generated/resource_compute_image_from_snapshot_api.h"
#include "internal/resources/common/answers.h"
#include "internal/velmoraclient/poll.h"

namespace storage {

namespace types = tf::types;
using resource_compute_image_from_snapshot::ComputeImageFromSnapshotModel;

void syncImageState(ComputeImageFromSnapshotModel& m, const gen::Image& image, tf::diag::Diagnostics& diags) {
  resource_compute_image_from_snapshot::Sync(m, image, diags);
  if (image.SourceSnapshotId) m.SourceSnapshotId = types::StringValue::Known(*image.SourceSnapshotId);
}

base::Result<gen::DeleteImageResponse> deleteImageFromSnapshot(const common::frameTools& t, const base::Context& ctx,
                                                               const ComputeImageFromSnapshotModel& model) {
  const std::string project = model.ProjectId.ValueString();
  const std::string id = model.Id.ValueString();
  const gen::DeleteImageParams params;
  auto answer = t.client.images->DeleteImageWithResponse(ctx, project, id, &params);
  if (!answer || answer->StatusCode() == 404) return answer;
  if (!answer->JSON202) return base::Fail(t.client.HTTPError(answer->StatusCode(), answer->Body).Text());
  velmoraclient::PollOptions options{std::chrono::seconds(1), std::chrono::seconds(900), "image", id, ""};
  std::string stuck;
  auto gone = velmoraclient::PollUntilGone(
      ctx,
      [&](const base::Context& c) -> base::Result<int> {
        auto got = t.client.images->GetImageWithResponse(c, project, id);
        if (!got) return std::unexpected(got.error());
        if (got->StatusCode() == 404) return velmoraclient::kGone;
        if (got->JSON200 && got->JSON200->State.Value() == "error") {
          const std::string reason = got->JSON200->StateReason.value_or("");
          stuck = fmt::format("image {} entered state {} during delete and will not be removed without "
                              "intervention: {}",
                              id, base::Quote("error"), reason.empty() ? "no reason reported" : reason);
          return velmoraclient::kTerminal;
        }
        return 0;
      },
      options, t.clock);
  if (!stuck.empty()) return base::Fail(stuck);
  if (!gone) return std::unexpected(std::move(gone.error()));
  return answer;
}

}  // namespace storage
