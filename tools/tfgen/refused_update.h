// An update no plan reaches, refused in texts of the type's own (`update:
// {summary: S, refused: D}` in a description's `api:` section,
// codegen/README.md, "An update refused in texts of its own"), for a type
// whose every input replaces it: should the framework still ask for one,
// the Frame's `Update` adds the error S: D, as a provider bug, and sends
// nothing.
//
// ReadRefusedUpdate reads the mapping into the update step; EmitRefusedUpdate
// gives the Frame's lines. Pure.
#ifndef VELMORA_TOOLS_TFGEN_REFUSED_UPDATE_H_
#define VELMORA_TOOLS_TFGEN_REFUSED_UPDATE_H_

#include <optional>
#include <string>
#include <vector>

#include <yaml-cpp/yaml.h>

#include "tools/tfgen/model.h"

namespace tfgen {

// True when the `update:` mapping `n` refuses the update.
bool RefusesUpdate(const YAML::Node& n);

// Reads the `update:` mapping `n` into `api.update` (its summary and the
// refusal's detail); the error's text (after "<file>: api: update: ") when
// either is not a text, the mapping names anything beside them, there is no
// read (a `read:` call or a Get hook) whose answer the step's stands for,
// or an Update hook stands for the step.
std::optional<std::string> ReadRefusedUpdate(const YAML::Node& n, Api& api);

// The Frame's `Update` of a refused update, each line without its newline;
// none for any other update.
std::vector<std::string> EmitRefusedUpdate(const Api& api);

}  // namespace tfgen

#endif  // VELMORA_TOOLS_TFGEN_REFUSED_UPDATE_H_
