/*
 * Builds the group resource from its generated frame inside the shared resource frame; nothing
 * specific to groups is added here.
 */
#include "internal/resources/iam/group.h"

#include <memory>
#include <string>
#include <utility>

#include "api/gen/identity.api.gen.h"
#include "codegen/generated/resource_iam_group_api.h"
#include "internal/resources/common/client_api.h"
#include "internal/resources/common/create.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/resources/iam/iam.h"
#include "internal/velmoraclient/provider_data.h"

namespace iam {

namespace resource = tf::resource;

namespace {

using groupResource = common::resourceFrame<resource_iam_group::Frame>;

}  // namespace

// Each call makes a new resource, which the caller owns.
std::unique_ptr<resource::Resource> NewGroupResource() { return std::make_unique<groupResource>(); }

}  // namespace iam
