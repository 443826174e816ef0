// What the two image data sources (velmora_compute_image and
// velmora_compute_images) share: the model of one image, the copy of an API
// image into it, the choice of the project a lookup runs in, and
// velmora_compute_image's read (the rest of it is generated from
// codegen/data_sources/compute_image.yaml).
#ifndef VELMORA_INTERNAL_DATASOURCES_COMPUTE_IMAGE_MODEL_H_
#define VELMORA_INTERNAL_DATASOURCES_COMPUTE_IMAGE_MODEL_H_

#include <string>
#include <string_view>

#include "api/gen/compute.gen.h"
#include "base/context.h"
#include "codegen/generated/data_source_compute_image.h"
#include "framework/datasource/datasource.h"
#include "framework/types/primitive.h"
#include "internal/resources/common/client_api.h"

namespace compute {

// The model of one image, velmora_compute_image's and the element of
// velmora_compute_images' `images` (codegen/data_sources/compute_image).
using imgModel = data_source_compute_image::ComputeImageModel;

// The model of an API image. Absent optional texts and times are null,
// except `visibility` ("private"), `owner_project_id` (the image's
// project), `shared_with` (an empty set) and `tags` (an empty map).
imgModel imgFromAPI(const gen::Image& image);

// The project of a lookup: `project_id` when known and non-empty, else the
// default project; empty when neither is set (the caller then fails with
// kProjectRequired).
std::string chooseProject(const tf::types::StringValue& project_id, std::string_view default_project);
inline constexpr std::string_view kProjectRequired = "project_id is required when the provider has no default project";

// velmora_compute_image's read: the image `id` in the lookup's project
// (chooseProject; none adds "Read image" with kProjectRequired), its model
// the state with that project.
void readImage(const common::clientAPI& client, const base::Context& ctx, const imgModel& model,
               tf::datasource::ReadResponse& resp);

}  // namespace compute

#endif  // VELMORA_INTERNAL_DATASOURCES_COMPUTE_IMAGE_MODEL_H_
