#include "base/crypto.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace base {
namespace {

TEST(Crypto, Sha256KnownVectors) {
  EXPECT_EQ(Sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(Crypto, Base64RoundTripAndRefusals) {
  for (const std::string& s : std::vector<std::string>{"", "f", "fo", "foo", "foob", std::string("\0\xff\x10", 3)}) {
    auto back = Base64Decode(Base64Encode(s));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, s);
  }
  EXPECT_EQ(Base64Encode("fo"), "Zm8=");
  for (const char* bad : {"Zm8", "Zm=8", "Z!==", "Zm9=", "Zg==Zg=="}) {
    EXPECT_FALSE(Base64Decode(bad).has_value()) << bad;
  }
}

TEST(Crypto, RandomBelowStaysInRange) {
  std::set<std::uint64_t> seen;
  for (int i = 0; i < 200; ++i) {
    auto v = RandomBelow(4);
    ASSERT_TRUE(v.has_value());
    EXPECT_LT(*v, 4u);
    seen.insert(*v);
  }
  EXPECT_EQ(seen.size(), 4u);
  EXPECT_FALSE(RandomBelow(0).has_value());
}

}  // namespace
}  // namespace base
