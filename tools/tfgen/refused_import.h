// An import the type refuses, in texts of its own
// (`import: {refused: {summary: ..., detail: ...}}`), as codegen/README.md
// ("An import refused") describes it: the Frame's `Import`, which adds that
// error and sets nothing, for an object no identifier names alone (a
// registration, a listener of a load balancer).
//
// ReadRefusedImport reads the form into the section; RefusedImportLines
// gives the Frame's lines (each with its newline), none without it. Pure.
#ifndef VELMORA_TOOLS_TFGEN_REFUSED_IMPORT_H_
#define VELMORA_TOOLS_TFGEN_REFUSED_IMPORT_H_

#include <optional>
#include <string>

#include <yaml-cpp/yaml.h>

#include "tools/tfgen/model.h"

namespace tfgen {

// Reads `form` (a mapping of `summary` and `detail`, two texts) into `api`;
// the error's text when it does not fit. (An Import hook beside any import
// is the loader's refusal.)
std::optional<std::string> ReadRefusedImport(const YAML::Node& form, Api& api);

// The Frame's `Import`, or "".
std::string RefusedImportLines(const Api& api);

}  // namespace tfgen

#endif  // VELMORA_TOOLS_TFGEN_REFUSED_IMPORT_H_
