// A nested object that is there only while the answer holds one of its
// members (`api: {field: address, read: holds_object}` on a member of a
// single nested attribute), as codegen/README.md ("An object held by one of
// its members") describes it: the copy makes the whole object null when the
// answer leaves that member's field out, even though the record it lives in
// is present (an endpoint whose address is not assigned yet).
#ifndef VELMORA_TOOLS_TFGEN_HELD_OBJECT_H_
#define VELMORA_TOOLS_TFGEN_HELD_OBJECT_H_

#include <optional>
#include <string>
#include <vector>

#include "tools/tfgen/model.h"

namespace tfgen {

// The error's text (after "<file>: ") when `holds_object` is the rule of
// anything but a member of a single nested attribute that maps.
std::optional<std::string> CheckHeldObjects(const Resource& r);

// For the object of `pair`, read from the record `e`: a line (with
// `indent`) per member that holds it, returning the null `value` while the
// record leaves that member out; none without such a member.
std::vector<std::string> HeldObjectGuards(const Pair& pair, const std::string& value, const std::string& e,
                                          const std::string& indent);

}  // namespace tfgen

#endif  // VELMORA_TOOLS_TFGEN_HELD_OBJECT_H_
