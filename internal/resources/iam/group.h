// velmora_iam_group: a named bundle of users that policies attach to and
// roles bind to. Its members, role bindings and attachments are resources
// of their own. The constructor is in iam.h.
#ifndef VELMORA_INTERNAL_RESOURCES_IAM_GROUP_H_
#define VELMORA_INTERNAL_RESOURCES_IAM_GROUP_H_


#include "api/gen/identity.gen.h"
#include "codegen/generated/resource_iam_group.h"
#include "framework/schema/schema.h"
#include "framework/types/primitive.h"
#include "framework/types/reflect.h"
#include "internal/resources/common/idempotency_inputs.h"

namespace iam {

using groupModel = resource_iam_group::IamGroupModel;

tf::schema::Schema groupSchema();

// The create request: name, and description only when known ("" is sent).
gen::IamGroupCreateRequest buildGroupCreateBody(const groupModel& plan);
// The update request: always description, the planned one when known, else
// "" (which clears it).
gen::IamGroupUpdateRequest buildGroupUpdateBody(const groupModel& plan);

// Scope "velmora_iam_group/<name>"; fingerprint the name.
common::IdempotencyInputs groupIdempotency(const groupModel& plan);

// Copies a platform group into `model`. An absent or empty description is
// null, unless the model holds "" (configured or stored), which stays.
void applyAPI(groupModel& model, const gen::IamGroup& group);

}  // namespace iam

#endif  // VELMORA_INTERNAL_RESOURCES_IAM_GROUP_H_
