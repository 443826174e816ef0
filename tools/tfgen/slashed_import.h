// An import of an identifier whose parts between its slashes, taken as they
// are, set one string attribute each (`import: {slashed: {parts: [...],
// summary: ..., detail: ...}}`), as codegen/README.md ("An import of the
// parts between the slashes") describes it: the Frame's `Import`,
// common::ImportSlashedParts of those attributes and the refusal's texts.
//
// ReadSlashedImport reads the form into the section; SlashedImportLines
// gives the Frame's lines (each with its newline), none without it. Pure.
#ifndef VELMORA_TOOLS_TFGEN_SLASHED_IMPORT_H_
#define VELMORA_TOOLS_TFGEN_SLASHED_IMPORT_H_

#include <optional>
#include <string>

#include <yaml-cpp/yaml.h>

#include "tools/tfgen/model.h"

namespace tfgen {

// Reads `form` (a mapping of `parts`, two or more string attributes, none
// twice, and `summary` and `detail`, two texts) into `api`; the error's text
// when it does not fit.
std::optional<std::string> ReadSlashedImport(const YAML::Node& form, const Resource& r, Api& api);

// The Frame's `Import`, or "".
std::string SlashedImportLines(const Api& api);

}  // namespace tfgen

#endif  // VELMORA_TOOLS_TFGEN_SLASHED_IMPORT_H_
