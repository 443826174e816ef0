// The delete of an image of the images service, which velmora_compute_image
// (images) and velmora_compute_image_from_snapshot (storage) share: the
// platform takes the DELETE with the image (its typed 202) and removes it
// in its own time.
#ifndef VELMORA_INTERNAL_RESOURCES_COMMON_IMAGE_DELETE_H_
#define VELMORA_INTERNAL_RESOURCES_COMMON_IMAGE_DELETE_H_

#include <string>
#include <string_view>

#include "api/gen/images.api.gen.h"
#include "api/gen/images.gen.h"
#include "base/context.h"
#include "base/error.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/velmoraclient/poll.h"

namespace common {

// Sends the DELETE (`params` its parameters, nullptr for none) and, once
// the platform accepted it, reads the image as `options` say until it reads
// 404 or, with `gone` given, is in that state. An image in "error" ends the
// wait with the error `image <id> entered state "error" during delete<stuck>:
// <reason>`, its stateReason or "no reason reported"; that and the wait's
// other errors are the delete's. Its frame's `Gone` is GoneOrAccepted.
base::Result<gen::DeleteImageResponse> DeleteImageWaited(const frameTools& t, const base::Context& ctx,
                                                         const std::string& project, const std::string& id,
                                                         const gen::DeleteImageParams* params,
                                                         const velmoraclient::PollOptions& options,
                                                         std::string_view stuck, std::string_view gone);

}  // namespace common

#endif  // VELMORA_INTERNAL_RESOURCES_COMMON_IMAGE_DELETE_H_
