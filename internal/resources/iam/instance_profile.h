// velmora_iam_instance_profile and velmora_iam_oidc_provider. A profile
// binds a service account of its project to a Cedar trust policy and a
// credential lifetime; an OIDC provider is a global sign-in federation
// whose client secret stays in the platform's secret store (the resource
// holds only the reference). Both are generated units
// (resource_iam_instance_profile::NewResource,
// resource_iam_oidc_provider::NewResource); these are their hooks.
#ifndef VELMORA_INTERNAL_RESOURCES_IAM_INSTANCE_PROFILE_H_
#define VELMORA_INTERNAL_RESOURCES_IAM_INSTANCE_PROFILE_H_

#include <string>
#include <vector>

#include "api/gen/identity.api.gen.h"
#include "api/gen/identity.gen.h"
#include "base/context.h"
#include "base/error.h"
#include "codegen/generated/resource_iam_instance_profile.h"
#include "codegen/generated/resource_iam_oidc_provider.h"
#include "framework/diag/diagnostics.h"
#include "framework/log/logger.h"
#include "framework/types/collection.h"
#include "framework/types/primitive.h"
#include "framework/types/reflect.h"
#include "internal/resources/common/client_api.h"
#include "internal/resources/common/create.h"
#include "internal/resources/common/resource_frame.h"

namespace iam {

using instanceProfileModel = resource_iam_instance_profile::IamInstanceProfileModel;

// The differences to send: displayName, description (never an unknown one,
// which the configuration leaves to the platform), trustPolicy, and
// credentialTtlSeconds when known and changed.
gen::UpdateInstanceProfileRequest buildInstanceProfileUpdate(const instanceProfileModel& plan,
                                                             const instanceProfileModel& prior);

// The update of what changed (buildInstanceProfileUpdate), at the plan's
// project and profile.
base::Result<gen::UpdateInstanceProfileResponse> updateInstanceProfile(const common::frameTools& t,
                                                                       const base::Context& ctx,
                                                                       const instanceProfileModel& plan,
                                                                       const instanceProfileModel& prior,
                                                                       tf::diag::Diagnostics& diags);

using oidcProviderModel = resource_iam_oidc_provider::IamOidcProviderModel;

// The differences to send: the four texts when changed, jitEnabled and state
// when known and changed, scopes when known and not the same members.
gen::UpdateOIDCProviderRequest buildOIDCProviderUpdate(const base::Context& ctx, const oidcProviderModel& plan,
                                                       const oidcProviderModel& prior, tf::diag::Diagnostics& diags);

// The known string elements of a known list.
std::vector<std::string> knownStrings(const tf::types::ListValue& list);

// Copies the platform's provider into `model`: the generated copy, then the
// scopes, which stay when the platform answers the same ones in another
// order. After a create the id first (syncCreatedOIDCProvider), so that the
// provider stays tracked when the rest does not convert.
void syncOIDCProvider(const base::Context& ctx, oidcProviderModel& model, const gen::OIDCProvider& provider,
                      tf::diag::Diagnostics& diags);
void syncCreatedOIDCProvider(const base::Context& ctx, oidcProviderModel& model, const gen::OIDCProvider& provider,
                             tf::diag::Diagnostics& diags);

// The create under its deterministic key and the read-back of the object
// the answer names; it is sent once more with a fresh key when that object
// is gone (the answer was the replay of an earlier create's). The body is
// the generated one with the known scopes; a plan that does not convert
// adds to `diags` and sends nothing. The create takes no state: when the
// planned one differs from the answer's, an update of the state follows,
// whose answer is the one written (`model` then holds the created
// provider's copy, which the answer is copied over); when it fails, the
// provider stays tracked as created, with its error.
common::CreatedObject<gen::OIDCProvider> createOIDCProvider(const common::frameTools& t, const base::Context& ctx,
                                                            oidcProviderModel& model, tf::diag::Diagnostics& diags);

// The update of what changed (buildOIDCProviderUpdate), at the prior id.
base::Result<gen::UpdateOIDCProviderResponse> updateOIDCProvider(const common::frameTools& t, const base::Context& ctx,
                                                                 const oidcProviderModel& plan,
                                                                 const oidcProviderModel& prior,
                                                                 tf::diag::Diagnostics& diags);

}  // namespace iam

#endif  // VELMORA_INTERNAL_RESOURCES_IAM_INSTANCE_PROFILE_H_
