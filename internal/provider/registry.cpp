#include "internal/provider/registry.h"

#include "internal/datasources/compute/compute.h"
#include "internal/datasources/iam/iam.h"
#include "internal/resources/compute/compute.h"
#include "internal/resources/iam/iam.h"

namespace provider {

// Each area's constructors go in at the place of their type names in
// kResourceTypeNames / kDataSourceTypeNames; registry_test.cpp holds the
// lists to that order.

std::vector<tf::resource::Constructor> ResourceConstructors() {
  return {
      iam::NewUserResource,
      iam::NewRoleBindingResource,
      iam::NewUserPasswordResource,
      iam::NewOIDCProviderResource,
      iam::NewServiceAccountResource,
      iam::NewServiceAccountKeyResource,
      iam::NewInstanceProfileResource,
      iam::NewGroupResource,
      iam::NewGroupMembershipResource,
      iam::NewGroupRoleBindingResource,
      iam::NewCustomPolicyResource,
      iam::NewCustomRoleResource,
      iam::NewPolicyAttachmentResource,
      iam::NewResourcePolicyResource,
      compute::NewInstanceTypeResource,
      compute::NewKeyPairResource,
      compute::NewInstanceResource,
      compute::NewSSHCAResource,
  };
}

std::vector<tf::datasource::Constructor> DataSourceConstructors() {
  return {
      compute::NewInstanceTypeDataSource,
      compute::NewImageDataSource,
      compute::NewImagesDataSource,
      iam::NewUserDataSource,
      iam::NewRoleDataSource,
      iam::NewActionsDataSource,
  };
}

}  // namespace provider
