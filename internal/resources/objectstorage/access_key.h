// The hooks of velmora_s3_access_key, whose resource is the generated unit
// (codegen/s3_access_key.yaml, resource_s3_access_key::NewResource): an
// object storage access key of a project, its identifier and its secret
// (which only the create's answer carries). A key cannot change: every
// input replaces it. No call reads a key alone: a read finds it in its
// project's listing.
#ifndef VELMORA_INTERNAL_RESOURCES_OBJECTSTORAGE_ACCESS_KEY_H_
#define VELMORA_INTERNAL_RESOURCES_OBJECTSTORAGE_ACCESS_KEY_H_

#include <string>
#include <string_view>

#include "api/gen/objectstorage.gen.h"
#include "base/context.h"
#include "codegen/generated/resource_s3_access_key.h"
#include "framework/diag/diagnostics.h"
#include "framework/resource/resource.h"
#include "internal/resources/common/create.h"
#include "internal/resources/common/resource_frame.h"

namespace objectstorage {

using s3AccessKeyModel = resource_s3_access_key::S3AccessKeyModel;

// The text of a create answer without the key: the status and, for an
// error answer that holds a problem, its title, detail and field errors
// (common::ProblemText). Any other body may hold the secret access key and
// is never shown.
std::string accessKeyCreateFailure(const gen::CreateS3AccessKeyResponse& answer);

// The create's settle step (the description's create): the listing of the
// key's project, and the key the answer `made` names gone (nullopt) when a
// complete listing lacks it: the answer was the replay of an earlier create,
// whose key is deleted, and the create goes once more under a fresh key.
// The platform replays the whole answer, secret included, so a create
// repeated after a lost answer gets the secret it made, which no read gives
// again: the answer is what is kept. A listing that fails is the error.
common::Settled<gen::S3AccessKeyCreated> accessKeySettled(const common::frameTools& t, const base::Context& ctx,
                                                           const s3AccessKeyModel& m,
                                                           const gen::S3AccessKeyCreated& made);

// What a listing says of the key `model` names.
enum class listed {
  kFound,    // listed; `model`'s display name updated when the listing has one
  kMissing,  // a complete listing without it: the key is gone
  kUnsure,   // not in a truncated listing: it may be on a later page
};
listed findAccessKey(s3AccessKeyModel& model, const gen::S3AccessKeyList& list);

// The read's judge of the listing (the frame's Found): findAccessKey; a key
// missing from a complete listing is gone, and one a truncated listing does
// not show stays as it was, with the warning "Access key not in a complete
// listing".
bool accessKeyListed(s3AccessKeyModel& model, const gen::S3AccessKeyList& list, tf::diag::Diagnostics& diags);

// The import (the frame's Import): "<project_id>/<access_key_id>", or the
// key alone in the provider's project (common::ImportProjectOrDefault).
void importAccessKey(const base::Context&, const tf::resource::ImportStateRequest& req,
                     tf::resource::ImportStateResponse& resp, std::string_view default_project);

}  // namespace objectstorage

#endif  // VELMORA_INTERNAL_RESOURCES_OBJECTSTORAGE_ACCESS_KEY_H_
