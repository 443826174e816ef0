// velmora_secrets_rotation_schedule: the one rotation schedule of a secret,
// addressed by its project and secret; one put both creates and changes it.
// The constructor is in secrets.h.
#ifndef VELMORA_INTERNAL_RESOURCES_SECRETS_ROTATION_SCHEDULE_H_
#define VELMORA_INTERNAL_RESOURCES_SECRETS_ROTATION_SCHEDULE_H_

#include "api/gen/secrets.gen.h"
#include "base/context.h"
#include "codegen/generated/resource_secrets_rotation_schedule.h"
#include "framework/schema/schema.h"

namespace secrets {

using resource_secrets_rotation_schedule::SecretsRotationScheduleModel;

// After a put: the schedule's answer copied in (the generated copy, which
// leaves `project_id` as it is), but the required inputs (secret, type,
// target, cron) keep the values `planned` holds, so that the state is the
// plan the CLI checks it against; a platform that rewrote one shows it at
// the next read.
void syncRotationAfterPut(SecretsRotationScheduleModel& model, const SecretsRotationScheduleModel& planned,
                          const gen::SecretRotationSchedule& schedule);

}  // namespace secrets

#endif  // VELMORA_INTERNAL_RESOURCES_SECRETS_ROTATION_SCHEDULE_H_
