// A delete that turns a chosen status into an error of its own
// (`delete: {..., refuse: {409: {summary: S, detail: D}}}`), as
// codegen/README.md ("A delete that refuses with a text of its own")
// describes it: the Frame's `Refuses(model, status)`, which
// common::resourceFrame's delete (common::DeleteOrRefuse) asks about an
// answer its `Gone` does not take.
#ifndef VELMORA_TOOLS_TFGEN_DELETE_REFUSALS_H_
#define VELMORA_TOOLS_TFGEN_DELETE_REFUSALS_H_

#include <optional>
#include <string>

#include <yaml-cpp/yaml.h>

#include "tools/tfgen/model.h"

namespace tfgen {

// Reads `refuse` of the delete `n` (its statuses 400 to 599, each a mapping
// of its `summary` and `detail`, whose "{attribute}" parts are the texts of
// top-level string attributes and whose one "{error}" is the platform's
// error text) into `api`; the error's text when it does not fit: a delete
// that refuses waits for nothing, does not also warn, and refuses no status
// its `gone` takes.
std::optional<std::string> ReadRefusals(const YAML::Node& n, const Resource& r, Api& api);

// The Frame's `Refuses`, or "".
std::string RefusalLines(const Api& api);

}  // namespace tfgen

#endif  // VELMORA_TOOLS_TFGEN_DELETE_REFUSALS_H_
