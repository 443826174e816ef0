// The pair suite over Iam/0 to 2, the custom policy's statements and their
// conditions and principals (the list Iam, numbered on in
// pairs_iam_policy_role_test.cpp and after).
#include <gtest/gtest.h>

#include "codegen/generated/resource_iam_custom_policy.h"
#include "codegen/pairs_suite.h"

namespace codegen_pairs {
namespace {

using IamPairs = ::testing::Types<VELMORA_PAIR(resource_iam_custom_policy, Statements),
                                  VELMORA_PAIR(resource_iam_custom_policy, Conditions),
                                  VELMORA_PAIR(resource_iam_custom_policy, Principals)>;

}  // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(Iam, GeneratedPair, IamPairs);

}  // namespace codegen_pairs
