/*
 * Wraps OpenSSL's digests, HMAC, Base64 and random source in functions over std::string, which
 * carries raw bytes as well as text. Digests come back raw and go through HexEncode where text is
 * wanted. Decoding and random numbers can fail and return a Result, and RandomBelow draws its bits
 * through RandomBytes.
 */
#include "base/crypto.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <cstring>

namespace base {

std::string Sha256(std::string_view data) {
  unsigned char out[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(data.data()), data.size(), out);
  return std::string(reinterpret_cast<const char*>(out), sizeof out);
}

std::string Sha256Hex(std::string_view data) { return HexEncode(Sha256(data)); }

std::string HmacSha256(std::string_view key, std::string_view data) {
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(data.data()),
       data.size(), out, &size);
  return std::string(reinterpret_cast<const char*>(out), size);
}

std::string Sha1(std::string_view data) {
  unsigned char out[SHA_DIGEST_LENGTH];
  SHA1(reinterpret_cast<const unsigned char*>(data.data()), data.size(), out);
  return std::string(reinterpret_cast<const char*>(out), sizeof out);
}

std::string HexEncode(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  // The unsigned type matters: a negative char would index outside the table. Byte 0xab gives 'a'
  // from the high half and 'b' from the low.
  for (unsigned char c : bytes) {
    out.push_back(kHex[c >> 4]);
    out.push_back(kHex[c & 15]);
  }
  return out;
}

std::string Base64Encode(std::string_view bytes) {
  std::string out(4 * ((bytes.size() + 2) / 3), '\0');
  int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                          reinterpret_cast<const unsigned char*>(bytes.data()),
                          static_cast<int>(bytes.size()));
  out.resize(static_cast<std::size_t>(n));
  return out;
}

Result<std::string> Base64Decode(std::string_view text) {
  auto bad = [] { return Fail("illegal base64 data", ErrorKind::kInvalidArgument); };
  if (text.size() % 4 != 0) return bad();
  auto valid = [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           c == '+' || c == '/';
  };
  std::size_t pad = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '=') {
      // Padding may stand only in the last two places. The size is a multiple of 4 and not zero
      // inside the loop, so the subtraction cannot wrap.
      if (i < text.size() - 2) return bad();
      ++pad;
    } else if (!valid(c) || pad > 0) {
      return bad();
    }
  }
  std::string out(text.size() / 4 * 3, '\0');
  int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                          reinterpret_cast<const unsigned char*>(text.data()),
                          static_cast<int>(text.size()));
  if (n < 0) return bad();
  // The decoder counts padding as zero bytes: "Zg==" yields 3, and taking off 2 leaves the single
  // byte "f".
  out.resize(static_cast<std::size_t>(n) - pad);
  // Canonical form only: re-encoding must give the same text.
  if (Base64Encode(out) != text) return bad();
  return out;
}

Result<std::string> RandomBytes(std::size_t n) {
  std::string out(n, '\0');
  if (n > 0 && RAND_bytes(reinterpret_cast<unsigned char*>(out.data()), static_cast<int>(n)) != 1) {
    return Fail("crypto/rand: the random source failed");
  }
  return out;
}

Result<std::uint64_t> RandomBelow(std::uint64_t bound) {
  if (bound == 0) return Fail("crypto/rand: bound must be positive", ErrorKind::kInvalidArgument);
  // Rejection sampling keeps the result uniform.
  const std::uint64_t limit = UINT64_MAX - UINT64_MAX % bound;
  while (true) {
    auto bytes = RandomBytes(8);
    if (!bytes) return std::unexpected(bytes.error());
    std::uint64_t v;
    std::memcpy(&v, bytes->data(), 8);
    if (v < limit) return v % bound;
  }
}

}  // namespace base
