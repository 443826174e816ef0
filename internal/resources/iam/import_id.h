// The identity area's splitter of two-part import identifiers.
#ifndef VELMORA_INTERNAL_RESOURCES_IAM_IMPORT_ID_H_
#define VELMORA_INTERNAL_RESOURCES_IAM_IMPORT_ID_H_

#include <string>
#include <string_view>
#include <vector>

namespace iam {

// Cuts `id` at its first ":" into the text before it and all the text after
// it (which may hold further colons); one part when there is no ":".
std::vector<std::string> splitOnce(std::string_view id);

// The two parts of a composite import identifier "<a>:<b>", both
// non-empty; false otherwise.
bool splitPair(std::string_view id, std::string& first, std::string& second);

}  // namespace iam

#endif  // VELMORA_INTERNAL_RESOURCES_IAM_IMPORT_ID_H_
