// The pair suite over Iam/3 to 5, the custom policy's resources and the
// custom role's statements and conditions: the Iam list of
// pairs_iam_test.cpp numbered on (see pairs_numbering.h).
#include <gtest/gtest.h>

#include "codegen/generated/resource_iam_custom_policy.h"
#include "codegen/generated/resource_iam_custom_role.h"
#include "codegen/pairs_numbering.h"
#include "codegen/pairs_suite.h"

namespace codegen_pairs {
namespace {

using IamPolicyRolePairs = ::testing::Types<VELMORA_PAIR(resource_iam_custom_policy, Resources),
                                            VELMORA_PAIR(resource_iam_custom_role, Statements),
                                            VELMORA_PAIR(resource_iam_custom_role, Conditions)>;

}  // namespace

namespace iam_policy_role {
INSTANTIATE_TYPED_TEST_SUITE_P(Iam, GeneratedPair, IamPolicyRolePairs, NumberedFrom<3>);
}  // namespace iam_policy_role

}  // namespace codegen_pairs
