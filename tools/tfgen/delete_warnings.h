// A delete that, on the statuses it names, warns instead of failing
// (`delete: {..., warn: {409: {summary: S, detail: D}}}`), as
// codegen/README.md ("A delete that warns") describes it: the Frame's
// `Warns(model, status)`, which common::resourceFrame's delete
// (common::DeleteOrWarn) asks about an answer its `Gone` does not take.
#ifndef VELMORA_TOOLS_TFGEN_DELETE_WARNINGS_H_
#define VELMORA_TOOLS_TFGEN_DELETE_WARNINGS_H_

#include <optional>
#include <string>

#include <yaml-cpp/yaml.h>

#include "tools/tfgen/model.h"

namespace tfgen {

// Reads `warn` of the delete `n` (its statuses 400 to 599, each a mapping
// of its `summary` and an optional `detail`, whose "{attribute}" parts are
// the texts of top-level string attributes; no detail: the platform's error
// text) into `api`; the error's text when it does not fit: a delete that
// warns names its `gone`, takes no wait, and warns on no status it takes.
std::optional<std::string> ReadWarnings(const YAML::Node& n, const Resource& r, Api& api);

// `text` as a C++ expression of its text, its "{attribute}" parts the model
// `m`'s texts; none when a part names no string attribute.
std::optional<std::string> DetailExpression(const std::string& text, const Resource& r);

// The Frame's `Warns`, or "".
std::string WarningLines(const Api& api);

}  // namespace tfgen

#endif  // VELMORA_TOOLS_TFGEN_DELETE_WARNINGS_H_
