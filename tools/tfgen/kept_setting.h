// A setting that destroy leaves on the platform (`destroy: keeps` in a
// description's `write:` mapping, codegen/README.md, "A setting written
// whole"): the resource only leaves the state, nothing is sent, and the
// Frame holds a `Kept` that always holds, without a `Reset`
// (common::writtenFrame).
//
// ReadKept reads the key into the write; EmitKept gives the Frame's line.
// Pure.
#ifndef VELMORA_TOOLS_TFGEN_KEPT_SETTING_H_
#define VELMORA_TOOLS_TFGEN_KEPT_SETTING_H_

#include <optional>
#include <string>
#include <vector>

#include <yaml-cpp/yaml.h>

#include "tools/tfgen/model.h"

namespace tfgen {

// Reads `destroy` of the `write:` mapping `n` into `w.kept`; the error's
// text when it is not `keeps`, or when a Reset or Kept hook says what
// destroy does instead.
std::optional<std::string> ReadKept(const YAML::Node& n, const Api& api, ApiWrite& w);

// The Frame's `Kept` for a write that keeps, each line without its
// newline; none otherwise.
std::vector<std::string> EmitKept(const ApiWrite& w);

}  // namespace tfgen

#endif  // VELMORA_TOOLS_TFGEN_KEPT_SETTING_H_
