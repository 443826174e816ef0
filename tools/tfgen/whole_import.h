// An import whose identifier, whole, is the value of several attributes
// (`import: {whole: [project_id, id]}`), as codegen/README.md ("An import
// of one identifier into several attributes") describes it: the Frame's
// `Import`, common::ImportWholeID with those attributes, in order.
//
// ReadWholeImport reads the form into the section; WholeImportLines gives
// the Frame's lines (each with its newline), none without it. Pure.
#ifndef VELMORA_TOOLS_TFGEN_WHOLE_IMPORT_H_
#define VELMORA_TOOLS_TFGEN_WHOLE_IMPORT_H_

#include <optional>
#include <string>

#include <yaml-cpp/yaml.h>

#include "tools/tfgen/model.h"

namespace tfgen {

// Reads `form` (a sequence of two or more distinct top-level string
// attributes) into `api`; the error's text when it does not fit.
std::optional<std::string> ReadWholeImport(const YAML::Node& form, const Resource& r, Api& api);

// The Frame's `Import`, or "".
std::string WholeImportLines(const Api& api);

}  // namespace tfgen

#endif  // VELMORA_TOOLS_TFGEN_WHOLE_IMPORT_H_
