/*
 * Checks parsing, formatting and generation of UUIDs through one fixed name-based value, two
 * random ones tested by their properties, and texts the parser has to refuse.
 */
#include "base/uuid.h"

#include <gtest/gtest.h>

namespace base {
namespace {

TEST(UUID, NameBasedVersion5KnownVector) {
  auto dns = UUID::Parse("6ba7b810-9dad-11d1-80b4-00c04fd430c8");
  ASSERT_TRUE(dns.has_value());
  UUID u = NewSHA1UUID(*dns, "python.org");
  EXPECT_EQ(u.String(), "886313e1-3b8a-5372-9b90-0c9aee199e5d");
  EXPECT_EQ(u.Version(), 5);
}

TEST(UUID, RandomVersion4) {
  auto a = NewRandomUUID();
  auto b = NewRandomUUID();
  ASSERT_TRUE(a && b);
  EXPECT_NE(*a, *b);
  EXPECT_EQ(a->Version(), 4);
  // The variant is the top two bits of byte 8, so 0x80 to 0xBF all pass.
  EXPECT_EQ((a->Bytes()[8] & 0xC0), 0x80);
  auto parsed = UUID::Parse(a->String());
  ASSERT_TRUE(parsed.has_value());
  EXPECT_EQ(*parsed, *a);
}

TEST(UUID, ParseRefusesMalformedText) {
  // Empty, one digit short, a wrong separator, a non-hex digit.
  for (const char* bad : {"", "6ba7b810-9dad-11d1-80b4-00c04fd430c", "6ba7b810x9dad-11d1-80b4-00c04fd430c8",
                          "gba7b810-9dad-11d1-80b4-00c04fd430c8"}) {
    EXPECT_FALSE(UUID::Parse(bad).has_value()) << bad;
  }
}

}  // namespace
}  // namespace base
