/*
 * Checks the digests against published vectors, Base64 by round trip and refusal, and the bounded
 * random numbers by sampling.
 */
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

// RFC 4231 cases 1, 2 and 6: a short key, a key shorter than the output, and
// a key longer than a block (hashed first).
TEST(Crypto, HmacSha256KnownVectors) {
  struct Case {
    std::string key;
    std::string data;
    std::string want;
  };
  const std::vector<Case> cases = {
      {std::string(20, '\x0b'), "Hi There", "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
      {"Jefe", "what do ya want for nothing?", "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
      {std::string(131, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
       "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
  };
  for (const Case& c : cases) EXPECT_EQ(HexEncode(HmacSha256(c.key, c.data)), c.want) << c.data;
}

TEST(Crypto, Base64RoundTripAndRefusals) {
  // Lengths 0 to 4 cover each padding case. The last string needs its explicit length, since it
  // starts with a NUL byte.
  for (const std::string& s : std::vector<std::string>{"", "f", "fo", "foo", "foob", std::string("\0\xff\x10", 3)}) {
    auto back = Base64Decode(Base64Encode(s));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, s);
  }
  EXPECT_EQ(Base64Encode("fo"), "Zm8=");
  // In order: length not a multiple of 4, data after padding, a foreign character, stray bits
  // under the padding ("fo" is "Zm8="), and padding in the middle.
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
  // With 200 draws from four values, missing one by chance has odds of about 4 in 10^25.
  EXPECT_EQ(seen.size(), 4u);
  EXPECT_FALSE(RandomBelow(0).has_value());
}

}  // namespace
}  // namespace base
