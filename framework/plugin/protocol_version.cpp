/*
 * Walks the client's list once, entry by entry, keeping the highest version that is also
 * supported, and falls back to the largest supported one.
 */
#include "framework/plugin/protocol_version.h"

#include <algorithm>
#include <charconv>
#include <string_view>

namespace tf::plugin {

namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

std::optional<int> ParseInt(std::string_view s) {
  int value = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  // Parsing stops at the first unusable character, so without the end check "6x" would count as 6;
  // a number too big for int fails through ec.
  if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
  return value;
}

}  // namespace

int NegotiateProtocolVersion(const std::optional<std::string>& offered, const std::vector<int>& supported) {
  const int fallback = supported.empty() ? 0 : *std::max_element(supported.begin(), supported.end());
  if (!offered) return fallback;
  std::optional<int> best;
  std::string_view rest = *offered;
  while (true) {
    const size_t comma = rest.find(',');
    // With no comma left, substr(0, npos) yields the whole rest, so the last entry is parsed too.
    std::optional<int> version = ParseInt(Trim(rest.substr(0, comma)));
    if (version && std::find(supported.begin(), supported.end(), *version) != supported.end() &&
        (!best || *version > *best)) {
      best = version;
    }
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  return best.value_or(fallback);
}

}  // namespace tf::plugin
