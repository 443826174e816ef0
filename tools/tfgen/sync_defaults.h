// The inputs no answer carries that the copy gives their default while the
// state holds none (`sync_defaults: [a, ...]` in the `api:` section), as
// codegen/README.md ("The defaults the copy gives") describes it: the
// generated Sync (or SyncAnswer) ends by setting each named attribute to its
// schema `default:` while it is null or unknown, as after an import or a
// state written before the attribute was.
#ifndef VELMORA_TOOLS_TFGEN_SYNC_DEFAULTS_H_
#define VELMORA_TOOLS_TFGEN_SYNC_DEFAULTS_H_

#include <optional>
#include <string>

#include <yaml-cpp/yaml.h>

#include "tools/tfgen/model.h"

namespace tfgen {

// Reads `sync_defaults` of the `api:` section `n` into `api`: a list of
// top-level bool, string or int64 attributes, each once, each with a
// `default:` and read from no field of the answer, of a type that names its
// record (whose copy the lines end).
std::optional<std::string> ReadSyncDefaults(const YAML::Node& n, const Resource& r, Api& api);

// The copy's lines that give the defaults, or "".
std::string SyncDefaultLines(const Resource& r);

}  // namespace tfgen

#endif  // VELMORA_TOOLS_TFGEN_SYNC_DEFAULTS_H_
