// The calls of the object that send one of its bodies and answer its record
// (`calls: {Name: {call:, path:, body:, summary:}}` in the `api:` section),
// as codegen/README.md ("A call of the object with one of its bodies")
// describes it: the module's `_api.h` gets, for each, `Name(tools, ctx,
// plan, diags)`, which sends the body of the plan on the plan's path and
// gives the answer's record, or none with the error added under the summary
// (common::Record), for the area's steps to call (an action the create and
// the update both take).
//
// ReadObjectCalls reads the section's `calls`, giving the error's text when
// it does not fit; ObjectCallLines gives the functions' lines (each with its
// newline), none without the form. Pure.
#ifndef VELMORA_TOOLS_TFGEN_OBJECT_CALLS_H_
#define VELMORA_TOOLS_TFGEN_OBJECT_CALLS_H_

#include <optional>
#include <string>

#include <yaml-cpp/yaml.h>

#include "tools/tfgen/model.h"

namespace tfgen {

// Reads `calls` of the `api:` section `n` into `api`: a mapping of function
// names (UpperCamel) to a call, its path of top-level string attributes, a
// body that `bodies:` names and the summary of its errors.
std::optional<std::string> ReadObjectCalls(const YAML::Node& n, const Resource& r, Api& api);

// The functions' lines, or "".
std::string ObjectCallLines(const Resource& r);

}  // namespace tfgen

#endif  // VELMORA_TOOLS_TFGEN_OBJECT_CALLS_H_
