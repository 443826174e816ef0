// velmora_iam_instance_profile and velmora_iam_oidc_provider. A profile
// binds a service account of its project to a Cedar trust policy and a
// credential lifetime; an OIDC provider is a global sign-in federation whose
// client secret stays in the platform's secret store (the resource holds
// only the reference). The constructors are in iam.h.
#ifndef VELMORA_INTERNAL_RESOURCES_IAM_INSTANCE_PROFILE_H_
#define VELMORA_INTERNAL_RESOURCES_IAM_INSTANCE_PROFILE_H_

#include <string>
#include <tuple>
#include <vector>

#include "api/gen/identity.gen.h"
#include "base/context.h"
#include "framework/diag/diagnostics.h"
#include "framework/log/logger.h"
#include "framework/types/collection.h"
#include "framework/types/primitive.h"
#include "framework/types/reflect.h"
#include "internal/resources/common/client_api.h"
#include "internal/resources/common/create.h"
#include "internal/resources/common/idempotency_inputs.h"

namespace iam {

struct instanceProfileModel {
  tf::types::StringValue ID;
  tf::types::StringValue ProjectID;
  tf::types::StringValue Name;
  tf::types::StringValue DisplayName;
  tf::types::StringValue Description;
  tf::types::StringValue ServiceAccountID;
  tf::types::StringValue TrustPolicy;
  tf::types::Int64Value CredentialTTLSeconds;
  tf::types::StringValue State;

  static constexpr auto kFields = std::tuple{
      tf::types::Field{"id", &instanceProfileModel::ID},
      tf::types::Field{"project_id", &instanceProfileModel::ProjectID},
      tf::types::Field{"name", &instanceProfileModel::Name},
      tf::types::Field{"display_name", &instanceProfileModel::DisplayName},
      tf::types::Field{"description", &instanceProfileModel::Description},
      tf::types::Field{"service_account_id", &instanceProfileModel::ServiceAccountID},
      tf::types::Field{"trust_policy", &instanceProfileModel::TrustPolicy},
      tf::types::Field{"credential_ttl_seconds", &instanceProfileModel::CredentialTTLSeconds},
      tf::types::Field{"state", &instanceProfileModel::State}};
};

// Scope "velmora_iam_instance_profile/<project>/<name>"; fingerprint
// project|name|service_account_id (the account is sent and replaces the
// profile). `plan` has its project filled.
common::IdempotencyInputs instanceProfileIdempotency(const instanceProfileModel& plan);

// The differences to send: displayName, description (never an unknown one,
// which the configuration leaves to the platform), trustPolicy, and
// credentialTtlSeconds when known and changed.
gen::UpdateInstanceProfileRequest buildInstanceProfileUpdate(const instanceProfileModel& plan,
                                                             const instanceProfileModel& prior);

void applyAPI(instanceProfileModel& model, const gen::InstanceProfile& profile);

struct oidcProviderModel {
  tf::types::StringValue ID;
  tf::types::StringValue Name;
  tf::types::StringValue DisplayName;
  tf::types::StringValue IssuerURL;
  tf::types::StringValue ClientID;
  tf::types::StringValue ClientSecretRef;
  tf::types::ListValue Scopes = tf::types::ListValue::Null(tf::types::StringType());
  tf::types::BoolValue JITEnabled;
  tf::types::StringValue State;

  static constexpr auto kFields = std::tuple{
      tf::types::Field{"id", &oidcProviderModel::ID},
      tf::types::Field{"name", &oidcProviderModel::Name},
      tf::types::Field{"display_name", &oidcProviderModel::DisplayName},
      tf::types::Field{"issuer_url", &oidcProviderModel::IssuerURL},
      tf::types::Field{"client_id", &oidcProviderModel::ClientID},
      tf::types::Field{"client_secret_ref", &oidcProviderModel::ClientSecretRef},
      tf::types::Field{"scopes", &oidcProviderModel::Scopes},
      tf::types::Field{"jit_enabled", &oidcProviderModel::JITEnabled},
      tf::types::Field{"state", &oidcProviderModel::State}};
};

// Scope "velmora_iam_oidc_provider/<name>"; fingerprint name|issuer_url.
common::IdempotencyInputs oidcProviderIdempotency(const oidcProviderModel& plan);

// The differences to send: the four texts when changed, jitEnabled and state
// when known and changed, scopes when known and not the same members.
gen::UpdateOIDCProviderRequest buildOIDCProviderUpdate(const base::Context& ctx, const oidcProviderModel& plan,
                                                       const oidcProviderModel& prior, tf::diag::Diagnostics& diags);

// Copies the platform's provider into `model`; the model's scopes stay when
// the platform answers the same ones in another order.
void applyAPI(const base::Context& ctx, oidcProviderModel& model, const gen::OIDCProvider& provider,
              tf::diag::Diagnostics& diags);

// The known string elements of a known list.
std::vector<std::string> knownStrings(const tf::types::ListValue& list);

// The creates under their deterministic keys and the read-back of the
// object each answer names; each is sent once more with a fresh key when
// that object is gone (the answer was the replay of an earlier create's).
// `plan` has its project filled; `logger` may be null.
common::CreatedObject<gen::InstanceProfile> createInstanceProfile(const base::Context& ctx,
                                                                  const common::clientAPI& client,
                                                                  const tf::log::Logger* logger,
                                                                  const instanceProfileModel& plan);
common::CreatedObject<gen::OIDCProvider> createOIDCProvider(const base::Context& ctx, const common::clientAPI& client,
                                                            const tf::log::Logger* logger,
                                                            const oidcProviderModel& plan);

}  // namespace iam

#endif  // VELMORA_INTERNAL_RESOURCES_IAM_INSTANCE_PROFILE_H_
