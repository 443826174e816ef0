/*
 * Cuts import identifiers at their first colon; splitPair adds the demand for two non-empty parts
 * to splitOnce's cut.
 */
#include "internal/resources/iam/import_id.h"

namespace iam {

std::vector<std::string> splitOnce(std::string_view id) {
  const auto colon = id.find(':');
  if (colon == std::string_view::npos) return {std::string(id)};
  return {std::string(id.substr(0, colon)), std::string(id.substr(colon + 1))};
}

bool splitPair(std::string_view id, std::string& first, std::string& second) {
  std::vector<std::string> parts = splitOnce(id);
  if (parts.size() != 2 || parts[0].empty() || parts[1].empty()) return false;
  // The outputs are written only past the check, so a false return leaves the caller's strings as
  // they were.
  first = std::move(parts[0]);
  second = std::move(parts[1]);
  return true;
}

}  // namespace iam
