// The fields a request body always sends the same text in
// (`bodies: {create: {record: R, sets: {defaultAction.type: forward}}}`), as
// codegen/README.md ("A body's fixed texts") describes it: the body's
// function ends by setting each field, named by its JSON path, to its text,
// for a field no attribute stands for (the one kind of action a listener
// takes).
//
// ReadBodyConstants reads a body's mapping form; BodyConstantLines gives
// the body function's lines of them. Pure.
#ifndef VELMORA_TOOLS_TFGEN_BODY_CONSTANTS_H_
#define VELMORA_TOOLS_TFGEN_BODY_CONSTANTS_H_

#include <optional>
#include <string>
#include <vector>

#include <yaml-cpp/yaml.h>

#include "tools/tfgen/model.h"

namespace tfgen {

// The refusal's text (after "<file>: api: body <name>: ") when the mapping
// `n` is not {record: R, sets: {<json path>: <text>, ...}}, with at least one
// field; sets body's type and constants.
std::optional<std::string> ReadBodyConstants(const YAML::Node& n, ApiBody& body);

// `  body.<Member> = "<text>";` for each of the body's fixed fields.
std::vector<std::string> BodyConstantLines(const ApiBody& body);

}  // namespace tfgen

#endif  // VELMORA_TOOLS_TFGEN_BODY_CONSTANTS_H_
