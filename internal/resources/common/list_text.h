// The fingerprint text of a list of strings, as TagsFingerprint writes a
// map: "" for null or unknown, else the quoted elements in order
// (["a","b"]), so that no element can pass for a separator. A set's text
// is the same of its elements sorted, so that the same members always give
// the same text.
#ifndef VELMORA_INTERNAL_RESOURCES_COMMON_LIST_TEXT_H_
#define VELMORA_INTERNAL_RESOURCES_COMMON_LIST_TEXT_H_

#include <string>

#include "framework/types/collection.h"

namespace common {

std::string ListText(const tf::types::ListValue& v);
std::string SetText(const tf::types::SetValue& v);

// The same as a JSON array of the elements in order (["a","b"], escaped as
// JSON escapes them), "" also when an element is not a known string.
std::string JSONListText(const tf::types::ListValue& v);

}  // namespace common

#endif  // VELMORA_INTERNAL_RESOURCES_COMMON_LIST_TEXT_H_
