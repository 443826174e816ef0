// Hashing, encodings and the cryptographic random source.
#ifndef VELMORA_BASE_CRYPTO_H_
#define VELMORA_BASE_CRYPTO_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "base/error.h"

namespace base {

// The SHA-256 digest (32 raw bytes) and its lowercase hexadecimal form.
std::string Sha256(std::string_view data);
std::string Sha256Hex(std::string_view data);
// HMAC-SHA-256 of `data` under `key` (32 raw bytes), as RFC 2104 defines it.
std::string HmacSha256(std::string_view key, std::string_view data);
// The SHA-1 digest (20 raw bytes); only for name-based UUIDs.
std::string Sha1(std::string_view data);

std::string HexEncode(std::string_view bytes);

// Standard Base64 with padding, and its decoder (which refuses anything
// that is not canonical standard Base64).
std::string Base64Encode(std::string_view bytes);
Result<std::string> Base64Decode(std::string_view text);

// `n` bytes from the operating system's cryptographic random source.
Result<std::string> RandomBytes(std::size_t n);
// A uniformly random integer in [0, bound) from the same source; bound > 0.
Result<std::uint64_t> RandomBelow(std::uint64_t bound);

}  // namespace base

#endif  // VELMORA_BASE_CRYPTO_H_
