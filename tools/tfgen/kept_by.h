// A value the area keeps while it says what the answer says (`kept_by:` in a
// top-level attribute's `api:` mapping, codegen/README.md, "A value the
// area keeps while it means the same"): the copy reads the attribute by its
// rule as it would, then hands the held value and that copy to the area's
// function, whose result is the state (the policy statements, which the
// platform echoes in a form of its own).
#ifndef VELMORA_TOOLS_TFGEN_KEPT_BY_H_
#define VELMORA_TOOLS_TFGEN_KEPT_BY_H_

#include <optional>
#include <string>
#include <utility>

#include <yaml-cpp/yaml.h>

#include "tools/tfgen/model.h"

namespace tfgen {

// Reads `kept_by` of an attribute's `api:` mapping `n` (a top-level
// attribute's when `top`) into `f`: a namespace-qualified function of the
// area, `Value (const Value& held, Value answered)`. The error's text when
// it is no such name, when the attribute is a member of a nested one, or
// when the copy does not read it by a rule (read: none, unanswered, a JSON
// text).
std::optional<std::string> ReadKeptBy(const YAML::Node& n, bool top, ApiField& f);

// "::area::function(m.<Field>, " and ")" around the copy of `a`; two empty
// texts without the form.
std::pair<std::string, std::string> KeptByCall(const Attribute& a);

}  // namespace tfgen

#endif  // VELMORA_TOOLS_TFGEN_KEPT_BY_H_
