/*
 * Sends a secret's rotation schedule to the platform, for the create and the update alike. Both go
 * through sendPut, which builds the body from a model and stops on conversion errors. The create
 * then reduces the answer to an object or an error text, while the update hands the answer back
 * for its caller to check.
 */
#include "internal/resources/secrets/rotation_schedule.h"

#include "codegen/generated/resource_secrets_rotation_schedule_api.h"
#include "internal/velmoraclient/idempotency.h"
#include "internal/velmoraclient/replay_create.h"

namespace secrets {
namespace {

base::Result<gen::PutSecretRotationResponse> sendPut(const common::frameTools& t, const base::Context& ctx,
                                                     const SecretsRotationScheduleModel& m,
                                                     tf::diag::Diagnostics& diags) {
  const gen::SecretRotationPutRequest body = resource_secrets_rotation_schedule::PutBody(m, diags);
  // The details are already in diags; failing here keeps an incomplete body from being sent.
  if (diags.HasError()) return base::Fail("the put's body does not convert");
  return velmoraclient::SendReadable(
      [&] {
        // The body is built once outside this lambda, so a repeated call sends the same content.
        // Only a 200 without a parsed schedule counts as unreadable; a 404, say, does not match.
        return t.client.secrets->PutSecretRotationWithResponse(ctx, velmoraclient::StringOrEmpty(m.ProjectId),
                                                               velmoraclient::StringOrEmpty(m.SecretId), body);
      },
      [](const gen::PutSecretRotationResponse& got) { return got.StatusCode() == 200 && !got.JSON200; });
}

}  // namespace

common::CreatedObject<gen::SecretRotationSchedule> putSchedule(const common::frameTools& t, const base::Context& ctx,
                                                               SecretsRotationScheduleModel& m,
                                                               tf::diag::Diagnostics& diags) {
  auto answer = sendPut(t, ctx, m, diags);
  if (!answer) return {.error = answer.error().Text()};
  // Reached by an error status, and by a 200 whose body stayed unreadable.
  if (!answer->JSON200) return {.error = t.client.HTTPError(answer->StatusCode(), answer->Body).Text()};
  return {.object = *answer->JSON200};
}

base::Result<gen::PutSecretRotationResponse> putScheduleUpdate(const common::frameTools& t, const base::Context& ctx,
                                                               const SecretsRotationScheduleModel& plan,
                                                               const SecretsRotationScheduleModel& prior,
                                                               tf::diag::Diagnostics& diags) {
  // Works on a copy because the plan is const and only the address is replaced.
  SecretsRotationScheduleModel sent = plan;
  sent.ProjectId = prior.ProjectId;
  sent.SecretId = prior.SecretId;
  return sendPut(t, ctx, sent, diags);
}

}  // namespace secrets
