/*
 * Parses, prints and creates 16-byte UUIDs. Both generators fill the bytes first, from random data
 * or a SHA-1 digest, and then overwrite the version and variant bits, so those fixed bits hold
 * whatever the source gave.
 */
#include "base/uuid.h"

#include <cstring>

#include "base/crypto.h"

namespace base {

Result<UUID> UUID::Parse(std::string_view text) {
  auto bad = [&] {
    return Fail("invalid UUID " + std::string(text), ErrorKind::kInvalidArgument);
  };
  if (text.size() != 36) return bad();
  std::array<std::uint8_t, 16> b{};
  std::size_t k = 0;
  auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  // The hyphen-separated groups have even lengths, so a digit pair never straddles a hyphen and
  // text[i + 1] stays within the 36 characters.
  for (std::size_t i = 0; i < 36;) {
    if (i == 8 || i == 13 || i == 18 || i == 23) {
      if (text[i] != '-') return bad();
      ++i;
      continue;
    }
    int hi = hex(text[i]), lo = hex(text[i + 1]);
    if (hi < 0 || lo < 0) return bad();
    b[k++] = static_cast<std::uint8_t>(hi << 4 | lo);
    i += 2;
  }
  return UUID(b);
}

std::string UUID::String() const {
  std::string hex = HexEncode(std::string_view(reinterpret_cast<const char*>(bytes_.data()), 16));
  return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" +
         hex.substr(16, 4) + "-" + hex.substr(20);
}

Result<UUID> NewRandomUUID() {
  auto bytes = RandomBytes(16);
  if (!bytes) return std::unexpected(bytes.error());
  std::array<std::uint8_t, 16> b;
  std::memcpy(b.data(), bytes->data(), 16);
  b[6] = (b[6] & 0x0F) | 0x40;
  // The top two bits become 10, the RFC variant: 0xFF turns into 0xBF.
  b[8] = (b[8] & 0x3F) | 0x80;
  return UUID(b);
}

UUID NewSHA1UUID(const UUID& space, std::string_view name) {
  // Hashes the namespace's 16 raw bytes, not its text form, followed by the name.
  std::string input(reinterpret_cast<const char*>(space.Bytes().data()), 16);
  input.append(name);
  std::string digest = Sha1(input);
  std::array<std::uint8_t, 16> b;
  // SHA-1 yields 20 bytes; the last four are dropped.
  std::memcpy(b.data(), digest.data(), 16);
  b[6] = (b[6] & 0x0F) | 0x50;
  b[8] = (b[8] & 0x3F) | 0x80;
  return UUID(b);
}

}  // namespace base
