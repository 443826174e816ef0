// The waits a description declares on its record's status (`status_waits:`
// in the `api:` section, codegen/README.md, "A wait on the record's
// status"): each named wait reads the object by the description's read call
// through the area's wait loop until the status is one it waits for, one it
// fails on, or one that says the object is going away, each ending in a text
// of the description's. The generated `_api.h` gives each as an inline
// function of the module's namespace, which the area's steps and an accepted
// create's `wait:` call.
//
// ReadStatusWaits reads them into the api; StatusWaitFunctions writes the
// functions. Pure.
#ifndef VELMORA_TOOLS_TFGEN_STATUS_WAIT_H_
#define VELMORA_TOOLS_TFGEN_STATUS_WAIT_H_

#include <optional>
#include <string>

#include <yaml-cpp/yaml.h>

#include "tools/tfgen/model.h"

namespace tfgen {

// Reads `status_waits` of the `api:` mapping `n` into `api`: a mapping of
// function names (UpperCamel) to waits, each with `by` (the area's loop, a
// qualified name), `not_found` (the text of a 404), `done` (the statuses it
// waits for), `failed` (a mapping of statuses to texts), `gone` (the text of
// a status velmoraclient::IsGoneState names) and `late` (the text once its
// time passed). The error's text (after "api: ") when one does not fit: a
// wait needs the record and the read, a status in two of its lists, an
// unknown key or placeholder.
std::optional<std::string> ReadStatusWaits(const YAML::Node& n, Api& api);

// The functions of the waits, each after a blank line; "" for none.
std::string StatusWaitFunctions(const Resource& r);

}  // namespace tfgen

#endif  // VELMORA_TOOLS_TFGEN_STATUS_WAIT_H_
