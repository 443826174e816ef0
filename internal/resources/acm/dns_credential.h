// velmora_acm_dns_credential: an API token of an outside DNS provider that
// the certificate service uses to answer DNS-01 challenges in the listed
// zones. The constructor is in acm.h.
#ifndef VELMORA_INTERNAL_RESOURCES_ACM_DNS_CREDENTIAL_H_
#define VELMORA_INTERNAL_RESOURCES_ACM_DNS_CREDENTIAL_H_

#include <tuple>

#include "api/gen/loadbalancing.gen.h"
#include "base/context.h"
#include "framework/diag/diagnostics.h"
#include "framework/types/collection.h"
#include "framework/types/primitive.h"
#include "internal/resources/common/client_base.h"
#include "internal/velmoraclient/replay.h"

namespace acm {

struct dnsCredentialModel {
  tf::types::StringValue ID;
  tf::types::StringValue ProjectID;
  tf::types::StringValue Name;
  tf::types::StringValue Provider;
  tf::types::StringValue Token;
  tf::types::SetValue Zones = tf::types::SetValue::Null(tf::types::StringType());
  tf::types::StringValue Arn;
  tf::types::StringValue State;
  tf::types::StringValue StateReason;
  tf::types::StringValue TokenFingerprint;
  tf::types::StringValue ValidatedAt;
  tf::types::StringValue TokenExpiresAt;
  tf::types::ListValue Warnings = tf::types::ListValue::Null(tf::types::StringType());

  static constexpr auto kFields = std::tuple{
      tf::types::Field{"id", &dnsCredentialModel::ID},
      tf::types::Field{"project_id", &dnsCredentialModel::ProjectID},
      tf::types::Field{"name", &dnsCredentialModel::Name},
      tf::types::Field{"dns_provider", &dnsCredentialModel::Provider},
      tf::types::Field{"token", &dnsCredentialModel::Token},
      tf::types::Field{"zones", &dnsCredentialModel::Zones},
      tf::types::Field{"arn", &dnsCredentialModel::Arn},
      tf::types::Field{"state", &dnsCredentialModel::State},
      tf::types::Field{"state_reason", &dnsCredentialModel::StateReason},
      tf::types::Field{"token_fingerprint", &dnsCredentialModel::TokenFingerprint},
      tf::types::Field{"validated_at", &dnsCredentialModel::ValidatedAt},
      tf::types::Field{"token_expires_at", &dnsCredentialModel::TokenExpiresAt},
      tf::types::Field{"warnings", &dnsCredentialModel::Warnings},
  };
};

// Copies an API credential into `model`; the token is never touched, and
// configured zones stay as spelt while they name the same zones.
tf::diag::Diagnostics applyDNSCredential(const base::Context& ctx, dnsCredentialModel& model,
                                         const gen::AcmDnsCredential& credential);

// The key of a credential's create: scope the project and the name;
// fingerprint the name, the DNS provider, the token and the zones (sorted),
// sealed by `client` because the token is a secret.
velmoraclient::IdempotentRequest dnsCredentialCreateRequest(const common::clientBase& client,
                                                            const dnsCredentialModel& plan);

}  // namespace acm

#endif  // VELMORA_INTERNAL_RESOURCES_ACM_DNS_CREDENTIAL_H_
