/*
 * Takes a composite import identifier apart from the left and accepts it only if its first part
 * looks like a project.
 */
#include "internal/resources/common/imported_id.h"

namespace common {

std::optional<std::vector<std::string>> splitImportID(std::string_view id, std::size_t parts) {
  if (parts == 0) return std::nullopt;
  std::vector<std::string> out;
  std::string_view rest = id;
  // Cuts parts - 1 times: "p-a/g/n/x" in 3 gives "p-a", "g", "n/x".
  while (out.size() + 1 < parts) {
    const auto slash = rest.find('/');
    if (slash == std::string_view::npos) return std::nullopt;
    out.emplace_back(rest.substr(0, slash));
    rest.remove_prefix(slash + 1);
  }
  out.emplace_back(rest);
  if (!out.front().starts_with("p-")) return std::nullopt;
  return out;
}

}  // namespace common
