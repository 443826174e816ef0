// An update that sends nothing and reads the object again (`update:
// {rereads: <summary>}` in a description's `api:` section, codegen/README.md,
// "An update that reads the object again"), for a type the platform has no
// call to change: every input but those the state keeps from the plan
// replaces it, and what the update writes is the object as the platform
// holds it now. The Frame's `Update` is its read's `Get` of the plan, whose
// record the frame's update copies into the plan (`kUpdate` its summary).
//
// ReadRereadUpdate reads the mapping into the update step; EmitRereadUpdate
// gives the Frame's lines. Pure.
#ifndef VELMORA_TOOLS_TFGEN_REREAD_UPDATE_H_
#define VELMORA_TOOLS_TFGEN_REREAD_UPDATE_H_

#include <optional>
#include <string>
#include <vector>

#include <yaml-cpp/yaml.h>

#include "tools/tfgen/model.h"

namespace tfgen {

// True when the `update:` mapping `n` reads the object again.
bool Rereads(const YAML::Node& n);

// Reads the `update:` mapping `n` into `api.update` (its summary, and
// `rereads`); the error's text (after "<file>: api: update: ") when the
// summary is not a text, the mapping names anything beside it, or there is
// no read (a `read:` call or a Get hook) to read again by, or an Update
// hook stands for the step.
std::optional<std::string> ReadRereadUpdate(const YAML::Node& n, Api& api);

// The Frame's `Update` of an update that reads again, each line without its
// newline; none for any other update.
std::vector<std::string> EmitRereadUpdate(const Api& api);

}  // namespace tfgen

#endif  // VELMORA_TOOLS_TFGEN_REREAD_UPDATE_H_
