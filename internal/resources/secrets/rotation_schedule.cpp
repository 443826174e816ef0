#include "internal/resources/secrets/rotation_schedule.h"

#include <string>

#include "api/gen/secrets.api.gen.h"
#include "codegen/generated/resource_secrets_rotation_schedule_api.h"
#include "internal/resources/common/client_api.h"
#include "internal/resources/common/create.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/velmoraclient/idempotency.h"
#include "internal/velmoraclient/replay_create.h"

namespace secrets {

using velmoraclient::StringOrEmpty;

namespace {

// The put of `model` whole, asked for again while its answer cannot be read.
base::Result<gen::PutSecretRotationResponse> sendPut(const common::frameTools& t, const base::Context& ctx,
                                                     const SecretsRotationScheduleModel& model) {
  // Texts, numbers and a flag convert without a diagnostic.
  tf::diag::Diagnostics none;
  const gen::SecretRotationPutRequest body = resource_secrets_rotation_schedule::PutBody(model, none);
  const std::string project = StringOrEmpty(model.ProjectId);
  const std::string secret = StringOrEmpty(model.SecretId);
  return velmoraclient::SendReadable(
      [&] { return t.client.secrets->PutSecretRotationWithResponse(ctx, project, secret, body); },
      [](const gen::PutSecretRotationResponse& got) { return got.StatusCode() == 200 && !got.JSON200; });
}

}  // namespace

common::CreatedObject<gen::SecretRotationSchedule> putRotationSchedule(const common::frameTools& t,
                                                                       const base::Context& ctx,
                                                                       SecretsRotationScheduleModel& model,
                                                                       tf::diag::Diagnostics&) {
  auto answer = sendPut(t, ctx, model);
  if (!answer) return {.error = answer.error().Text()};
  if (!answer->JSON200) return {.error = t.client.HTTPError(answer->StatusCode(), answer->Body).Text()};
  return {.object = *answer->JSON200};
}

base::Result<gen::PutSecretRotationResponse> updateRotationSchedule(const common::frameTools& t,
                                                                    const base::Context& ctx,
                                                                    const SecretsRotationScheduleModel& plan,
                                                                    const SecretsRotationScheduleModel& prior,
                                                                    tf::diag::Diagnostics&) {
  SecretsRotationScheduleModel sent = plan;
  sent.ProjectId = prior.ProjectId;
  sent.SecretId = prior.SecretId;
  return sendPut(t, ctx, sent);
}

}  // namespace secrets
