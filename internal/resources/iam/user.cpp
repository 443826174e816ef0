#include "internal/resources/iam/user.h"

#include <string>

#include "api/gen/types.h"
#include "codegen/generated/resource_user_api.h"
#include "framework/planmodifier/standard.h"
#include "internal/resources/common/model_values.h"

namespace iam {

namespace types = tf::types;
using resource_user::UserModel;

namespace {

// True when both texts parse as e-mail addresses naming the same address.
bool sameAddress(const std::string& a, const std::string& b) {
  auto pa = gen::ParseEmailAddress(a);
  auto pb = gen::ParseEmailAddress(b);
  return pa && pb && *pa == *pb;
}

// True when a planned e-mail address names another address than the stored
// one (anything unknown or unparsable counts as another).
bool emailReplaces(const tf::tftypes::Value& stored, const tf::tftypes::Value& planned) {
  if (stored.IsNull() || !stored.IsKnown() || planned.IsNull() || !planned.IsKnown()) return true;
  return !sameAddress(stored.AsString(), planned.AsString());
}

}  // namespace

tf::schema::Schema userSchema(const base::Context& ctx) {
  auto schema = resource_user::UserResourceSchema(ctx);
  // The platform keeps the bare address: another way of writing the same
  // address ("Ada <ada@example.com>") is the same user.
  schema.attributes.at("email").options.plan_modifiers = {tf::planmodifier::RequiresReplaceIf(
      [](const base::Context&, const tf::planmodifier::Request& r, bool& replace, tf::diag::Diagnostics&) {
        replace = emailReplaces(r.state_value, r.plan_value);
      },
      "A different address replaces the user.", "A different address replaces the user.")};
  return schema;
}

void syncUser(UserModel& model, const gen::User& user, tf::diag::Diagnostics& diags) {
  resource_user::Sync(model, user, diags);
  if (!Known(model.Email) || !sameAddress(model.Email.ValueString(), user.Email.value)) {
    model.Email = types::StringValue::Known(user.Email.value);
  }
}

void syncCreatedUser(UserModel& model, const gen::User& created) {
  model.Id = types::StringValue::Known(created.Id);
  model.MfaEnabled = types::BoolValue::Known(created.MfaEnabled.value_or(false));
  model.MfaEnrollmentRequired = types::BoolValue::Known(created.MfaEnrollmentRequired.value_or(false));
  model.PasswordChangeRequired = types::BoolValue::Known(created.PasswordChangeRequired.value_or(false));
  if (!Known(model.Password)) model.Password = types::StringValue::Null();
  model.State = types::StringValue::Known(created.State.Value());
}

void syncDesiredUser(UserModel& model, const gen::User& user, tf::diag::Diagnostics& diags) {
  model.State = common::fields::Read<common::fields::ReadRule::kAsAnswered>(model.State, user.State, diags);
}

std::optional<base::Result<gen::UpdateUserResponse>> updateUser(const common::frameTools& t,
                                                                const base::Context& ctx,
                                                                const resource_user::UserModel& plan,
                                                                const resource_user::UserModel& prior,
                                                                tf::diag::Diagnostics& diags) {
  // Not tied to the attribute, so that the CLI shows no source line (which
  // may hold a secret) beside it.
  if (Known(plan.Password) && !plan.Password.Equal(prior.Password)) {
    diags.AddWarning("Password not sent",
                     "velmora_user sends `password` only when it creates the user; the new value is kept in the state "
                     "but not sent. Use velmora_iam_user_password to change a user's password.");
  }
  const gen::UpdateUserRequest body = resource_user::UpdateBody(plan, prior, diags);
  if (diags.HasError()) return base::Result<gen::UpdateUserResponse>(base::Fail("the update's body does not convert"));
  if (body == gen::UpdateUserRequest{}) return std::nullopt;
  return t.client.identity->UpdateUserWithResponse(ctx, prior.Id.ValueString(), body);
}

}  // namespace iam
