// Feeds pseudo-random, truncated and mutated byte strings to both decoders
// (fixed seed, so every run is the same) and checks that they never crash
// and that whatever they accept survives an encode/decode round trip. The
// libFuzzer target fuzz_decode.cpp does the same without bounds.
#include <gtest/gtest.h>

#include <random>

#include "framework/tftypes/json.h"
#include "framework/tftypes/msgpack.h"
#include "framework/tftypes/testing_types.h"

namespace tf::tftypes {
namespace {

// Accepted input need not be in the encoder's own form, so the value is compared rather than the
// original bytes. Encoding the re-decoded value must then give the same bytes as the first
// encoding.
void CheckMsgpack(std::string_view bytes, const Type& type) {
  auto v = DecodeMsgpack(bytes, type);
  if (!v) {
    EXPECT_FALSE(v.error().Text().empty());
    return;
  }
  std::string again = EncodeMsgpack(*v, type);
  auto back = DecodeMsgpack(again, type);
  ASSERT_TRUE(back) << back.error().Text() << " for " << testing::Hex(bytes);
  EXPECT_EQ(*back, *v) << testing::Hex(bytes);
  EXPECT_EQ(EncodeMsgpack(*back, type), again);
}

// The first decode is lenient so that damaged documents with lost or renamed attributes still get
// as far as the round trip. The second uses the default options, because EncodeJSON writes every
// attribute of the type.
void CheckJson(std::string_view text, const Type& type) {
  auto v = DecodeJSON(text, type, {.ignore_unknown_attributes = true, .missing_as_null = true});
  if (!v) {
    EXPECT_FALSE(v.error().Text().empty());
    return;
  }
  auto again = EncodeJSON(*v, type);
  // ASSERT leaves the function here, before `*again` is read from a failed result.
  ASSERT_TRUE(again) << again.error().Text() << " for " << text;
  auto back = DecodeJSON(*again, type);
  ASSERT_TRUE(back) << back.error().Text() << " for " << *again;
  EXPECT_EQ(*back, *v) << text;
}

// The same bytes go to both decoders whatever format they came from, so each one also sees the
// other's encoding.
void CheckBoth(std::string_view bytes) {
  for (const Type& t : {testing::SampleResourceType(), Type::Dynamic()}) {
    CheckMsgpack(bytes, t);
    CheckJson(bytes, t);
  }
}

TEST(DecodeRobustness, RandomBytes) {
  std::mt19937 rng(20240611);
  for (int i = 0; i < 400; ++i) {
    // Lengths run from 0 to 63, so empty input is possible.
    std::string bytes(rng() % 64, '\0');
    for (auto& b : bytes) b = static_cast<char>(rng() & 0xff);
    CheckBoth(bytes);
  }
}

TEST(DecodeRobustness, TruncatedValidEncodings) {
  Type t = testing::SampleResourceType();
  Value v = testing::SampleResourceValue();
  const std::string msgpack = EncodeMsgpack(v, t);
  const std::string json = *EncodeJSON(v, t);
  // n stops short of the full size, so these are proper prefixes beginning with the empty one.
  for (size_t n = 0; n < msgpack.size(); ++n) CheckMsgpack(std::string_view(msgpack).substr(0, n), t);
  for (size_t n = 0; n < json.size(); ++n) CheckJson(std::string_view(json).substr(0, n), t);
  CheckMsgpack(msgpack, t);
  CheckJson(json, t);
}

TEST(DecodeRobustness, MutatedValidEncodings) {
  std::mt19937 rng(7);
  Type t = testing::SampleResourceType();
  Value v = testing::SampleResourceValue();
  const std::string seeds[] = {EncodeMsgpack(v, t), *EncodeJSON(v, t)};
  static constexpr char kJsonBytes[] = "{}[]\",:0123456789.eE-+ntfalsrue\\u";
  for (const std::string& seed : seeds) {
    for (int i = 0; i < 300; ++i) {
      std::string bytes = seed;
      int edits = 1 + static_cast<int>(rng() % 4);
      for (int e = 0; e < edits; ++e) {
        // The modulo needs a non-empty string. An erase near the front of a short string can
        // remove everything, which is why each edit ends by refilling it.
        size_t at = rng() % bytes.size();
        switch (rng() % 4) {
          case 0: bytes[at] = static_cast<char>(rng() & 0xff); break;
          // The terminating NUL of the array is left out of the choice.
          case 1: bytes[at] = kJsonBytes[rng() % (sizeof kJsonBytes - 1)]; break;
          case 2: bytes.erase(at, 1 + rng() % 8); break;
          default: bytes.insert(at, 1, static_cast<char>(rng() & 0xff)); break;
        }
        if (bytes.empty()) bytes = "x";
      }
      CheckBoth(bytes);
    }
  }
}

}  // namespace
}  // namespace tf::tftypes
