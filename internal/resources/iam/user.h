// velmora_user: one platform user, created with an e-mail address, a display
// name and an optional initial password, with an optional desired lifecycle
// state; the hooks of its generated unit.
#ifndef VELMORA_INTERNAL_RESOURCES_IAM_USER_H_
#define VELMORA_INTERNAL_RESOURCES_IAM_USER_H_

#include <optional>

#include "api/gen/identity.api.gen.h"
#include "api/gen/identity.gen.h"
#include "base/context.h"
#include "codegen/generated/resource_user.h"
#include "framework/diag/diagnostics.h"
#include "framework/schema/schema.h"
#include "internal/resources/common/resource_frame.h"

namespace iam {

// The generated schema, `email` replacing the user only when it names
// another address.
tf::schema::Schema userSchema(const base::Context& ctx);

// Copies what the platform reports of a user into `model`: the generated
// copy (display_name, state and the three flags, absent: false), then
// `email`, which keeps the model's text while it names the same address (a
// display-name part reads back bare); `id` and `password` are left alone.
void syncUser(resource_user::UserModel& model, const gen::User& user, tf::diag::Diagnostics& diags);

// The state of a created user: `id`, the three flags and `state` from the
// answer, a password left unknown made null; the rest as planned.
void syncCreatedUser(resource_user::UserModel& model, const gen::User& created);

// The copy of the answer to the update that sets a desired state after the
// create (the frame's SyncDesired): `state` alone, the rest as created.
void syncDesiredUser(resource_user::UserModel& model, const gen::User& user, tf::diag::Diagnostics& diags);

// The frame's update: the generated body against the prior state, sent only
// when it holds something (std::nullopt: nothing sent, what the platform
// last reported stands). A changed password, which no update sends, is kept
// in the state with a warning.
std::optional<base::Result<gen::UpdateUserResponse>> updateUser(const common::frameTools& t,
                                                                const base::Context& ctx,
                                                                const resource_user::UserModel& plan,
                                                                const resource_user::UserModel& prior,
                                                                tf::diag::Diagnostics& diags);

}  // namespace iam

#endif  // VELMORA_INTERNAL_RESOURCES_IAM_USER_H_
