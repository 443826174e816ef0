// The pair suite over the pairs of the modules with one or two each: alarms,
// DNS record sets, images, organizations and storage classes.
#include <gtest/gtest.h>

#include "codegen/generated/resource_alarm.h"
#include "codegen/generated/resource_dns_record_set.h"
#include "codegen/generated/resource_image_from_snapshot.h"
#include "codegen/generated/resource_organization.h"
#include "codegen/generated/resource_storage_class.h"
#include "codegen/pairs_suite.h"

namespace codegen_pairs {
namespace {

// The pairs of these modules: a new pair of one of them goes here.
using CatalogPairs = ::testing::Types<VELMORA_PAIR(resource_alarm, OwnedBy),
                                      VELMORA_PAIR(resource_dns_record_set, AliasTarget),
                                      VELMORA_PAIR(resource_dns_record_set, Records),
                                      VELMORA_PAIR(resource_image_from_snapshot, ClassCopies),
                                      VELMORA_PAIR(resource_organization, BillingContact),
                                      VELMORA_PAIR(resource_storage_class, Qos)>;

}  // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(Catalog, GeneratedPair, CatalogPairs);

}  // namespace codegen_pairs
