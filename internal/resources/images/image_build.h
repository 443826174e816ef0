// velmora_compute_image_build: one run of an image recipe, by default waited
// for until it ends. A failed or canceled build stays in state for its logs;
// destroy cancels a running build and forgets a finished one. The
// constructor is in images.h; the model and the steps are here for the
// tests.
#ifndef VELMORA_INTERNAL_RESOURCES_IMAGES_IMAGE_BUILD_H_
#define VELMORA_INTERNAL_RESOURCES_IMAGES_IMAGE_BUILD_H_

#include <memory>
#include <string_view>

#include "api/gen/images.models.gen.h"
#include "codegen/generated/resource_compute_image_build.h"
#include "framework/resource/resource.h"
#include "framework/types/collection.h"
#include "framework/types/primitive.h"
#include "internal/resources/common/client_api.h"
#include "internal/velmoraclient/wait_clock.h"

namespace images {

using imageBuildModel = resource_compute_image_build::ComputeImageBuildModel;

// True for the phases a build never leaves: "succeeded", "failed",
// "canceled".
bool buildIsTerminal(std::string_view phase);

// Writes the platform's build into the model's computed and identifying
// attributes; `wait` and `timeout_minutes` stay, an unknown `triggers`
// becomes null.
void syncBuildState(imageBuildModel& model, const gen::ImageBuild& build);

std::unique_ptr<tf::resource::Resource> NewImageBuildResourceWith(std::shared_ptr<const common::clientAPI> client,
                                                                  const velmoraclient::WaitClock& clock);

}  // namespace images

#endif  // VELMORA_INTERNAL_RESOURCES_IMAGES_IMAGE_BUILD_H_
