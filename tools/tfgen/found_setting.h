// A setting read as one item of the list its read answers (`write: read:
// {..., find: [dimension]}`), as codegen/README.md ("A setting found in its
// read's list") describes it: the written frame's `Holds` is the first item
// of the answer's `items` whose fields equal the model's attributes named,
// copied into the model by `Sync`; none removes the resource. With `find:
// first` it is the answer's first item (a list the read's query narrowed to
// the model's one setting).
#ifndef VELMORA_TOOLS_TFGEN_FOUND_SETTING_H_
#define VELMORA_TOOLS_TFGEN_FOUND_SETTING_H_

#include <optional>
#include <string>
#include <vector>

#include <yaml-cpp/yaml.h>

#include "tools/tfgen/model.h"

namespace tfgen {

// Reads `find` of the write's read `read` into `r`'s write: `first`, or each
// a top-level string attribute, matched by its API field (by its field name when it maps
// onto none). The error's text when the type names no record, a Holds hook
// judges the read, the read has no call of its own, or an entry is wrong;
// nothing for a read without it.
std::optional<std::string> ReadFoundSetting(const YAML::Node& read, Resource& r);

// The Shape's `Holds` of a write whose read finds the setting; none without
// the form.
std::vector<std::string> FoundSettingLines(const ApiWrite& w);

}  // namespace tfgen

#endif  // VELMORA_TOOLS_TFGEN_FOUND_SETTING_H_
