// velmora_compute_image_share: the projects an owned image is shared with,
// managed as far as the configuration names them. The create shares every
// planned project, the update shares the added ones and then unshares the
// dropped ones (a failed share unshares none), the delete unshares every one
// the state holds; the read keeps the held projects the image still lists,
// every one it lists while the state holds none (an import adopts them all).
// Each set written is sorted; no call is sent for no project, and an unshare
// from an image gone (404) is done.
#ifndef VELMORA_INTERNAL_RESOURCES_IMAGES_IMAGE_SHARE_H_
#define VELMORA_INTERNAL_RESOURCES_IMAGES_IMAGE_SHARE_H_

#include <string>
#include <string_view>
#include <vector>

#include "api/gen/images.gen.h"
#include "base/context.h"
#include "codegen/generated/resource_compute_image_share.h"
#include "framework/diag/diagnostics.h"
#include "framework/resource/resource.h"
#include "framework/tfsdk/data.h"
#include "internal/resources/common/resource_frame.h"

namespace images {

using ImageShareModel = resource_compute_image_share::ComputeImageShareModel;

// The wanted projects that are not current (add) and the current ones that
// are not wanted (remove), each sorted.
struct ProjectsChange {
  std::vector<std::string> add;
  std::vector<std::string> remove;
};
ProjectsChange diffProjects(const std::vector<std::string>& wanted, const std::vector<std::string>& current);

// The description's copy, then the projects the image still lists and the
// id.
void syncImageShare(ImageShareModel& m, const gen::Image& r, tf::diag::Diagnostics& diags);
// The create: every planned project shared, then the plan with the id
// "<project-id>/<img-id>".
void shareImage(const common::frameTools& t, const base::Context& ctx, ImageShareModel& m, tf::tfsdk::State& state,
                tf::diag::Diagnostics& diags);
// The update, on the prior state's image.
void reshareImage(const common::frameTools& t, const base::Context& ctx, ImageShareModel& plan,
                  const ImageShareModel& prior, tf::tfsdk::State& state, tf::diag::Diagnostics& diags);
// The delete.
void unshareImage(const common::frameTools& t, const base::Context& ctx, const ImageShareModel& m,
                  tf::diag::Diagnostics& diags);
// The import (the frame's Import): "<project-id>/<img-id>", its whole
// identifier the id.
void importImageShare(const base::Context&, const tf::resource::ImportStateRequest& req,
                      tf::resource::ImportStateResponse& resp, std::string_view default_project);

}  // namespace images

#endif  // VELMORA_INTERNAL_RESOURCES_IMAGES_IMAGE_SHARE_H_
