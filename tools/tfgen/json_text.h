// A text attribute that holds a JSON object (`json:` in an attribute's
// `api:` mapping, codegen/README.md, "A JSON text"): the copy keeps the
// held text while the answer's document means the same value
// (common::ReadJSONText), and each body that sends it sends the object the
// text holds (common::SendJSONObject), a text that holds none ending the
// body there. `json: members` is a document the platform completes
// ("A document the platform completes"): the copy, told what the answer is
// to, keeps the planned text after a write and the held one after a read
// while its members agree (common::ReadJSONMembers), and the bodies send it
// in place (common::SendJSONMembers).
#ifndef VELMORA_TOOLS_TFGEN_JSON_TEXT_H_
#define VELMORA_TOOLS_TFGEN_JSON_TEXT_H_

#include <optional>
#include <string>
#include <vector>

#include <yaml-cpp/yaml.h>

#include "tools/tfgen/model.h"

namespace tfgen {

// Reads `json` of the `api:` mapping `n` of the attribute `a` (a member of
// a nested object when `member`) into `f`: `object`, `{headers: NAME}`
// for an object whose top-level member NAME holds HTTP headers, or
// `members`. The error's text when the attribute is no top-level string (or,
// for `members`, is computed alone), or when a read or send rule stands
// beside it.
std::optional<std::string> ReadJSONText(const YAML::Node& n, const Attribute& a, bool member, ApiField& f);

// The copy's line of a JSON text attribute, without its newline; none for
// any other attribute.
std::optional<std::string> JSONReadLine(const Attribute& a);

// A body's lines of a JSON text attribute, each without its newline; none
// for any other attribute.
std::vector<std::string> JSONSendLines(const Attribute& a);

}  // namespace tfgen

#endif  // VELMORA_TOOLS_TFGEN_JSON_TEXT_H_
