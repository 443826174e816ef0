// The computed maps the copy makes of an answered list, keyed by a member of
// each element (`keyed_maps: {attribute: {of: A, key: K, value: V}}` in the
// `api:` section), as codegen/README.md ("A map keyed by the elements of an
// answered list") describes it: the generated Sync (or SyncAnswer) ends by
// setting each named map to an entry for each element of the list that
// attribute `A` maps, its key the element's field `K`, its value the text of
// its field `V`; an element whose value is left out (with `read:
// null_if_empty`, or is "") has no entry, and a later element of a key
// replaces an earlier one.
//
// ReadKeyedMaps reads the section's `keyed_maps`, giving the error's text
// when it does not fit; KeyedMapLines gives the copy's lines (each with its
// newline), none without the form. Pure.
#ifndef VELMORA_TOOLS_TFGEN_KEYED_MAPS_H_
#define VELMORA_TOOLS_TFGEN_KEYED_MAPS_H_

#include <optional>
#include <string>

#include <yaml-cpp/yaml.h>

#include "tools/tfgen/model.h"

namespace tfgen {

// Reads `keyed_maps` of the `api:` section `n` into `api`: a mapping of
// top-level computed-only maps of strings that read from no field of the
// answer to their list (`of:`, a top-level list or set nested attribute that
// maps to a field of the answer), `key:` and `value:` (the JSON names of the
// element's fields) and `read:` (`as_answered`, the default, or
// `null_if_empty`).
std::optional<std::string> ReadKeyedMaps(const YAML::Node& n, const Resource& r, Api& api);

// The copy's lines that make the maps, or "".
std::string KeyedMapLines(const Resource& r);

}  // namespace tfgen

#endif  // VELMORA_TOOLS_TFGEN_KEYED_MAPS_H_
