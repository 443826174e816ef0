// Plan modifiers that keep stored DNS names spelt as the platform keeps them
// (lower case), so that a state read after an import, or a configuration in
// other letter case, does not replace a working object. The generated
// schemas name them (codegen's same_dns_name and same_dns_names); they come
// before the modifiers that would replace the object.
#ifndef VELMORA_INTERNAL_RESOURCES_COMMON_DNS_NAMES_PLAN_H_
#define VELMORA_INTERNAL_RESOURCES_COMMON_DNS_NAMES_PLAN_H_

#include <string>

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

}  // namespace common

#endif  // VELMORA_INTERNAL_RESOURCES_COMMON_DNS_NAMES_PLAN_H_
