/*
 * Pins how a user model turns into create and update requests and how the platform's answer flows
 * back into it. Planned builds a model with a known e-mail and display name; the create and update
 * tests adjust it and hand it to the generated CreateKey, CreateBody and UpdateBody, while the
 * sync test runs syncUser on a model holding only an e-mail. No client is involved: bodies and
 * models are compared as values.
 */
#include "internal/resources/iam/user.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "codegen/generated/resource_user_api.h"

namespace iam {
namespace {

namespace types = tf::types;
using resource_user::UserModel;

// The six fields left unknown are those a plan cannot tell yet; a test overwrites the ones it is
// about.
UserModel Planned(std::string email, std::string display_name) {
  UserModel m;
  m.Email = types::StringValue::Known(std::move(email));
  m.DisplayName = types::StringValue::Known(std::move(display_name));
  m.Id = types::StringValue::Unknown();
  m.Password = types::StringValue::Unknown();
  m.State = types::StringValue::Unknown();
  m.MfaEnabled = types::BoolValue::Unknown();
  m.MfaEnrollmentRequired = types::BoolValue::Unknown();
  m.PasswordChangeRequired = types::BoolValue::Unknown();
  return m;
}

// The update the frame sends: none while its body holds nothing.
std::optional<gen::UpdateUserRequest> SentUpdate(const UserModel& plan, const UserModel& prior) {
  tf::diag::Diagnostics diags;
  gen::UpdateUserRequest body = resource_user::UpdateBody(plan, prior, diags);
  // Mirrors the check in updateUser, which needs a client to run; a change to that check has to be
  // made here too.
  if (body == gen::UpdateUserRequest{}) return std::nullopt;
  return body;
}

TEST(UserCreate, KeyNamesTheEmailAndNeverThePassword) {
  UserModel m = Planned("ada@example.com", "Ada");
  common::IdempotencyInputs key = resource_user::CreateKey(m);
  EXPECT_EQ(key.scope, "velmora_user/ada@example.com");
  EXPECT_EQ(key.fingerprint, "ada@example.com|Ada");
  m.Password = types::StringValue::Known("correct horse");
  m.State = types::StringValue::Known("suspended");
  EXPECT_EQ(resource_user::CreateKey(m).fingerprint, "ada@example.com|Ada");
}

TEST(UserCreate, SendsThePasswordOnlyWhenKnown) {
  UserModel m = Planned("ada@example.com", "Ada");
  tf::diag::Diagnostics diags;
  // Unknown and null both have to leave the field out of the body.
  EXPECT_FALSE(resource_user::CreateBody(m, diags).Password.has_value());
  m.Password = types::StringValue::Null();
  EXPECT_FALSE(resource_user::CreateBody(m, diags).Password.has_value());
  m.Password = types::StringValue::Known("correct horse");
  gen::CreateUserRequest body = resource_user::CreateBody(m, diags);
  EXPECT_EQ(body.Password, "correct horse");
  EXPECT_EQ(body.Email.value, "ada@example.com");
  EXPECT_EQ(body.DisplayName, "Ada");
}

TEST(UserUpdate, SendsOnlyWhatChanged) {
  struct Case {
    std::string name;
    std::string display_name;
    types::StringValue state;
    std::optional<std::string> want_display_name;
    std::optional<std::string> want_state;
    bool want_call;
  };
  // The prior is "Ada" and "active": an unknown state or the same known one adds nothing, so the
  // first two rows send no request, while "Ada L." with "suspended" sends both fields.
  const std::vector<Case> cases = {
      {"nothing", "Ada", types::StringValue::Unknown(), std::nullopt, std::nullopt, false},
      {"same state", "Ada", types::StringValue::Known("active"), std::nullopt, std::nullopt, false},
      {"display name", "Ada L.", types::StringValue::Unknown(), "Ada L.", std::nullopt, true},
      {"state", "Ada", types::StringValue::Known("suspended"), std::nullopt, "suspended", true},
      {"both", "Ada L.", types::StringValue::Known("suspended"), "Ada L.", "suspended", true},
  };
  UserModel prior = Planned("ada@example.com", "Ada");
  prior.State = types::StringValue::Known("active");
  for (const Case& c : cases) {
    UserModel plan = Planned("ada@example.com", c.display_name);
    plan.State = c.state;
    std::optional<gen::UpdateUserRequest> body = SentUpdate(plan, prior);
    ASSERT_EQ(body.has_value(), c.want_call) << c.name;
    if (!body) continue;
    EXPECT_EQ(body->DisplayName, c.want_display_name) << c.name;
    EXPECT_EQ(body->State ? std::optional<std::string>(body->State->Value()) : std::nullopt, c.want_state) << c.name;
    // Plan and prior hold the same e-mail in each row, so it must stay out of the body.
    EXPECT_FALSE(body->Email.has_value()) << c.name;
  }
}

TEST(UserSync, KeepsTheConfiguredEmailWhileItNamesTheSameAddress) {
  struct Case {
    types::StringValue stored;
    std::string platform;
    std::string want;
  };
  const std::vector<Case> cases = {
      {types::StringValue::Known("Ada Lovelace <ada@example.com>"), "ada@example.com",
       "Ada Lovelace <ada@example.com>"},
      {types::StringValue::Known("ada@example.com"), "ada@example.com", "ada@example.com"},
      {types::StringValue::Known("Ada <ada@example.com>"), "grace@example.com", "grace@example.com"},
      {types::StringValue::Null(), "ada@example.com", "ada@example.com"},
  };
  for (const Case& c : cases) {
    UserModel m;
    m.Email = c.stored;
    gen::User user;
    user.Email = gen::Email(c.platform);
    user.DisplayName = "Ada";
    user.State = gen::UserState("active");
    // The one flag set here; the other two reach syncUser absent.
    user.MfaEnabled = true;
    tf::diag::Diagnostics diags;
    syncUser(m, user, diags);
    EXPECT_EQ(m.Email.ValueString(), c.want) << c.platform;
    EXPECT_EQ(m.State.ValueString(), "active");
    EXPECT_TRUE(m.MfaEnabled.ValueBool());
    // Absent flags read as false.
    EXPECT_FALSE(m.MfaEnrollmentRequired.ValueBool());
    // Checked apart from the value: an absent flag must not end up null in the state.
    EXPECT_FALSE(m.MfaEnrollmentRequired.IsNull());
    EXPECT_FALSE(m.PasswordChangeRequired.ValueBool());
  }
}

}  // namespace
}  // namespace iam
