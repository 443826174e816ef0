// An identifier alias (`identifier_alias: {attribute: A, kind: K}` in the
// `api:` section), as codegen/README.md ("An identifier alias") describes
// it: an optional, computed text that repeats the object's own `id` under
// the API's name, whose configured value the plan refuses unless it is that
// identifier. The Frame's `PlanRules` is common::refuseForeignAlias of the
// attribute, its texts naming the object `K`.
#ifndef VELMORA_TOOLS_TFGEN_IDENTIFIER_ALIAS_H_
#define VELMORA_TOOLS_TFGEN_IDENTIFIER_ALIAS_H_

#include <optional>
#include <string>

#include <yaml-cpp/yaml.h>

#include "tools/tfgen/model.h"

namespace tfgen {

// Reads `identifier_alias` of the `api:` section `n` into `api`: a mapping
// of `attribute`, an optional and computed string attribute that the answer's
// `id` fills and no body sends, and `kind`, the object's name in the texts.
// The type has a string `id`, is a unit of its area and names no PlanRules
// hook.
std::optional<std::string> ReadIdentifierAlias(const YAML::Node& n, const Resource& r, Api& api);

// The Frame's PlanRules, or "".
std::string IdentifierAliasLines(const Api& api);

}  // namespace tfgen

#endif  // VELMORA_TOOLS_TFGEN_IDENTIFIER_ALIAS_H_
