// An import of "<project>/<id>", or "<id>" alone in the provider's project
// (`import: {project_or_default: {id: ..., summary: ..., detail: ...}}`), as
// codegen/README.md ("An import in the provider's project") describes it:
// the Frame's `Import`, common::ImportProjectOrDefault, which sets
// `project_id` and the named attribute from the identifier, and then each
// provider-only bool it names false.
//
// ReadDefaultProjectImport reads the form into the section;
// DefaultProjectImportLines gives the Frame's lines (each with its
// newline), none without it. Pure.
#ifndef VELMORA_TOOLS_TFGEN_DEFAULT_PROJECT_IMPORT_H_
#define VELMORA_TOOLS_TFGEN_DEFAULT_PROJECT_IMPORT_H_

#include <optional>
#include <string>

#include <yaml-cpp/yaml.h>

#include "tools/tfgen/model.h"

namespace tfgen {

// Reads `form` (a mapping of `id`, a string attribute other than
// `project_id`; `summary` and `detail`, two texts; and optionally
// `provider_only`, bool attributes that map onto no field of the API and
// default to false) into `api`, for a resource whose `project_id` is a
// string attribute; the error's text when it does not fit.
std::optional<std::string> ReadDefaultProjectImport(const YAML::Node& form, const Resource& r, Api& api);

// The Frame's `Import`, or "".
std::string DefaultProjectImportLines(const Api& api);

}  // namespace tfgen

#endif  // VELMORA_TOOLS_TFGEN_DEFAULT_PROJECT_IMPORT_H_
