// The state's unknowns made null, the known members of some objects kept
// (`null_unknowns: [object, ...]` in the `api:` section), as
// codegen/README.md ("Unknowns made null, an object's known members kept")
// describes it: the module's `_api.h` gets `NullUnknowns(model)`, which makes
// every unknown top-level value null (common::NullUnknowns) and, of each
// named single nested object that is known, only its unknown members, for
// the state a step writes after a later call failed.
//
// ReadNullUnknowns reads the section's `null_unknowns`, giving the error's
// text when it does not fit; NullUnknownsFunction gives the function's lines
// (each with its newline), none without the form. Pure.
#ifndef VELMORA_TOOLS_TFGEN_NULL_UNKNOWNS_H_
#define VELMORA_TOOLS_TFGEN_NULL_UNKNOWNS_H_

#include <optional>
#include <string>

#include <yaml-cpp/yaml.h>

#include "tools/tfgen/model.h"

namespace tfgen {

// Reads `null_unknowns` of the `api:` section `n` into `api`: a list of
// top-level single nested attributes, each named once, whose members are of
// primitive kinds.
std::optional<std::string> ReadNullUnknowns(const YAML::Node& n, const Resource& r, Api& api);

// The function NullUnknowns's lines, or "".
std::string NullUnknownsFunction(const Resource& r);

}  // namespace tfgen

#endif  // VELMORA_TOOLS_TFGEN_NULL_UNKNOWNS_H_
