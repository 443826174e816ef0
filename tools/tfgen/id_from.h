// An id that repeats another attribute of the state (`id_from: A` in the
// `api:` section), as codegen/README.md ("An id that repeats another
// attribute") describes it: the generated Sync ends by setting `id` to the
// value of `A`, for a type that is one setting of its parent and takes its
// parent's identifier for its own; or, `id_from: {join: [A, B], separator:
// ":"}`, to the texts of A and B joined ("/" by default), for an object that
// joins two others and has no identifier of its own.
#ifndef VELMORA_TOOLS_TFGEN_ID_FROM_H_
#define VELMORA_TOOLS_TFGEN_ID_FROM_H_

#include <optional>
#include <string>

#include <yaml-cpp/yaml.h>

#include "tools/tfgen/model.h"

namespace tfgen {

// Reads `id_from` of the `api:` section `n` into `api`: a string attribute
// other than `id` (or two or more, joined), of a type that names its record
// and whose `id` is a computed string no answer's field fills, which no Sync
// hook copies.
std::optional<std::string> ReadIdFrom(const YAML::Node& n, const Resource& r, Api& api);

// "  m.Id = m.<Field>;", the joined texts' line, or "".
std::string IdFromLine(const Resource& r, const Api& api);

}  // namespace tfgen

#endif  // VELMORA_TOOLS_TFGEN_ID_FROM_H_
