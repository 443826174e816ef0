// The attribute rules a description may name: validators, plan modifiers
// and static defaults, each checked against the attribute it sits on and
// resolved to the C++ expression the emitter writes.
//
// Errors are texts without a place; the loader puts the file and attribute
// in front. All functions are pure.
#ifndef VELMORA_TOOLS_TFGEN_RULES_H_
#define VELMORA_TOOLS_TFGEN_RULES_H_

#include <string>

#include <yaml-cpp/yaml.h>

#include "base/error.h"
#include "tools/tfgen/model.h"

namespace tfgen {

// The kind of the value a rule looks at; `element` for list, set and map.
struct RuleTarget {
  Kind kind = Kind::kString;
  Kind element = Kind::kString;
};

struct ResolvedValidator {
  std::string code;     // "tf::validator::StringOneOf({\"running\", \"stopped\"})"
  bool shared = false;  // calls internal/validators
  bool refuses_empty = false;  // refuses a configured "" (path_parts.cpp)
};

// One entry of a `validators` list: a mapping with a single key (see
// codegen/README.md for the keys and the kinds they apply to).
base::Result<ResolvedValidator> ResolveValidator(const YAML::Node& entry, RuleTarget target);

struct ResolvedPlanModifier {
  std::string code;     // "tf::planmodifier::RequiresReplace()"
  bool shared = false;  // calls internal/resources/common
};

// One entry of a `plan_modifiers` list: "use_state_for_unknown",
// "requires_replace", on a collection
// "requires_replace_empty_is_null" (the resources' shared replacement of a
// list whose null and empty values are one), or, on a list of strings,
// "same_members_keep_state" (the resources' shared modifier of a list the
// platform answers in an order of its own).
base::Result<ResolvedPlanModifier> ResolvePlanModifier(const YAML::Node& entry, RuleTarget target);

// The `default` of an attribute: a scalar for string, int64, bool and
// float64 attributes, a sequence of strings for a list or set of strings, a
// mapping of strings for a map of strings.
base::Result<std::string> ResolveDefault(const YAML::Node& value, RuleTarget target);

// "string", "int64", "list", "single_nested", ... and back.
const char* KindName(Kind kind);
bool KindFromName(const std::string& name, Kind& out);
bool IsPrimitive(Kind kind);
bool IsCollection(Kind kind);  // list, set, map of a primitive
bool IsNested(Kind kind);

}  // namespace tfgen

#endif  // VELMORA_TOOLS_TFGEN_RULES_H_
