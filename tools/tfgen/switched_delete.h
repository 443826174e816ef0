// A delete that first switches off a flag the object holds on (`api:
// switched_off_before_delete: {attribute: A, warn: W, log_id: L}`), as
// codegen/README.md ("A delete after a switch turned off") describes it:
// before the waited delete, a known true A is sent false by the update's
// call, alone in its body; a call that fails only logs the warning W (with
// the object's id under L and the error under "err"), and the delete
// decides.
//
// ReadSwitchedDelete reads the form into the section; SwitchOffLines gives
// the lines the waited delete's Delete starts with, none without it. Pure.
#ifndef VELMORA_TOOLS_TFGEN_SWITCHED_DELETE_H_
#define VELMORA_TOOLS_TFGEN_SWITCHED_DELETE_H_

#include <optional>
#include <string>
#include <vector>

#include <yaml-cpp/yaml.h>

#include "tools/tfgen/model.h"

namespace tfgen {

// Reads `switched_off_before_delete` of the `api:` section `n` of `r` into
// `api`: A an optional bool attribute the update's body sends, W a text, L
// a log field's name; the delete is the frame's waited delete (`wait:
// {noun, accepted}`) and the update of the frame's form. The error's text
// when it does not fit.
std::optional<std::string> ReadSwitchedDelete(const YAML::Node& n, const Resource& r, Api& api);

// The Delete's first lines (each without its newline), none without the
// form.
std::vector<std::string> SwitchOffLines(const Resource& r);

}  // namespace tfgen

#endif  // VELMORA_TOOLS_TFGEN_SWITCHED_DELETE_H_
