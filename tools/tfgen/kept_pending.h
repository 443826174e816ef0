// The planned values an update leaves pending (`api: kept_while_pending:
// {body: B, always: [...], sent: [...]}`), as codegen/README.md ("Planned
// values kept while the platform holds them pending") describes it: the
// module's `KeepPlanned(model, plan, body)` copies the planned value of each
// `always` attribute over the model, and of each `sent` one while the body
// B carries its field, so that the state shows what the platform holds as a
// pending modification.
//
// ReadKeptWhilePending reads the form into the section; KeptWhilePendingLines
// gives the function, none without it. Pure.
#ifndef VELMORA_TOOLS_TFGEN_KEPT_PENDING_H_
#define VELMORA_TOOLS_TFGEN_KEPT_PENDING_H_

#include <optional>
#include <string>

#include <yaml-cpp/yaml.h>

#include "tools/tfgen/model.h"

namespace tfgen {

// Reads `kept_while_pending` of the `api:` section `n` of `r` into `api`:
// B a body of `bodies:`, each name a top-level attribute with an API field,
// named once, `sent` not empty. The error's text when it does not fit.
std::optional<std::string> ReadKeptWhilePending(const YAML::Node& n, const Resource& r, Api& api);

// The function's lines in the module's namespace of the `_api.h`, "" without
// the form.
std::string KeptWhilePendingLines(const Resource& r);

}  // namespace tfgen

#endif  // VELMORA_TOOLS_TFGEN_KEPT_PENDING_H_
