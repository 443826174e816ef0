// velmora_secrets_rotation_schedule: the one rotation schedule of a secret,
// addressed by its project and secret; one put both creates and changes it.
// The resource is the generated unit
// (resource_secrets_rotation_schedule::NewResource); these are its hooks.
#ifndef VELMORA_INTERNAL_RESOURCES_SECRETS_ROTATION_SCHEDULE_H_
#define VELMORA_INTERNAL_RESOURCES_SECRETS_ROTATION_SCHEDULE_H_

#include "api/gen/secrets.api.gen.h"
#include "api/gen/secrets.gen.h"
#include "base/context.h"
#include "base/error.h"
#include "codegen/generated/resource_secrets_rotation_schedule.h"
#include "framework/diag/diagnostics.h"
#include "internal/resources/common/create.h"
#include "internal/resources/common/resource_frame.h"

namespace secrets {

using resource_secrets_rotation_schedule::SecretsRotationScheduleModel;

// The one write of create and update: the plan (its project and secret set)
// is sent whole. The client gives the POST a random key. A put replaces the
// schedule whole, so an answer that came but cannot be read is asked for
// again with the same body: that changes nothing more. At create, an answer
// without the schedule is the create's error; at update, the put goes to the
// prior state's project and secret.
common::CreatedObject<gen::SecretRotationSchedule> putRotationSchedule(const common::frameTools& t,
                                                                       const base::Context& ctx,
                                                                       SecretsRotationScheduleModel& model,
                                                                       tf::diag::Diagnostics& diags);
base::Result<gen::PutSecretRotationResponse> updateRotationSchedule(const common::frameTools& t,
                                                                    const base::Context& ctx,
                                                                    const SecretsRotationScheduleModel& plan,
                                                                    const SecretsRotationScheduleModel& prior,
                                                                    tf::diag::Diagnostics& diags);

}  // namespace secrets

#endif  // VELMORA_INTERNAL_RESOURCES_SECRETS_ROTATION_SCHEDULE_H_
