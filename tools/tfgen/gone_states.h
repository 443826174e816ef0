// A record that says its object is gone by its state (`gone_states: [S,
// ...]` in the `api:` section), as codegen/README.md ("A read whose record
// says it is gone") describes it: the Frame's `ReadsGone`,
// common::StateIsOneOf of the record and those states, so that a read of
// such a record removes the resource as a 404 does.
#ifndef VELMORA_TOOLS_TFGEN_GONE_STATES_H_
#define VELMORA_TOOLS_TFGEN_GONE_STATES_H_

#include <optional>
#include <string>

#include <yaml-cpp/yaml.h>

#include "tools/tfgen/model.h"

namespace tfgen {

// Reads `gone_states` of the `api:` section `n` into `api`: a list of
// states, none empty or twice, of a type whose read is the frame's call and
// copies the record by Sync (no Find, Found or ReadsGone hook, no listing).
std::optional<std::string> ReadGoneStates(const YAML::Node& n, Api& api);

// The Frame's ReadsGone, or "".
std::string GoneStatesLines(const Api& api);

}  // namespace tfgen

#endif  // VELMORA_TOOLS_TFGEN_GONE_STATES_H_
