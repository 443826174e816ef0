/*
 * Reads the prefix length from CIDR text, with nullopt for text it refuses: a colon in the address
 * selects the limit of 128 instead of 32, and without one the address must be four decimal parts.
 */
#include "internal/resources/network/values.h"

namespace network {

std::optional<std::int64_t> prefixLengthOf(std::string_view block) {
  const auto slash = block.find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  const std::string_view address = block.substr(0, slash);
  const std::string_view length = block.substr(slash + 1);
  const bool v6 = address.find(':') != std::string_view::npos;
  // At most three digits keep n at 999 or less, so it cannot overflow before the range check.
  if (length.empty() || length.size() > 3) return std::nullopt;
  std::int64_t n = 0;
  for (char c : length) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  if (n > (v6 ? 128 : 32)) return std::nullopt;
  if (!v6) {
    int parts = 0;
    std::size_t at = 0;
    // The <= lets a trailing dot yield an empty last part, which is refused.
    while (at <= address.size()) {
      std::size_t dot = address.find('.', at);
      if (dot == std::string_view::npos) dot = address.size();
      const std::string_view part = address.substr(at, dot - at);
      if (part.empty() || part.size() > 3) return std::nullopt;
      int value = 0;
      for (char c : part) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
      }
      if (value > 255) return std::nullopt;
      ++parts;
      at = dot + 1;
    }
    if (parts != 4) return std::nullopt;
  }
  return n;
}

}  // namespace network
