// An import of "<project>/<id>" whose refusal has texts of its own
// (`import: {project_and_id: {summary: ..., detail: ...}}`), as
// codegen/README.md ("An import of a project and an id") describes it: the
// Frame's `Import`, common::ImportProjectScoped with those texts, which sets
// `project_id` and `id` from the identifier (with `prefix: P`,
// common::ImportProjectPrefixed, whose id must start "P-" and whose detail
// is followed by the quoted identifier), and then each attribute that
// `sets` names to its value (a bool or a string attribute's known value,
// for an attribute whose value no read gives back).
//
// ReadScopedImport reads the form into the section; ScopedImportLines gives
// the Frame's lines (each with its newline), none without it. Pure.
#ifndef VELMORA_TOOLS_TFGEN_SCOPED_IMPORT_H_
#define VELMORA_TOOLS_TFGEN_SCOPED_IMPORT_H_

#include <optional>
#include <string>

#include <yaml-cpp/yaml.h>

#include "tools/tfgen/model.h"

namespace tfgen {

// Reads `form` (a mapping of `summary` and `detail`, two texts, and
// optionally `prefix`, a text, and `sets`, a mapping of top-level bool or
// string attributes to their values) into `api`, for a resource whose
// `project_id` and `id` are string attributes; the error's text when it
// does not fit.
std::optional<std::string> ReadScopedImport(const YAML::Node& form, const Resource& r, Api& api);

// The Frame's `Import`, or "".
std::string ScopedImportLines(const Api& api);

}  // namespace tfgen

#endif  // VELMORA_TOOLS_TFGEN_SCOPED_IMPORT_H_
