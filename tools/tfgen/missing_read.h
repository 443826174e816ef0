// A read whose 404 is its error (`read: {..., missing: error}` in a
// description's `api:` section, codegen/README.md, "A read whose 404 is an
// error"), for a read that answers for more than the object (its project's
// listing, whose 404 says nothing of the object): the Frame's `Get` gives
// such an answer as the HTTP error, which the frame's read reports, and the
// object is never taken as gone for it.
#ifndef VELMORA_TOOLS_TFGEN_MISSING_READ_H_
#define VELMORA_TOOLS_TFGEN_MISSING_READ_H_

#include <optional>
#include <string>
#include <vector>

#include <yaml-cpp/yaml.h>

#include "tools/tfgen/model.h"

namespace tfgen {

// Reads `missing` of the step `step`'s mapping `n` into `c`; the error's
// text (after "<file>: api: <step>: ") for another step than the read, a
// value other than `error`, or a read without a call of its own.
std::optional<std::string> ReadMissingRead(const YAML::Node& n, const std::string& step, ApiCall& c);

// The Frame's `Get` whose call is `call` (the client's call with its
// arguments), each line without its newline.
std::vector<std::string> MissingReadGetLines(const std::string& call);

}  // namespace tfgen

#endif  // VELMORA_TOOLS_TFGEN_MISSING_READ_H_
