// The plan modifiers of DNS names and of inputs no read gives back, as
// codegen/README.md ("Plan modifiers of DNS names and of inputs no read
// gives back") describes them: `same_dns_name` on a string,
// `same_dns_names` (or `{same_dns_names: {without: ATTRIBUTE}}`) on a set or
// list of strings, `trailing_dot` (or `{trailing_dot: ignore_case}`) on a
// string, `{requires_replace_unless_new: NOUN}` on any input, and
// `{requires_replace_of_either: {current, alias, description}}` on either
// spelling of a renamed string input, resolved to their runtime in
// internal/resources/common.
//
// ResolveNamePlanModifier resolves one `plan_modifiers` entry that is one
// of them, nothing for any other entry; CheckNamePlanModifiers checks, once
// the attributes are read, that each `without` names a top-level string
// attribute. Pure.
#ifndef VELMORA_TOOLS_TFGEN_NAME_PLAN_MODIFIERS_H_
#define VELMORA_TOOLS_TFGEN_NAME_PLAN_MODIFIERS_H_

#include <optional>
#include <string>

#include <yaml-cpp/yaml.h>

#include "base/error.h"
#include "tools/tfgen/model.h"
#include "tools/tfgen/rules.h"

namespace tfgen {

// The modifier `entry` names, or its refusal's text (without a place);
// nullopt when `entry` is none of these forms.
std::optional<base::Result<ResolvedPlanModifier>> ResolveNamePlanModifier(const YAML::Node& entry,
                                                                          RuleTarget target);

// The refusal's text (naming the attribute) when a `same_dns_names` of a
// top-level attribute of `r` leaves out an attribute that is not a
// top-level string attribute of `r`; nullopt when every one does.
std::optional<std::string> CheckNamePlanModifiers(const Resource& r);

}  // namespace tfgen

#endif  // VELMORA_TOOLS_TFGEN_NAME_PLAN_MODIFIERS_H_
