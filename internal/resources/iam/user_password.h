// velmora_iam_user_password: sets the password of an existing user on
// create and on every change of the configured password; destroying it
// leaves the platform's password as it is. The platform never returns a
// password, so the resource keeps the one it last applied (sensitive) and a
// SHA-256 fingerprint of it (also sensitive: an unsalted digest of a
// password gives it away to a dictionary). The constructor is in iam.h.
#ifndef VELMORA_INTERNAL_RESOURCES_IAM_USER_PASSWORD_H_
#define VELMORA_INTERNAL_RESOURCES_IAM_USER_PASSWORD_H_

#include <string>
#include <string_view>

#include "base/context.h"
#include "codegen/generated/resource_iam_user_password.h"
#include "framework/types/primitive.h"
#include "framework/types/reflect.h"

namespace iam {

using userPasswordModel = resource_iam_user_password::IamUserPasswordModel;

// The lower-case hexadecimal SHA-256 of the password's bytes (64 characters).
std::string fingerprintPassword(std::string_view password);

}  // namespace iam

#endif  // VELMORA_INTERNAL_RESOURCES_IAM_USER_PASSWORD_H_
