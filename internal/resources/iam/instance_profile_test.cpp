/*
 * Checks how the generated instance profile and OIDC provider units build idempotency keys and
 * partial updates, and how Sync treats scopes. Each test compares a plan with a prior model and
 * expects only the changed fields in the body. The plan is then changed step by step, so later
 * checks build on earlier assignments.
 */
#include <gtest/gtest.h>

#include "codegen/generated/resource_iam_instance_profile_api.h"
#include "codegen/generated/resource_iam_oidc_provider_api.h"

namespace iam {
namespace {

namespace types = tf::types;
using types::StringValue;
using instanceProfileModel = resource_iam_instance_profile::IamInstanceProfileModel;
using oidcProviderModel = resource_iam_oidc_provider::IamOidcProviderModel;

TEST(InstanceProfile, KeyAndUpdateBody) {
  instanceProfileModel prior;
  prior.ProjectId = StringValue::Known("p-1");
  prior.Name = StringValue::Known("web");
  prior.ServiceAccountId = StringValue::Known("sa-1");
  prior.DisplayName = StringValue::Known("Web");
  prior.Description = StringValue::Known("front");
  prior.TrustPolicy = StringValue::Known("permit (principal, action, resource);");
  prior.CredentialTtlSeconds = types::Int64Value::Known(3600);
  // The scope is made of project and name, and the fingerprint adds the service account; display
  // name, description, trust policy and lifetime take no part in either.
  common::IdempotencyInputs key = resource_iam_instance_profile::CreateKey(prior);
  EXPECT_EQ(key.scope, "velmora_iam_instance_profile/p-1/web");
  EXPECT_EQ(key.fingerprint, "p-1|web|sa-1");

  instanceProfileModel plan = prior;
  // Unknown is not a change: both fields stay out of the body, as do the ones equal to the prior.
  plan.Description = StringValue::Unknown();
  plan.CredentialTtlSeconds = types::Int64Value::Unknown();
  tf::diag::Diagnostics diags;
  gen::UpdateInstanceProfileRequest body = resource_iam_instance_profile::UpdateBody(plan, prior, diags);
  EXPECT_FALSE(body.Description || body.DisplayName || body.TrustPolicy || body.CredentialTtlSeconds);

  plan.TrustPolicy = StringValue::Known("forbid (principal, action, resource);");
  // Null over the prior "front" is a change, sent as "" to clear it.
  plan.Description = StringValue::Null();
  plan.CredentialTtlSeconds = types::Int64Value::Known(900);
  body = resource_iam_instance_profile::UpdateBody(plan, prior, diags);
  EXPECT_EQ(body.TrustPolicy, "forbid (principal, action, resource);");
  EXPECT_EQ(body.Description, "");
  EXPECT_EQ(body.CredentialTtlSeconds, 900);
  EXPECT_FALSE(body.DisplayName);
}

types::ListValue Scopes(std::initializer_list<const char*> v) {
  std::vector<types::AnyValue> e;
  for (const char* s : v) e.emplace_back(StringValue::Known(s));
  return types::ListValue::Must(types::StringType(), std::move(e));
}

TEST(OIDCProvider, ScopesAreSentWhenTheyChangeAndKeptInTheConfiguredOrder) {
  const base::Context ctx = base::Context::Background();
  oidcProviderModel prior;
  prior.Name = StringValue::Known("corp");
  prior.IssuerUrl = StringValue::Known("https://sso.example.com");
  prior.ClientSecretRef = StringValue::Known("kv/data/a#s");
  prior.Scopes = Scopes({"email", "openid"});
  prior.JitEnabled = types::BoolValue::Known(true);
  prior.State = StringValue::Known("active");
  EXPECT_EQ(resource_iam_oidc_provider::CreateKey(prior).scope, "velmora_iam_oidc_provider/corp");
  EXPECT_EQ(resource_iam_oidc_provider::CreateKey(prior).fingerprint, "corp|https://sso.example.com");

  tf::diag::Diagnostics diags;
  oidcProviderModel plan = prior;
  // The same two members in another order make no difference, so the scopes are not sent.
  plan.Scopes = Scopes({"openid", "email"});
  plan.State = StringValue::Unknown();
  gen::UpdateOIDCProviderRequest body = resource_iam_oidc_provider::UpdateBody(plan, prior, diags);
  EXPECT_FALSE(body.Scopes || body.State || body.JitEnabled || body.ClientSecretRef);
  // One replaced member sends the whole new list in the plan's order, not only "groups".
  plan.Scopes = Scopes({"openid", "groups"});
  plan.ClientSecretRef = StringValue::Known("kv/data/b#s");
  body = resource_iam_oidc_provider::UpdateBody(plan, prior, diags);
  ASSERT_TRUE(body.Scopes);
  EXPECT_EQ(*body.Scopes, (gen::List<std::string>{"openid", "groups"}));
  EXPECT_EQ(body.ClientSecretRef, "kv/data/b#s");

  gen::OIDCProvider answer;
  // The answer's order differs from the plan's but its members do not, so the plan's order is kept
  // and a mere reordering does not show as a change.
  answer.Scopes = gen::List<std::string>{"groups", "openid"};
  resource_iam_oidc_provider::Sync(plan, answer, diags);
  EXPECT_TRUE(plan.Scopes.Equal(Scopes({"openid", "groups"})));
  // Here "groups" is gone, so the members differ and the answer's list replaces the plan's.
  answer.Scopes = gen::List<std::string>{"openid"};
  resource_iam_oidc_provider::Sync(plan, answer, diags);
  EXPECT_TRUE(plan.Scopes.Equal(Scopes({"openid"})));
  EXPECT_FALSE(diags.HasError());
}

}  // namespace
}  // namespace iam
