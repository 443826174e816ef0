#include "internal/resources/iam/service_account.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "codegen/generated/resource_iam_service_account_api.h"

namespace iam {
namespace {

namespace types = tf::types;
using types::StringValue;
using serviceAccountModel = resource_iam_service_account::IamServiceAccountModel;

serviceAccountModel Account(StringValue name, StringValue description, StringValue state) {
  serviceAccountModel m;
  m.ProjectId = StringValue::Known("p-1");
  m.Id = StringValue::Known("sa-1");
  m.DisplayName = std::move(name);
  m.Description = std::move(description);
  m.State = std::move(state);
  return m;
}

TEST(ServiceAccountUpdate, SendsTheDifferencesAndNeverAnUnknownDescription) {
  const serviceAccountModel prior =
      Account(StringValue::Known("ci"), StringValue::Known("pipelines"), StringValue::Known("active"));
  struct Case {
    std::string name;
    serviceAccountModel plan;
    std::optional<std::string> display_name, description, state;
  };
  const std::vector<Case> cases = {
      {"nothing", Account(StringValue::Known("ci"), StringValue::Unknown(), StringValue::Unknown()), {}, {}, {}},
      {"name", Account(StringValue::Known("ci-2"), StringValue::Unknown(), StringValue::Unknown()), "ci-2", {}, {}},
      {"description cleared", Account(StringValue::Known("ci"), StringValue::Known(""), StringValue::Unknown()), {}, "", {}},
      {"description null", Account(StringValue::Known("ci"), StringValue::Null(), StringValue::Unknown()), {}, "", {}},
      {"state", Account(StringValue::Known("ci"), StringValue::Known("pipelines"), StringValue::Known("disabled")),
       {}, {}, "disabled"},
  };
  for (const Case& c : cases) {
    tf::diag::Diagnostics diags;
    gen::UpdateServiceAccountRequest body = resource_iam_service_account::UpdateBody(c.plan, prior, diags);
    EXPECT_EQ(body.DisplayName, c.display_name) << c.name;
    EXPECT_EQ(body.Description, c.description) << c.name;
    EXPECT_EQ(body.State ? std::optional<std::string>(body.State->Value()) : std::nullopt, c.state) << c.name;
  }
  serviceAccountModel named = prior;
  named.DisplayName = StringValue::Known("ci");
  common::IdempotencyInputs key = resource_iam_service_account::CreateKey(named);
  EXPECT_EQ(key.scope, "velmora_iam_service_account/p-1/ci");
  EXPECT_EQ(key.fingerprint, "p-1|ci");
}

TEST(ServiceAccountKey, TheCreatedKeyKeepsWhatTheAnswerLeavesOut) {
  serviceAccountKeyModel m;
  m.Label = StringValue::Unknown();
  m.Ttl = StringValue::Unknown();
  m.Secret = StringValue::Unknown();
  gen::SigningKey key;
  key.Id = "sak-1";
  applyCreatedKey(m, key);
  EXPECT_EQ(m.Label.ValueString(), "");
  EXPECT_TRUE(Known(m.Ttl));
  EXPECT_EQ(m.Ttl.ValueString(), "");
  EXPECT_TRUE(m.Secret.IsNull());

  m.Label = StringValue::Known("ci");
  m.Ttl = StringValue::Known("24h");
  key.Secret = "vsk_1";
  applyCreatedKey(m, key);
  EXPECT_EQ(m.Label.ValueString(), "ci");
  EXPECT_EQ(m.Ttl.ValueString(), "24h");
  EXPECT_EQ(m.Secret.ValueString(), "vsk_1");
}

}  // namespace
}  // namespace iam
