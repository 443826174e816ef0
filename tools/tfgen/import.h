// The import of a type (`import:` of the `api:` section), as
// codegen/README.md ("The import") describes it: a pattern of the
// identifier's parts, each "{attribute}", joined by "/" (or ":" for an
// object that joins two others), typed by its attribute (a string, or the
// int64 `id`). A scalar pattern is the frame's import: "{project_id}/{a}/..."
// (kImportParts: the provider's default project stands in for a left-out
// project) or "{a}" (kImportAttribute). A mapping `{pattern: ..., ...}`
// adds the rules the identifier then follows:
// - `into: A`: the whole identifier kept in A, which the read takes apart
//   (the Frame's `Imported`, common::splitImportID);
// - `summary` and `detail` of "{project_id}/{id}": common::ImportProjectScoped,
//   with `prefix: P` common::ImportProjectPrefixed;
// - `summary` of a pattern ending in an int64 `id`: common::ImportProjectAndInteger;
// - `detail` of "{a}:{b}": common::ImportPair, with `id: true` ImportPairAs
//   setting `id` to the whole identifier too;
// - `id: true` of "{a}": common::ImportWholeID of a and `id`;
// - `id: true` of "{a}/{b}/...": common::ImportSplit.
// What no pattern says is the type's `Import` hook.
#ifndef VELMORA_TOOLS_TFGEN_IMPORT_H_
#define VELMORA_TOOLS_TFGEN_IMPORT_H_

#include <optional>
#include <string>

#include <yaml-cpp/yaml.h>

#include "tools/tfgen/model.h"

namespace tfgen {

// Reads `import` (a pattern, or a mapping of its pattern and rules) into
// `api`; the error's text when it does not fit.
std::optional<std::string> ReadImport(const YAML::Node& import, const Resource& r, Api& api);

// The Frame's parts of the identifier (kImportParts) or its one attribute
// (kImportAttribute), or "".
std::string ImportFrameLines(const Resource& r);

// The top-level string attribute `name` of `r`, or null when there is no
// such attribute or it is of another kind.
const Attribute* StringAttribute(const Resource& r, const std::string& name);

}  // namespace tfgen

#endif  // VELMORA_TOOLS_TFGEN_IMPORT_H_
