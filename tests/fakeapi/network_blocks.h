// IPv4 blocks as the fake network area checks them: parsing "a.b.c.d/n",
// containment, overlap and the platform's text form.
#ifndef VELMORA_TESTS_FAKEAPI_NETWORK_BLOCKS_H_
#define VELMORA_TESTS_FAKEAPI_NETWORK_BLOCKS_H_

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include <fmt/format.h>

namespace fakeapi::network {

struct Block {
  std::uint32_t base = 0;
  int length = 0;
  std::uint32_t Size() const { return length == 0 ? 0 : std::uint32_t(1) << (32 - length); }
  bool Contains(const Block& b) const { return b.length >= length && (b.base & Mask()) == base; }
  bool Overlaps(const Block& b) const { return Contains(b) || b.Contains(*this); }
  std::uint32_t Mask() const { return length == 0 ? 0 : ~std::uint32_t(0) << (32 - length); }
};

inline std::string AddressText(std::uint32_t a) {
  return fmt::format("{}.{}.{}.{}", a >> 24, (a >> 16) & 255, (a >> 8) & 255, a & 255);
}
inline std::string BlockText(const Block& b) { return AddressText(b.base) + "/" + std::to_string(b.length); }

// "a.b.c.d/n"; with `strict`, no host bits may be set, else they are
// cleared.
inline std::optional<Block> ParseBlock(const std::string& text, bool strict = true) {
  unsigned a, b, c, d;
  int n;
  char tail;
  if (std::sscanf(text.c_str(), "%u.%u.%u.%u/%d%c", &a, &b, &c, &d, &n, &tail) != 5) return std::nullopt;
  if (a > 255 || b > 255 || c > 255 || d > 255 || n < 0 || n > 32) return std::nullopt;
  Block block{(a << 24) | (b << 16) | (c << 8) | d, n};
  if ((block.base & block.Mask()) != block.base) {
    if (strict) return std::nullopt;
    block.base &= block.Mask();
  }
  return block;
}

}  // namespace fakeapi::network

#endif  // VELMORA_TESTS_FAKEAPI_NETWORK_BLOCKS_H_
