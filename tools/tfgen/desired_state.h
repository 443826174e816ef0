// A create that takes no state of its own, followed by an update of the
// desired one (`create: {..., desired: {attribute: A, summary: S, copy: C}}`),
// as codegen/README.md ("A create followed by a desired-state update")
// describes it: the Frame's `kDesired`, `Desires` and `UpdateDesired` (and,
// with `copy: attribute`, `SyncDesired`), which common::resourceFrame's
// create calls once the created object is written.
#ifndef VELMORA_TOOLS_TFGEN_DESIRED_STATE_H_
#define VELMORA_TOOLS_TFGEN_DESIRED_STATE_H_

#include <optional>
#include <string>

#include <yaml-cpp/yaml.h>

#include "tools/tfgen/model.h"

namespace tfgen {

// Reads `desired` of the create `n` into `c`: `attribute` (the planned
// attribute the create does not take), optionally `summary` (the update's
// error summary; the create's when left out) and `copy` (`record`, the
// update's answer copied as the create's was, or `attribute`, the attribute
// alone). The error's text when it does not fit.
std::optional<std::string> ReadDesiredState(const YAML::Node& n, ApiCall& c);

// The error's text when the desired attribute is not an optional, computed
// text that the update's body sends and the create's does not, or when the
// update is not a call of the frame's form.
std::optional<std::string> CheckDesiredState(const Resource& r);

// The top-level attribute named `name`, or null.
const Attribute* TopAttribute(const Resource& r, const std::string& name);

// The Frame's lines of the update that follows the create, or "".
std::string DesiredStateLines(const Resource& r);

}  // namespace tfgen

#endif  // VELMORA_TOOLS_TFGEN_DESIRED_STATE_H_
