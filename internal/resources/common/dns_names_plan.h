// Plan modifiers that keep stored DNS names spelt as the platform keeps them
// (lower case, with a final dot), so that a state read after an import, or a
// configuration in other letter case, does not replace a working object.
// The descriptions add them by their plan rules (add_first), before the
// modifiers that would replace the object.
#ifndef VELMORA_INTERNAL_RESOURCES_COMMON_DNS_NAMES_PLAN_H_
#define VELMORA_INTERNAL_RESOURCES_COMMON_DNS_NAMES_PLAN_H_

#include <string>
#include <string_view>

#include "framework/planmodifier/planmodifier.h"

namespace common {

// A string attribute: plans the stored value while the configuration names
// the same DNS name in other letter case.
tf::planmodifier::ModifierPtr keepSameDomainName();

// A set of names: plans the stored set while the configuration names the
// same DNS names (sameNames: letter case, order, surrounding white space,
// duplicates); with `domain_attribute`, the stored value of that attribute
// is left out of both first.
tf::planmodifier::ModifierPtr keepSameNameSet(std::string domain_attribute = "");

// A name the platform keeps with a final dot (a zone's name, a resolver
// rule's domain): plans the configured text, so that a name configured
// without its final dot is planned as written (the CLI refuses a plan that
// changes a configured value; the dot is added when the name is sent).
// Where the prior state holds the same name but for the final dot (and,
// with `ignore_case`, but for letter case under simple case folding), the
// plan keeps the prior value, so that adding or dropping the dot plans no
// change and no replacement. Null, unknown and empty values are left as
// planned.
tf::planmodifier::ModifierPtr keepNameWithFinalDot(bool ignore_case = false);

// `name` with one "." appended unless it is empty or already ends in one:
// the form the platform keeps and is sent (codegen's send rule
// with_final_dot).
std::string withTrailingDot(std::string_view name);

// True when `a` and `b` are the same name once each has its final dot
// ("example.com" and "example.com."); with `ignore_case`, also when they
// differ only in letter case under Unicode simple case folding
// (internal/textutil/simple_fold.h).
bool sameDottedName(std::string_view a, std::string_view b, bool ignore_case);

}  // namespace common

#endif  // VELMORA_INTERNAL_RESOURCES_COMMON_DNS_NAMES_PLAN_H_
