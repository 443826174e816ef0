// The resource's own plan rules (`plan_rules:` in the `api:` section), as
// codegen/README.md ("The resource's own plan rules") describes them: the
// Frame's `Schema` is the generated schema with modifiers added behind an
// attribute's own (`add:`, or in front of them, `add_first:`). Besides the
// modifiers an attribute's `plan_modifiers` takes, `add:` takes one of the
// resources' runtime (internal/resources/common), which the generated
// schema module cannot call, and the area's own (`area:`):
//
//   {alias_replace: {current: A, alias: B, description: D}}    a string, either spelling
#ifndef VELMORA_TOOLS_TFGEN_PLAN_RULES_H_
#define VELMORA_TOOLS_TFGEN_PLAN_RULES_H_

#include <optional>
#include <string>
#include <vector>

#include <yaml-cpp/yaml.h>

#include "tools/tfgen/model.h"

namespace tfgen {

// Reads `plan_rules` of the `api:` section `n` into `api`: `add:`, a
// mapping of top-level attributes of `r` to sequences of modifiers, and
// `add_first:`, at least one of them; not beside a `Schema` hook.
std::optional<std::string> ReadPlanRules(const YAML::Node& n, const Resource& r, Api& api);

// The lines of the Frame's `Schema` function, none without the form.
std::vector<std::string> PlanRulesSchema(const Resource& r);

// The headers of the runtime the Frame's `Schema` calls.
std::vector<std::string> PlanRuleIncludes(const Resource& r);

}  // namespace tfgen

#endif  // VELMORA_TOOLS_TFGEN_PLAN_RULES_H_
