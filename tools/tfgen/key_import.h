// An import of an identifier that is an object's key, the value of several
// attributes, which refuses the empty identifier (`import: {whole: [...],
// empty: "..."}`), as codegen/README.md ("An import of a key") describes
// it: the Frame's `Import`, common::ImportWholeKey of those attributes, the
// summary "Import <type>" and the form's detail; with `alone: K`,
// common::ImportWholeKeyOrAlone, the key K setting the first attribute only.
//
// ReadKeyImport reads the form's `empty` into the section; KeyImportLines
// gives the Frame's lines (each with its newline), none without it. Pure.
#ifndef VELMORA_TOOLS_TFGEN_KEY_IMPORT_H_
#define VELMORA_TOOLS_TFGEN_KEY_IMPORT_H_

#include <optional>
#include <string>

#include <yaml-cpp/yaml.h>

#include "tools/tfgen/model.h"

namespace tfgen {

// Reads the `empty` of `import` (the detail of the empty identifier's
// refusal, a text), once its `whole` is read into `api`; the error's text
// when it does not fit.
std::optional<std::string> ReadKeyImport(const YAML::Node& import, const Resource& r, Api& api);

// The Frame's `Import`, or "".
std::string KeyImportLines(const Api& api);

}  // namespace tfgen

#endif  // VELMORA_TOOLS_TFGEN_KEY_IMPORT_H_
