// The pair suite over Iam/6 to 8, the custom role's principals and
// resources and the resource policy's statements: the Iam list of
// pairs_iam_test.cpp numbered on (see pairs_numbering.h).
#include <gtest/gtest.h>

#include "codegen/generated/resource_iam_custom_role.h"
#include "codegen/generated/resource_iam_resource_policy.h"
#include "codegen/pairs_numbering.h"
#include "codegen/pairs_suite.h"

namespace codegen_pairs {
namespace {

using IamRoleResourcePolicyPairs = ::testing::Types<VELMORA_PAIR(resource_iam_custom_role, Principals),
                                                    VELMORA_PAIR(resource_iam_custom_role, Resources),
                                                    VELMORA_PAIR(resource_iam_resource_policy, Statements)>;

}  // namespace

namespace iam_role_resource_policy {
INSTANTIATE_TYPED_TEST_SUITE_P(Iam, GeneratedPair, IamRoleResourcePolicyPairs, NumberedFrom<6>);
}  // namespace iam_role_resource_policy

}  // namespace codegen_pairs
