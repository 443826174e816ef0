/*
 * Checks that sansWithout drops the domain in each spelling, Cyrillic included, and keeps the
 * other names in order.
 */
#include "internal/resources/common/certificate_names.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace common {
namespace {

using ::testing::ElementsAre;

TEST(CertificateValues, SansWithoutDropsTheDomainInAnyCase) {
  EXPECT_THAT(sansWithout({"Example.com", "www.example.com", "EXAMPLE.COM", "api.example.com"}, "example.COM"),
              ElementsAre("www.example.com", "api.example.com"));
  EXPECT_THAT(sansWithout({}, "example.com"), ElementsAre());
  // Whole names are compared, so the subdomain stays.
  EXPECT_THAT(sansWithout({"ПРИМЕР.рф", "www.пример.рф"}, "пример.рф"), ElementsAre("www.пример.рф"));
}

}  // namespace
}  // namespace common
