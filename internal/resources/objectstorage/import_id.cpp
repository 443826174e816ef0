/*
 * Splits an import identifier at its first slash, or pairs one without a slash with the default
 * project.
 */
#include "internal/resources/objectstorage/import_id.h"

#include "base/text.h"

namespace objectstorage {

std::optional<splitID> splitS3ImportID(std::string_view import_id, std::string_view default_project) {
  const std::string_view id = base::TrimSpace(import_id);
  splitID out;
  if (const auto slash = id.find('/'); slash != std::string_view::npos) {
    out.project = std::string(id.substr(0, slash));
    out.id = std::string(id.substr(slash + 1));
  } else {
    out.project = std::string(default_project);
    out.id = std::string(id);
  }
  // Only the id can still hold a slash: "a/b/c" gives project "a" and id "b/c", refused here.
  if (out.project.empty() || out.id.empty() || out.id.find('/') != std::string::npos) return std::nullopt;
  return out;
}

}  // namespace objectstorage
