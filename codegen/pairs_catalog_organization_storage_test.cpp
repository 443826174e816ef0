// The pair suite over Catalog/4 and 5, the organization's billing contact and
// the storage class's QoS: the Catalog list of pairs_catalog_test.cpp
// numbered on (see pairs_numbering.h). A new pair of one of the Catalog
// modules goes at the end of this list.
#include <gtest/gtest.h>

#include "codegen/generated/resource_organization.h"
#include "codegen/generated/resource_storage_class.h"
#include "codegen/pairs_numbering.h"
#include "codegen/pairs_suite.h"

namespace codegen_pairs {
namespace {

using CatalogOrganizationStoragePairs = ::testing::Types<VELMORA_PAIR(resource_organization, BillingContact),
                                                         VELMORA_PAIR(resource_storage_class, Qos)>;

}  // namespace

namespace catalog_organization_storage {
INSTANTIATE_TYPED_TEST_SUITE_P(Catalog, GeneratedPair, CatalogOrganizationStoragePairs, NumberedFrom<4>);
}  // namespace catalog_organization_storage

}  // namespace codegen_pairs
