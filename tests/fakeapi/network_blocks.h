// IPv4 blocks as the network fake's later parts check them: the shape of a
// block in a request and whether two blocks overlap.
#ifndef VELMORA_TESTS_FAKEAPI_NETWORK_BLOCKS_H_
#define VELMORA_TESTS_FAKEAPI_NETWORK_BLOCKS_H_

#include <cstdint>
#include <optional>
#include <string>

namespace fakeapi::network {

struct IPv4Block {
  std::uint32_t base = 0;  // host bits cleared
  int length = 0;
  bool Overlaps(const IPv4Block& other) const;
};

// "a.b.c.d/n" (host bits allowed, and cleared in the result); none for any
// other text.
std::optional<IPv4Block> ParseIPv4Block(const std::string& text);

}  // namespace fakeapi::network

#endif  // VELMORA_TESTS_FAKEAPI_NETWORK_BLOCKS_H_
