// The pair suite over Catalog/2 and 3, the DNS record set's records and the
// image's class copies: the Catalog list of pairs_catalog_test.cpp numbered
// on (see pairs_numbering.h).
#include <gtest/gtest.h>

#include "codegen/generated/resource_dns_record_set.h"
#include "codegen/generated/resource_compute_image_from_snapshot.h"
#include "codegen/pairs_numbering.h"
#include "codegen/pairs_suite.h"

namespace codegen_pairs {
namespace {

using CatalogDnsImagePairs = ::testing::Types<VELMORA_PAIR(resource_dns_record_set, Records),
                                              VELMORA_PAIR(resource_compute_image_from_snapshot, ClassCopies)>;

}  // namespace

namespace catalog_dns_images {
INSTANTIATE_TYPED_TEST_SUITE_P(Catalog, GeneratedPair, CatalogDnsImagePairs, NumberedFrom<2>);
}  // namespace catalog_dns_images

}  // namespace codegen_pairs
