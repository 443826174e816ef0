// A read whose record, while in one state, is asked for again by another
// call of the object (`read_again: {state: S, call: C}` in the `api:`
// section), as codegen/README.md ("A read that asks again while the record
// is in a state") describes it: a pending delegation checked again on every
// refresh. The header holds `GetReadAgain`, which the Frame takes as its
// `Get`: the read's call, and, while its record's `state` is S, the call C on
// the read's path, whose record replaces the read's when it answers one; a
// call C that fails changes nothing.
//
// ReadReadAgain reads the form into `api` (naming the function as its Get
// hook), giving the error's text when it does not fit; ReadAgainLines gives
// the function (each line with its newline), none without the form. Pure.
#ifndef VELMORA_TOOLS_TFGEN_READ_AGAIN_H_
#define VELMORA_TOOLS_TFGEN_READ_AGAIN_H_

#include <optional>
#include <string>
#include <vector>

#include <yaml-cpp/yaml.h>

#include "tools/tfgen/model.h"

namespace tfgen {

// Reads `read_again` of the `api:` section `n` of `r` into `api`: the state
// (a text) and the call (an identifier), beside a frame read that names its
// call and path and no Get hook.
std::optional<std::string> ReadReadAgain(const YAML::Node& n, const Resource& r, Api& api);

// The header's GetReadAgain, or "".
std::string ReadAgainLines(const Resource& r);

// The headers the function needs, none without the form.
std::vector<std::string> ReadAgainIncludes(const Api& api);

}  // namespace tfgen

#endif  // VELMORA_TOOLS_TFGEN_READ_AGAIN_H_
