// The standard plan modifiers. Each works on an attribute of any kind.
#ifndef VELMORA_FRAMEWORK_PLANMODIFIER_STANDARD_H_
#define VELMORA_FRAMEWORK_PLANMODIFIER_STANDARD_H_

#include <functional>
#include <string>

#include "framework/planmodifier/planmodifier.h"

namespace tf::planmodifier {

// Replaces the resource when the planned value differs from the prior one
// (never on create or destroy).
ModifierPtr RequiresReplace();

// Like RequiresReplace, but only when `predicate` says so. The predicate
// may add diagnostics.
using RequiresReplaceIfFunc =
    std::function<void(const base::Context&, const Request&, bool& requires_replace,
                       diag::Diagnostics& diags)>;
ModifierPtr RequiresReplaceIf(RequiresReplaceIfFunc predicate, std::string description,
                              std::string markdown_description);

// Like RequiresReplace, but only when the attribute is set in the
// configuration.
ModifierPtr RequiresReplaceIfConfigured();

// Keeps the prior value where the plan would otherwise be unknown, unless
// the configuration itself is unknown there or the resource is being
// created.
ModifierPtr UseStateForUnknown();

}  // namespace tf::planmodifier

#endif  // VELMORA_FRAMEWORK_PLANMODIFIER_STANDARD_H_
