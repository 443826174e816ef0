// An update sent only when an input it sends changed (`update: {call: C,
// path: P, body: B, summary: S, sent_when_changed: [a, ...]}`), as
// codegen/README.md ("An update sent only when its inputs changed")
// describes it: the Frame's `Update` writes the state itself. When a
// listed attribute's planned value is known and differs from the prior
// one, the body goes by the call on the prior state's path; otherwise
// nothing is sent and the read call reads the object again (what changed
// is the provider's alone). Either answer's record, copied by `Sync`, is
// the state; a call that fails, or an answer without the record, is the
// error `S` (common::Record).
//
// CheckChangedUpdate checks the attributes against the description;
// ChangedUpdateLines gives the Frame's lines (each without its newline).
// Pure.
#ifndef VELMORA_TOOLS_TFGEN_CHANGED_UPDATE_H_
#define VELMORA_TOOLS_TFGEN_CHANGED_UPDATE_H_

#include <optional>
#include <string>
#include <vector>

#include <yaml-cpp/yaml.h>

#include "tools/tfgen/model.h"

namespace tfgen {

// Reads `sent_when_changed` of the update `n` into `c`; the error's text
// when it is not a list of names.
std::optional<std::string> ReadChangedUpdate(const YAML::Node& n, ApiCall& c);

// The error's text when the update's attributes are not top-level
// attributes, or the update has no read to read again by, a wait, or a
// hook of its own; none otherwise (or for any other update).
std::optional<std::string> CheckChangedUpdate(const Resource& r);

// The Frame's `Update`.
std::vector<std::string> ChangedUpdateLines(const Resource& r);

}  // namespace tfgen

#endif  // VELMORA_TOOLS_TFGEN_CHANGED_UPDATE_H_
