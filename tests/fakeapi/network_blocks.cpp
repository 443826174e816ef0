/*
 * Parses IPv4 blocks into a masked base and a prefix length, and compares two of them.
 */
#include "tests/fakeapi/network_blocks.h"

#include <cstdio>

namespace fakeapi::network {
namespace {

// Length 0 stands apart because shifting a 32-bit value by 32 is undefined.
std::uint32_t Mask(int length) { return length == 0 ? 0 : ~std::uint32_t(0) << (32 - length); }

}  // namespace

bool IPv4Block::Overlaps(const IPv4Block& other) const {
  const int shorter = length < other.length ? length : other.length;
  return (base & Mask(shorter)) == (other.base & Mask(shorter));
}

std::optional<IPv4Block> ParseIPv4Block(const std::string& text) {
  unsigned a, b, c, d;
  int n;
  char tail;
  if (std::sscanf(text.c_str(), "%u.%u.%u.%u/%d%c", &a, &b, &c, &d, &n, &tail) != 5) return std::nullopt;
  if (a > 255 || b > 255 || c > 255 || d > 255 || n < 0 || n > 32) return std::nullopt;
  const std::uint32_t address = (a << 24) | (b << 16) | (c << 8) | d;
  return IPv4Block{address & Mask(n), n};
}

}  // namespace fakeapi::network
