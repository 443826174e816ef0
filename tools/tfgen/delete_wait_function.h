// The wait of a delete in its own time (`delete: wait: {timeout: ...}`,
// wait_steps.h) given also as an inline function of the module's namespace
// (`as: F` in the wait), as codegen/README.md ("Steps that wait") describes
// it: for a caller that sent the delete itself, `F(ctx, client, clock, <the
// read's path>, diags)` reads the object by the read call as the delete's
// wait does, with its interval, time, first pause and late text, and adds
// the delete's summary with the wait's error.
//
// ReadDeleteWaitFunction reads `as` of the wait `n` into the delete's call
// `c`; CheckDeleteWaitFunction checks it against the read, once the api
// section is read; DeleteWaitFunction gives the header's function (each
// line with its newline), "" without the form. Pure.
#ifndef VELMORA_TOOLS_TFGEN_DELETE_WAIT_FUNCTION_H_
#define VELMORA_TOOLS_TFGEN_DELETE_WAIT_FUNCTION_H_

#include <optional>
#include <string>

#include <yaml-cpp/yaml.h>

#include "tools/tfgen/model.h"

namespace tfgen {

// Reads `as` (an UpperCamel function name) of the wait `n`.
std::optional<std::string> ReadDeleteWaitFunction(const YAML::Node& n, ApiCall& c);

// A delete's `as` reads by the read call, whose path is of text attributes.
std::optional<std::string> CheckDeleteWaitFunction(const Resource& r);

// The function, after a blank line, or "".
std::string DeleteWaitFunction(const Resource& r);

}  // namespace tfgen

#endif  // VELMORA_TOOLS_TFGEN_DELETE_WAIT_FUNCTION_H_
