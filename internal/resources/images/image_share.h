// The hooks of velmora_compute_image_share, the projects an owned image is
// shared with as far as this configuration grants them, whose resource is
// the generated unit (resource_compute_image_share::NewResource): the
// create shares the wanted projects, the update shares what it adds before
// it unshares what it drops, the delete unshares them all, and the read
// keeps the wanted projects the image is still shared with. Nothing here
// keeps state between calls.
#ifndef VELMORA_INTERNAL_RESOURCES_IMAGES_IMAGE_SHARE_H_
#define VELMORA_INTERNAL_RESOURCES_IMAGES_IMAGE_SHARE_H_

#include <string>
#include <vector>

#include "api/gen/images.gen.h"
#include "base/context.h"
#include "codegen/generated/resource_compute_image_share.h"
#include "framework/diag/diagnostics.h"
#include "internal/resources/common/resource_frame.h"

namespace images {

using imageShareModel = resource_compute_image_share::ComputeImageShareModel;

// The wanted members that are not current (add) and the current members
// that are not wanted (remove), each sorted ascending.
struct SetChange {
  std::vector<std::string> add;
  std::vector<std::string> remove;
};
SetChange setDiff(const std::vector<std::string>& wanted, const std::vector<std::string>& current);

// The read's copy: the managed projects the image is still shared with, or
// every share while the state names none (an import adopts them all).
void syncImageShare(imageShareModel& model, const gen::Image& image, tf::diag::Diagnostics& diags);
// The whole create: shares the planned projects and writes the state.
void shareImage(const common::frameTools& t, const base::Context& ctx, imageShareModel& plan,
                tf::tfsdk::State& state, tf::diag::Diagnostics& diags);
// The whole update: shares the added projects, then unshares the dropped
// ones; a failed share sends no unshare.
void updateImageShare(const common::frameTools& t, const base::Context& ctx, imageShareModel& plan,
                      const imageShareModel& prior, tf::tfsdk::State& state, tf::diag::Diagnostics& diags);
// The delete: unshares every project of the state (an image gone counts as
// unshared).
void unshareImage(const common::frameTools& t, const base::Context& ctx, const imageShareModel& model,
                  tf::diag::Diagnostics& diags);

}  // namespace images

#endif  // VELMORA_INTERNAL_RESOURCES_IMAGES_IMAGE_SHARE_H_
