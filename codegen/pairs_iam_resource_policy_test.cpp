// The pair suite over Iam/9 to 11, the resource policy's conditions,
// principals and resources: the Iam list of pairs_iam_test.cpp numbered on
// (see pairs_numbering.h).
#include <gtest/gtest.h>

#include "codegen/generated/resource_iam_resource_policy.h"
#include "codegen/pairs_numbering.h"
#include "codegen/pairs_suite.h"

namespace codegen_pairs {
namespace {

using IamResourcePolicyPairs = ::testing::Types<VELMORA_PAIR(resource_iam_resource_policy, Conditions),
                                                VELMORA_PAIR(resource_iam_resource_policy, Principals),
                                                VELMORA_PAIR(resource_iam_resource_policy, Resources)>;

}  // namespace

namespace iam_resource_policy {
INSTANTIATE_TYPED_TEST_SUITE_P(Iam, GeneratedPair, IamResourcePolicyPairs, NumberedFrom<9>);
}  // namespace iam_resource_policy

}  // namespace codegen_pairs
