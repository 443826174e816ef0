// UUIDs: random (version 4) and name-based with SHA-1 (version 5).
#ifndef VELMORA_BASE_UUID_H_
#define VELMORA_BASE_UUID_H_

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/error.h"

namespace base {

class UUID {
 public:
  UUID() = default;  // the nil UUID
  explicit UUID(const std::array<std::uint8_t, 16>& bytes) : bytes_(bytes) {}

  // Accepts the canonical 36-character form, in either case.
  static Result<UUID> Parse(std::string_view text);

  const std::array<std::uint8_t, 16>& Bytes() const { return bytes_; }
  int Version() const { return bytes_[6] >> 4; }
  // The canonical lowercase form "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx".
  std::string String() const;

  friend bool operator==(const UUID&, const UUID&) = default;

 private:
  std::array<std::uint8_t, 16> bytes_{};
};

// A random version-4 UUID from the cryptographic random source.
Result<UUID> NewRandomUUID();
// The version-5 UUID of `name` in `space`.
UUID NewSHA1UUID(const UUID& space, std::string_view name);

}  // namespace base

#endif  // VELMORA_BASE_UUID_H_
