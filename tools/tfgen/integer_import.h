// An import of "<project>/<id>" whose id is an integer (`import:
// {project_and_integer: {summary: ...}}`), as codegen/README.md ("An import
// of a project and an integer id") describes it: the Frame's `Import`,
// common::ImportProjectAndInteger with that summary, which sets `project_id`
// (a string attribute) and `id` (an int64 one) from the identifier, or the
// id alone in the provider's project; with `between`, the string attributes
// of the parts between them, and with `form`, the identifier's form its
// refusal names.
//
// ReadIntegerImport reads the form into the section; IntegerImportLines
// gives the Frame's lines (each with its newline), none without it. Pure.
#ifndef VELMORA_TOOLS_TFGEN_INTEGER_IMPORT_H_
#define VELMORA_TOOLS_TFGEN_INTEGER_IMPORT_H_

#include <optional>
#include <string>

#include <yaml-cpp/yaml.h>

#include "tools/tfgen/model.h"

namespace tfgen {

// Reads `form` (a mapping of `summary`, a text, and optionally `form`, a
// text, and `between`, a list of string attributes) into `api`, for a resource
// whose `project_id` is a string attribute and `id` an int64 one; the
// error's text when it does not fit.
std::optional<std::string> ReadIntegerImport(const YAML::Node& form, const Resource& r, Api& api);

// The Frame's `Import`, or "".
std::string IntegerImportLines(const Api& api);

}  // namespace tfgen

#endif  // VELMORA_TOOLS_TFGEN_INTEGER_IMPORT_H_
