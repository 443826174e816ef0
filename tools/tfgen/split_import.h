// An import of an identifier that names each of its parts
// (`import: {split: [organization_id, dimension]}`), as codegen/README.md
// ("An import of named parts") describes it: the Frame's `Import`,
// common::ImportSplit, which sets each part's attribute and `id` from the
// identifier.
//
// ReadSplitImport reads the form into the section; SplitImportLines gives
// the Frame's lines (each with its newline), none without it. Pure.
#ifndef VELMORA_TOOLS_TFGEN_SPLIT_IMPORT_H_
#define VELMORA_TOOLS_TFGEN_SPLIT_IMPORT_H_

#include <optional>
#include <string>

#include <yaml-cpp/yaml.h>

#include "tools/tfgen/model.h"

namespace tfgen {

// Reads `form` (a list of string attributes, none of them `id`, none twice)
// into `api`, for a resource whose `id` is a string attribute; the error's
// text when it does not fit.
std::optional<std::string> ReadSplitImport(const YAML::Node& form, const Resource& r, Api& api);

// The Frame's `Import`, or "".
std::string SplitImportLines(const Api& api);

}  // namespace tfgen

#endif  // VELMORA_TOOLS_TFGEN_SPLIT_IMPORT_H_
