// A delete whose call takes parameters of fixed values (`delete: {...,
// params: {Force: true}}`), as codegen/README.md ("A delete with parameters
// of its own") describes it: the Frame's `Delete` sends the call's
// `<Call>Params` with those members set, by address.
//
// SetsParams tells the form; ReadDeleteParams reads it into the call;
// DeleteParamsLines gives the Frame's `Delete` (each line with its newline),
// "" for a delete of another form. Pure.
#ifndef VELMORA_TOOLS_TFGEN_DELETE_PARAMS_H_
#define VELMORA_TOOLS_TFGEN_DELETE_PARAMS_H_

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <yaml-cpp/yaml.h>

#include "tools/tfgen/model.h"

namespace tfgen {

// True when the step `n` names its parameters as a mapping.
bool SetsParams(const YAML::Node& n);

// Reads `params` (each member of the call's parameters, in upper camel
// case, to true or false) of the step `n` into `c`; the error's text when
// the step is not a delete, waits, or a value is not a flag.
std::optional<std::string> ReadDeleteParams(const YAML::Node& n, const std::string& step, ApiCall& c);

// The Frame's `Delete`, `view` the client's member and `path` the call's
// path arguments (", m.Id.ValueString()"), or "".
std::string DeleteParamsLines(const ApiCall& c, const std::string& view, const std::string& path);

// The Frame's static `name` (Get or Delete) that sends the call's
// `<Call>Params` with each of `members` set to its C++ value, by address.
std::string ParamsStepLines(const std::string& name, const std::string& call,
                            const std::vector<std::pair<std::string, std::string>>& members, const std::string& view,
                            const std::string& path);

}  // namespace tfgen

#endif  // VELMORA_TOOLS_TFGEN_DELETE_PARAMS_H_
