// velmora_compute_image: a project's machine image, promoted from a snapshot
// or captured from an instance, with its publication, deprecation and
// disabling driven by three attributes. The resource is the generated unit
// of codegen/compute_image.yaml (resource_compute_image::NewResource); its
// hooks, the model and the steps are here for it and for the tests.
#ifndef VELMORA_INTERNAL_RESOURCES_IMAGES_IMAGE_H_
#define VELMORA_INTERNAL_RESOURCES_IMAGES_IMAGE_H_

#include <string>
#include <string_view>

#include "api/gen/compute.models.gen.h"
#include "api/gen/declarations.gen.h"
#include "api/gen/images.api.gen.h"
#include "api/gen/images.gen.h"
#include "api/gen/types.h"
#include "base/context.h"
#include "base/error.h"
#include "codegen/generated/resource_compute_image.h"
#include "framework/diag/diagnostics.h"
#include "framework/resource/resource.h"
#include "framework/types/collection.h"
#include "framework/types/primitive.h"
#include "internal/resources/common/client_api.h"
#include "internal/resources/common/idempotency_inputs.h"
#include "internal/resources/common/resource_frame.h"

namespace images {

using imageModel = resource_compute_image::ComputeImageModel;
using resource_compute_image::BlockDeviceMappingValue;

// The schema of the resource: the description's, with the architecture's
// default, which depends on the source.
tf::schema::Schema imageSchema(const base::Context& ctx = base::Context::Background());

// The configuration rules that span attributes (missing or conflicting
// source, instance-only options on the snapshot path, deprecate_at not
// RFC 3339), each adding its diagnostic.
void validateImageConfig(const imageModel& config, tf::diag::Diagnostics& diags);

// Create: scope "velmora_compute_image/<project>/<source>/<name>",
// fingerprint name|source, then the replacing inputs the create also sends:
// architecture (snapshot path), no_reboot and block_device_mapping
// (instance path); the description's key of the source's create
// (FromSnapshotKey, FromInstanceKey), as its update's is (UpdateKey).
common::IdempotencyInputs imageCreateIdempotency(const imageModel& m);
// The block device mapping's text in a capture's key: each mapping's
// device index, volume and delete_on_termination, in order.
std::string imageKeyBlockDeviceMapping(const imageModel& m);

// True when `text` parses as RFC 3339 and names the same instant as `time`,
// whatever the two offsets.
bool sameInstant(std::string_view text, const gen::Time& time);

// Writes the platform's image into `model`.
void syncImageState(imageModel& model, const gen::Image& image);

// The delete (the frame's Delete), waited out until the image reads 404 or
// "deleted" (common::DeleteImageWaited): the snapshots an instance capture
// took are kept when `deregister_keep_snapshots` is true or
// `deregister_delete_snapshots` is not.
base::Result<gen::DeleteImageResponse> deleteImage(const common::frameTools& t, const base::Context& ctx,
                                                   const imageModel& model);

// The create (the frame's AfterCreateStep, the whole create once the plan
// is read and the project filled): the image from its source under
// imageCreateIdempotency's key, waited for until it is "active", then a
// capture's OS fields by the update and the lifecycle steps. The state holds
// the image once it exists, whatever failed after (the resource is then
// tainted); the first failure's error is in `diags`.
void createImage(const common::frameTools& t, const base::Context& ctx, imageModel& m, tf::tfsdk::State& state,
                 tf::diag::Diagnostics& diags);

// The update (the frame's UpdateStep): the image's fields under the
// description's update key at the image's update time, then the lifecycle
// steps against `prior`; the state holds the latest image once the update
// was answered, whatever failed after.
void updateImage(const common::frameTools& t, const base::Context& ctx, imageModel& plan, const imageModel& prior,
                 tf::tfsdk::State& state, tf::diag::Diagnostics& diags);

// The import of an image (the frame's Import): "<project-id>/<img-id>",
// and the inputs the platform never answers at their defaults.
void importImage(const base::Context&, const tf::resource::ImportStateRequest& req,
                 tf::resource::ImportStateResponse& resp, std::string_view default_project);

}  // namespace images

#endif  // VELMORA_INTERNAL_RESOURCES_IMAGES_IMAGE_H_
