// The reset of a setting written whole that is a list: its write sent with
// the list empty (`write: {..., reset: {call: C, path: [...], body: B, empty:
// items, summary: S}}`), as codegen/README.md ("A setting written whole")
// describes it: the Frame's `Reset`, which sends the body `B`'s record with
// its list `empty` and nothing else, a 404 (the scope is gone) or the
// record being done and any other answer the error `S`; `answer: JSON202`
// names the field of the record, and with `missing: error` a 404 is the
// error too.
#ifndef VELMORA_TOOLS_TFGEN_EMPTY_RESET_H_
#define VELMORA_TOOLS_TFGEN_EMPTY_RESET_H_

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <yaml-cpp/yaml.h>

#include "tools/tfgen/model.h"

namespace tfgen {

// Reads `reset` of the write `n` into `w`: its call, the attributes of its
// path (`path_value` gives each one's C++ from a model), a body the section
// names and the JSON name of that body's list, and the error's summary; the
// error's text when it does not fit (a Reset or Kept hook beside it, or a
// setting destroy keeps).
std::optional<std::string> ReadEmptyReset(const YAML::Node& n, const Api& api, ApiWrite& w,
                                          const std::function<std::string(const std::string&)>& path_value);

// The Shape's `Reset`, or nothing.
std::vector<std::string> EmptyResetLines(const Api& api, const ApiWrite& w);

}  // namespace tfgen

#endif  // VELMORA_TOOLS_TFGEN_EMPTY_RESET_H_
