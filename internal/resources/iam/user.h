// velmora_user: one platform user, created with an e-mail address, a display
// name and an optional initial password, with an optional desired lifecycle
// state. The constructor is in iam.h; these are the steps tests look at one
// by one.
#ifndef VELMORA_INTERNAL_RESOURCES_IAM_USER_H_
#define VELMORA_INTERNAL_RESOURCES_IAM_USER_H_

#include <optional>

#include "api/gen/identity.gen.h"
#include "codegen/generated/resource_user.h"
#include "framework/diag/diagnostics.h"

namespace iam {

// The create request of a planned user: the generated one (displayName as
// planned, password only when known) and the email as planned.
gen::CreateUserRequest buildUserCreateBody(const resource_user::UserModel& plan, tf::diag::Diagnostics& diags);

// The update of a planned user over its prior state: displayName when it
// changed, state when it is known, not empty and changed; nullopt when there
// is nothing to send.
std::optional<gen::UpdateUserRequest> buildUserUpdateBody(const resource_user::UserModel& plan,
                                                          const resource_user::UserModel& prior);

// Copies what the platform reports of a user into `model`: the generated
// copy (display_name, state and the three flags, absent: false), then
// `email`, which keeps the model's text while it names the same address (a
// display-name part reads back bare); `id` and `password` are left alone.
void syncUser(resource_user::UserModel& model, const gen::User& user, tf::diag::Diagnostics& diags);

}  // namespace iam

#endif  // VELMORA_INTERNAL_RESOURCES_IAM_USER_H_
