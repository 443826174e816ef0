#include "internal/resources/iam/user.h"

#include <memory>
#include <string>
#include <utility>

#include "api/gen/identity.api.gen.h"
#include "api/gen/types.h"
#include "codegen/generated/resource_user_api.h"
#include "framework/planmodifier/standard.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/common/client_api.h"
#include "internal/resources/common/create.h"
#include "internal/resources/common/model_values.h"
#include "internal/resources/common/read_delete.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/resources/iam/iam.h"
#include "internal/velmoraclient/idempotency.h"
#include "internal/velmoraclient/provider_data.h"

namespace iam {

namespace resource = tf::resource;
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

void copyFlags(UserModel& model, const gen::User& user) {
  model.MfaEnabled = types::BoolValue::Known(user.MfaEnabled.value_or(false));
  model.MfaEnrollmentRequired = types::BoolValue::Known(user.MfaEnrollmentRequired.value_or(false));
  model.PasswordChangeRequired = types::BoolValue::Known(user.PasswordChangeRequired.value_or(false));
}

}  // namespace

gen::CreateUserRequest buildUserCreateBody(const UserModel& plan, tf::diag::Diagnostics& diags) {
  gen::CreateUserRequest body = resource_user::CreateBody(plan, diags);
  body.Email = plan.Email.ValueString();
  return body;
}

std::optional<gen::UpdateUserRequest> buildUserUpdateBody(const UserModel& plan, const UserModel& prior) {
  gen::UpdateUserRequest body;
  bool any = false;
  if (Known(plan.DisplayName) && plan.DisplayName.ValueString() != prior.DisplayName.ValueString()) {
    body.DisplayName = plan.DisplayName.ValueString();
    any = true;
  }
  if (Known(plan.State) && !plan.State.ValueString().empty() &&
      (!Known(prior.State) || plan.State.ValueString() != prior.State.ValueString())) {
    body.State = gen::UpdateUserRequestState(plan.State.ValueString());
    any = true;
  }
  if (!any) return std::nullopt;
  return body;
}

void syncUser(UserModel& model, const gen::User& user, tf::diag::Diagnostics& diags) {
  resource_user::Sync(model, user, diags);
  if (!Known(model.Email) || !sameAddress(model.Email.ValueString(), user.Email.value)) {
    model.Email = types::StringValue::Known(user.Email.value);
  }
}

namespace {

struct userShape : resource_user::Frame {
  static tf::schema::Schema Schema(const base::Context& ctx) {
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
  static constexpr auto Sync = syncUser;
};

class userResource final : public common::resourceFrame<userShape> {
 public:
  using resourceFrame::resourceFrame;

  void Create(const base::Context& ctx, const resource::CreateRequest& req, resource::CreateResponse& resp) override {
    UserModel plan;
    resp.diagnostics.Append(req.plan.Get(plan));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    const gen::CreateUserRequest body = buildUserCreateBody(plan, resp.diagnostics);
    const auto got = common::CreateUnderKey(
        *client, logger_, {.what = "velmora_user create", .key = resource_user::CreateKey(plan), .noun = "user"},
        [&](const gen::RequestEditorFn& editor) {
          return client->identity->CreateUserWithResponse(ctx, body, {editor});
        },
        &gen::CreateUserResponse::JSON201, common::ReadBackBy(*client, &gen::User::Id, [&](const std::string& id) {
          return client->identity->GetUserWithResponse(ctx, id);
        }));
    UserModel model = plan;
    if (!common::WriteCreated(ctx, resp, "Create user", model, got, [](UserModel& m, const gen::User& created) {
          m.Id = types::StringValue::Known(created.Id);
          copyFlags(m, created);
          if (!Known(m.Password)) m.Password = types::StringValue::Null();
          m.State = types::StringValue::Known(created.State.Value());
        })) {
      return;
    }
    const std::string desired = velmoraclient::StringOrEmpty(plan.State);
    if (!desired.empty() && desired != got.object->State.Value()) {
      gen::UpdateUserRequest change;
      change.State = gen::UpdateUserRequestState(desired);
      auto answer = client->identity->UpdateUserWithResponse(ctx, got.object->Id, change);
      // The user exists: when the update fails, it stays tracked, and the error taints it.
      if (const auto* updated = common::Record(*client, answer, "Set user state", resp.diagnostics)) {
        model.State = types::StringValue::Known(updated->State.Value());
      } else {
        common::NullUnknowns(model);
      }
      resp.diagnostics.Append(resp.state.Set(model));
    }
  }

  void Update(const base::Context& ctx, const resource::UpdateRequest& req, resource::UpdateResponse& resp) override {
    UserModel plan, prior;
    resp.diagnostics.Append(req.plan.Get(plan));
    if (resp.diagnostics.HasError()) return;
    resp.diagnostics.Append(req.state.Get(prior));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    if (Known(plan.Password) && (!Known(prior.Password) || plan.Password.ValueString() != prior.Password.ValueString())) {
      // Not tied to the attribute, so that the CLI shows no source line
      // holding the password beside it.
      resp.diagnostics.AddWarning(
          "Password not sent",
          "velmora_user sends `password` only when it creates the user; the new value is kept in the state but "
          "not sent. Use velmora_iam_user_password to change a user's password.");
    }
    std::optional<gen::UpdateUserRequest> body = buildUserUpdateBody(plan, prior);
    if (!body) {
      // Nothing to send: what the platform last reported stands.
      if (plan.MfaEnabled.IsUnknown()) plan.MfaEnabled = prior.MfaEnabled;
      if (plan.MfaEnrollmentRequired.IsUnknown()) plan.MfaEnrollmentRequired = prior.MfaEnrollmentRequired;
      if (plan.PasswordChangeRequired.IsUnknown()) plan.PasswordChangeRequired = prior.PasswordChangeRequired;
      if (plan.State.IsUnknown()) plan.State = prior.State;
      common::NullUnknowns(plan);
      resp.diagnostics.Append(resp.state.Set(plan));
      return;
    }
    auto answer = client->identity->UpdateUserWithResponse(ctx, plan.Id.ValueString(), *body);
    const auto* updated = common::Record(*client, answer, "Update user", resp.diagnostics);
    if (!updated) return;
    resource_user::Sync(plan, *updated, resp.diagnostics);
    resp.diagnostics.Append(resp.state.Set(plan));
  }
};

}  // namespace

std::unique_ptr<resource::Resource> NewUserResource() { return std::make_unique<userResource>(); }

}  // namespace iam
