// A create asked again while the platform answers one status (`create:
// {..., repeat: {status: S, every: E, within: W}}`), as codegen/README.md
// ("A create asked again while the platform is not ready") describes it:
// the Frame's `Create` sends its call through common::RepeatedWhile, which
// sends again every `E` while the answer has status `S`, until `W` after the
// first attempt; `E` and `W` are the area's constants. Each attempt goes
// under the client's random key, as an answer of that status made nothing.
//
// ReadRepeatedCreate reads the form into a create's call;
// RepeatedCreateHead wraps the call of the Frame's create head in it. Pure.
#ifndef VELMORA_TOOLS_TFGEN_REPEATED_CREATE_H_
#define VELMORA_TOOLS_TFGEN_REPEATED_CREATE_H_

#include <optional>
#include <string>
#include <vector>

#include <yaml-cpp/yaml.h>

#include "tools/tfgen/model.h"

namespace tfgen {

// Reads `repeat` of the step `n` into `c` (nothing when it has none); the
// error's text when it does not fit: a create's, of the frame's own create
// under the client's random key, a status from 400 to 599, and the area's
// constants for `every` and `within`.
std::optional<std::string> ReadRepeatedCreate(const YAML::Node& n, const std::string& step, ApiCall& c);

// The lines of the create head `head` (listed_create.h's CreateHeadLines)
// with its call sent through common::RepeatedWhile when `c` repeats; else
// `head` as it is.
std::vector<std::string> RepeatedCreateHead(const ApiCall& c, std::vector<std::string> head);

}  // namespace tfgen

#endif  // VELMORA_TOOLS_TFGEN_REPEATED_CREATE_H_
