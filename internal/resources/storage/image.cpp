#include "internal/resources/storage/image.h"

#include <fmt/format.h>

#include "api/gen/images.api.gen.h"
#include "base/text.h"
#include "codegen/generated/resource_compute_image_from_snapshot_api.h"
#include "internal/resources/common/answers.h"

namespace storage {

using resource_compute_image_from_snapshot::ComputeImageFromSnapshotModel;

gen::DeleteImageParams imageDeleteParams(const ComputeImageFromSnapshotModel&) { return gen::DeleteImageParams(); }

base::Result<bool> imageDeleteJudged(const gen::Image& image) {
  if (image.State.Value() == "error") {
    const std::string reason = image.StateReason.value_or("");
    return base::Fail(fmt::format("image {} entered state {} during delete and will not be removed without "
                                  "intervention: {}",
                                  image.Id, base::Quote("error"), reason.empty() ? "no reason reported" : reason));
  }
  return false;
}

}  // namespace storage
