// velmora_iam_user_password: sets the password of an existing user on
// create and on every change of the configured password; destroying it
// leaves the platform's password as it is. The platform never returns a
// password, so the resource keeps the one it last applied (sensitive) and a
// SHA-256 fingerprint of it (also sensitive: an unsalted digest of a
// password gives it away to a dictionary). These are the hooks of its
// generated unit, on common::writtenFrame.
#ifndef VELMORA_INTERNAL_RESOURCES_IAM_USER_PASSWORD_H_
#define VELMORA_INTERNAL_RESOURCES_IAM_USER_PASSWORD_H_

#include <string>
#include <string_view>

#include "base/context.h"
#include "codegen/generated/resource_iam_user_password.h"
#include "framework/diag/diagnostics.h"
#include "framework/resource/resource.h"
#include "internal/resources/common/resource_frame.h"

namespace iam {

using userPasswordModel = resource_iam_user_password::IamUserPasswordModel;

// The lower-case hexadecimal SHA-256 of the password's bytes (64 characters).
std::string fingerprintPassword(std::string_view password);

// Sets the user's password (the client's random key applies), then `id` (the
// user's) and the fingerprint; false after the error "Rotate user password",
// whose text names the status and the platform's answer, never the password.
bool rotateUserPassword(const common::frameTools& t, const base::Context& ctx, userPasswordModel& model,
                        const std::string& summary, tf::diag::Diagnostics& diags);

// The read: the platform never returns a password, so there is no drift to
// see and the state stands as written.
inline void userPasswordRead(const base::Context&, const tf::resource::ReadRequest&, tf::resource::ReadResponse&) {}

// Destroy leaves the platform's password as it is: only the state goes.
inline bool userPasswordKept(const userPasswordModel&) { return true; }

}  // namespace iam

#endif  // VELMORA_INTERNAL_RESOURCES_IAM_USER_PASSWORD_H_
