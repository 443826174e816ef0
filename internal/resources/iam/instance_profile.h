// velmora_iam_instance_profile and velmora_iam_oidc_provider. A profile
// binds a service account of its project to a Cedar trust policy and a
// credential lifetime; an OIDC provider is a global sign-in federation
// whose client secret stays in the platform's secret store (the resource
// holds only the reference). Both are generated units
// (resource_iam_instance_profile::NewResource,
// resource_iam_oidc_provider::NewResource); here are their models.
#ifndef VELMORA_INTERNAL_RESOURCES_IAM_INSTANCE_PROFILE_H_
#define VELMORA_INTERNAL_RESOURCES_IAM_INSTANCE_PROFILE_H_

#include "codegen/generated/resource_iam_instance_profile.h"
#include "codegen/generated/resource_iam_oidc_provider.h"

namespace iam {

using instanceProfileModel = resource_iam_instance_profile::IamInstanceProfileModel;

using oidcProviderModel = resource_iam_oidc_provider::IamOidcProviderModel;

}  // namespace iam

#endif  // VELMORA_INTERNAL_RESOURCES_IAM_INSTANCE_PROFILE_H_
