/*
 * Sends a configured password to the platform for an existing user and, once the answer counts as
 * a success, records in the model which user and which password were applied.
 */
#include "internal/resources/iam/user_password.h"

#include "api/gen/identity.api.gen.h"
#include "api/gen/identity.gen.h"
#include "base/crypto.h"
#include "internal/resources/common/answers.h"

namespace iam {

std::string fingerprintPassword(std::string_view password) { return base::Sha256Hex(password); }

bool rotateUserPassword(const common::frameTools& t, const base::Context& ctx, userPasswordModel& model,
                        const std::string&, tf::diag::Diagnostics& diags) {
  gen::SetPasswordRequest body;
  body.Password = model.Password.ValueString();
  const auto answer = t.client.identity->SetUserPasswordWithResponse(ctx, model.UserId.ValueString(), body);
  // Judged as a delete's answer is, by the statuses of a success.
  if (!common::CheckDeleted(t.client, answer, "Rotate user password", diags, common::Succeeded)) return false;
  // Reached only after a success, so a failed call leaves the model's id and fingerprint
  // untouched.
  model.Id = model.UserId;
  model.PasswordFingerprint = tf::types::StringValue::Known(fingerprintPassword(model.Password.ValueString()));
  return true;
}

}  // namespace iam
