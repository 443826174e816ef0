// The identity and access area's hand-written resources, in the order the
// provider lists them; velmora_user, velmora_iam_group, velmora_iam_instance_profile,
// velmora_iam_oidc_provider, velmora_iam_service_account, velmora_role_binding,
// velmora_iam_group_role_binding, velmora_iam_group_membership,
// velmora_iam_policy_attachment, velmora_iam_custom_policy,
// velmora_iam_custom_role and velmora_iam_resource_policy are the generated
// units' NewResource (resource_user, resource_iam_group, resource_iam_instance_profile,
// resource_iam_oidc_provider, resource_iam_service_account, resource_role_binding,
// resource_iam_group_role_binding, resource_iam_group_membership,
// resource_iam_policy_attachment, resource_iam_custom_policy,
// resource_iam_custom_role, resource_iam_resource_policy).
#ifndef VELMORA_INTERNAL_RESOURCES_IAM_IAM_H_
#define VELMORA_INTERNAL_RESOURCES_IAM_IAM_H_

#include <memory>

#include "framework/resource/resource.h"

namespace iam {

std::unique_ptr<tf::resource::Resource> NewUserPasswordResource();
std::unique_ptr<tf::resource::Resource> NewServiceAccountKeyResource();

}  // namespace iam

#endif  // VELMORA_INTERNAL_RESOURCES_IAM_IAM_H_
