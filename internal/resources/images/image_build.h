// velmora_compute_image_build: one run of an image recipe, by default waited
// for until it ends. A failed or canceled build stays in state for its logs;
// destroy cancels a running build and forgets a finished one. The resource
// is generated (resource_compute_image_build::NewResource, from
// codegen/compute_image_build.yaml); these are its hooks, what the
// description does not say.
#ifndef VELMORA_INTERNAL_RESOURCES_IMAGES_IMAGE_BUILD_H_
#define VELMORA_INTERNAL_RESOURCES_IMAGES_IMAGE_BUILD_H_

#include "api/gen/images.api.gen.h"
#include "api/gen/images.gen.h"
#include "base/context.h"
#include "base/error.h"
#include "codegen/generated/resource_compute_image_build.h"
#include "internal/resources/common/create.h"
#include "internal/resources/common/resource_frame.h"

namespace images {

using imageBuildModel = resource_compute_image_build::ComputeImageBuildModel;

// The start's copy: the description's (the model's computed and identifying
// attributes; `wait` and `timeout_minutes` stay), whatever it left unknown
// null.
void syncBuildStarted(imageBuildModel& model, const gen::ImageBuild& build);

// The create: one start of the recipe under the client's random key, its
// 202 settled by the wait: none when `wait` is false; else reads of the
// build at once and every 10 seconds until it has succeeded, for
// `timeout_minutes` (60 when unknown), "failed" or "canceled" ending the
// wait with the build's reason, as a failed read does. A start that made
// nothing adds "Start image build" with its error and leaves no state.
common::CreatedObject<gen::ImageBuild> startBuild(const common::frameTools& t, const base::Context& ctx,
                                                  imageBuildModel& m, tf::diag::Diagnostics& diags);

// True when the state's phase is one a build never leaves ("succeeded",
// "failed", "canceled"): destroy forgets the build with nothing sent.
bool buildEnded(const imageBuildModel& model);

// The cancel of a running build; a 202 that carries no build is the
// unexpected answer's error.
base::Result<gen::CancelImageBuildResponse> cancelBuild(const common::frameTools& t, const base::Context& ctx,
                                                        const imageBuildModel& model);

// The cancel's statuses after which nothing runs: 202, a build already
// ended (409) or gone (404).
bool cancelEnded(int status);

}  // namespace images

#endif  // VELMORA_INTERNAL_RESOURCES_IMAGES_IMAGE_BUILD_H_
