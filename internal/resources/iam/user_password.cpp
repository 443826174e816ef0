#include "internal/resources/iam/user_password.h"

#include <utility>

#include "api/gen/identity.api.gen.h"
#include "api/gen/identity.gen.h"
#include "base/crypto.h"
#include "internal/resources/common/client_api.h"

namespace iam {

namespace types = tf::types;

std::string fingerprintPassword(std::string_view password) { return base::Sha256Hex(password); }

namespace {

// Sets the user's password (the client's random key applies). The error
// texts name the status and the platform's answer, never the password.
base::Status rotate(const common::clientAPI& client, const base::Context& ctx, const std::string& user_id,
                    const std::string& password) {
  gen::SetPasswordRequest body;
  body.Password = password;
  auto answer = client.identity->SetUserPasswordWithResponse(ctx, user_id, body);
  if (!answer) return std::unexpected(std::move(answer.error()));
  if (answer->StatusCode() >= 300) return std::unexpected(client.HTTPError(answer->StatusCode(), answer->Body));
  return {};
}

}  // namespace

bool rotateUserPassword(const common::frameTools& t, const base::Context& ctx, userPasswordModel& model,
                        const std::string&, tf::diag::Diagnostics& diags) {
  if (auto rotated = rotate(t.client, ctx, model.UserId.ValueString(), model.Password.ValueString()); !rotated) {
    diags.AddError("Rotate user password", rotated.error().Text());
    return false;
  }
  model.Id = model.UserId;
  model.PasswordFingerprint = types::StringValue::Known(fingerprintPassword(model.Password.ValueString()));
  return true;
}

}  // namespace iam
