// The hooks of velmora_secrets_rotation_schedule, whose resource is generated
// (codegen/secrets_rotation_schedule.yaml): the one put that both creates and
// changes the schedule of a secret, addressed by its project and secret.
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

// The create: the plan put whole under the client's random key, asked for
// once more while its answer came but cannot be read (a put replaces the
// schedule whole, so a second one changes nothing more). Its error is the
// call's, or the client's HTTP error of an answer without the schedule.
common::CreatedObject<gen::SecretRotationSchedule> putSchedule(const common::frameTools& t, const base::Context& ctx,
                                                               SecretsRotationScheduleModel& m,
                                                               tf::diag::Diagnostics& diags);

// The update: the same put of the plan, on the prior state's project and
// secret.
base::Result<gen::PutSecretRotationResponse> putScheduleUpdate(const common::frameTools& t, const base::Context& ctx,
                                                               const SecretsRotationScheduleModel& plan,
                                                               const SecretsRotationScheduleModel& prior,
                                                               tf::diag::Diagnostics& diags);

}  // namespace secrets

#endif  // VELMORA_INTERNAL_RESOURCES_SECRETS_ROTATION_SCHEDULE_H_
