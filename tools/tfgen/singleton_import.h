// The import of a singleton, an object of which its scope holds exactly
// one (`import: {singleton: {id: ..., summary: ..., detail: ...}}`), as
// codegen/README.md ("An import of a singleton") describes it: the Frame's
// `Import`, common::ImportSingleton, which takes the one fixed id alone and
// refuses any other identifier with those texts; and, for an `id` that no
// answer carries, the line of the copy that sets it to that id.
//
// ReadSingletonImport reads the form into the section; SingletonImportLines
// gives the Frame's lines (each with its newline), none without it. Pure.
#ifndef VELMORA_TOOLS_TFGEN_SINGLETON_IMPORT_H_
#define VELMORA_TOOLS_TFGEN_SINGLETON_IMPORT_H_

#include <optional>
#include <string>

#include <yaml-cpp/yaml.h>

#include "tools/tfgen/model.h"

namespace tfgen {

// Reads `form` (a mapping of `id`, `summary` and `detail`, three texts)
// into `api`, for a resource whose `id` is a string attribute; the error's
// text when it does not fit.
std::optional<std::string> ReadSingletonImport(const YAML::Node& form, const Resource& r, Api& api);

// The line of the state copy that sets a singleton's `id` (a computed
// string of no answer's field) to its one fixed id, or "".
std::string SingletonIdLine(const Resource& r, const Api& api);

// The Frame's `Import`, or "".
std::string SingletonImportLines(const Api& api);

}  // namespace tfgen

#endif  // VELMORA_TOOLS_TFGEN_SINGLETON_IMPORT_H_
