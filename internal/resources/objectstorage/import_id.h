// The import identifier of the area's resources.
#ifndef VELMORA_INTERNAL_RESOURCES_OBJECTSTORAGE_IMPORT_ID_H_
#define VELMORA_INTERNAL_RESOURCES_OBJECTSTORAGE_IMPORT_ID_H_

#include <optional>
#include <string>
#include <string_view>

namespace objectstorage {

// The import identifier of a bucket or an access key: "<project>/<id>", or
// "<id>" alone with `default_project`; white space around it is trimmed.
// Fails (nullopt) when either part is empty or the identifier holds a
// second "/".
struct splitID {
  std::string project;
  std::string id;
};
std::optional<splitID> splitS3ImportID(std::string_view import_id, std::string_view default_project);

}  // namespace objectstorage

#endif  // VELMORA_INTERNAL_RESOURCES_OBJECTSTORAGE_IMPORT_ID_H_
