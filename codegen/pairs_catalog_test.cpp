// The pair suite over the pairs of the modules with one or two each (alarms,
// DNS record sets, images, organizations and storage classes), Catalog/0 and
// 1: the alarm's pair and the DNS record set's alias target. The list goes on
// in pairs_catalog_dns_images_test.cpp and
// pairs_catalog_organization_storage_test.cpp (see pairs_numbering.h).
#include <gtest/gtest.h>

#include "codegen/generated/resource_alarm.h"
#include "codegen/generated/resource_dns_record_set.h"
#include "codegen/pairs_suite.h"

namespace codegen_pairs {
namespace {

// The list's first part: a new pair of one of these modules goes at the end
// of its last part, so that every pair keeps its number.
using CatalogPairs = ::testing::Types<VELMORA_PAIR(resource_alarm, OwnedBy),
                                      VELMORA_PAIR(resource_dns_record_set, AliasTarget)>;

}  // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(Catalog, GeneratedPair, CatalogPairs);

}  // namespace codegen_pairs
