// The pair suite over the database modules' pairs.
#include <gtest/gtest.h>

#include "codegen/generated/resource_db_blue_green_deployment.h"
#include "codegen/generated/resource_db_instance.h"
#include "codegen/pairs_suite.h"

namespace codegen_pairs {
namespace {

// The pairs of these modules: a new pair of one of them goes here.
using DatabasePairs = ::testing::Types<VELMORA_PAIR(resource_db_blue_green_deployment, GreenEndpoint),
                                       VELMORA_PAIR(resource_db_blue_green_deployment, OldEndpoint),
                                       VELMORA_PAIR(resource_db_blue_green_deployment, Target),
                                       VELMORA_PAIR(resource_db_instance, Endpoint),
                                       VELMORA_PAIR(resource_db_instance, MasterUserSecret)>;

}  // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(Database, GeneratedPair, DatabasePairs);

}  // namespace codegen_pairs
