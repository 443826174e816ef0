// A step of the new object's own once the create has written it (`create:
// {..., after: {summary: S}}` with `hooks: {AfterCreate: area::function}`),
// as codegen/README.md ("A step after the create") describes it: the
// Frame's `kAfterCreate` and `AfterCreate`, which common::resourceFrame's
// create calls with the model as the create sent it and as it was written.
//
// ReadAfterCreate reads a create's `after` into its section; AfterCreateLines
// gives the Frame's lines (each with its newline), none without it. Pure.
#ifndef VELMORA_TOOLS_TFGEN_AFTER_CREATE_H_
#define VELMORA_TOOLS_TFGEN_AFTER_CREATE_H_

#include <optional>
#include <string>

#include <yaml-cpp/yaml.h>

#include "tools/tfgen/model.h"

namespace tfgen {

// Reads `after` of the create `n` into `api`: a mapping of its error's
// `summary`, the step itself the AfterCreate hook; the error's text when it
// does not fit (a summary without the hook, the hook without a summary, or
// a create that is not the frame's).
std::optional<std::string> ReadAfterCreate(const YAML::Node& n, Api& api);

// The Frame's kAfterCreate, or "".
std::string AfterCreateLines(const Api& api);

}  // namespace tfgen

#endif  // VELMORA_TOOLS_TFGEN_AFTER_CREATE_H_
