// The plan modifier of the names the platform keeps with a final dot: the
// zone's `name` and the resolver rule's `domain`.
#ifndef VELMORA_INTERNAL_RESOURCES_DNS_PLANMODIFIERS_H_
#define VELMORA_INTERNAL_RESOURCES_DNS_PLANMODIFIERS_H_

#include "framework/planmodifier/planmodifier.h"
#include "framework/resource/resource.h"
#include "internal/resources/common/keep_prior_plan.h"

namespace dns {

// Plans the configured text, so that a name configured without its final
// dot is planned as written (the CLI refuses a plan that changes a
// configured value; the dot is added when the name is sent). Where the
// prior state holds the same name but for the final dot (and, with
// `ignore_case`, but for letter case under simple case folding), the plan
// keeps the prior value, so that adding or dropping the dot plans no change
// and no replacement. Null, unknown and empty values are left as planned.
tf::planmodifier::ModifierPtr trailingDotPlanModifier(bool ignore_case = false);

// The resource-level step after the modifiers (the framework opens every
// computed value when the plan differs from the state, as a name that gained
// or lost its final dot does, although the modifier planned the stored name).
using common::keepPriorWhenInputsUnchanged;

}  // namespace dns

#endif  // VELMORA_INTERNAL_RESOURCES_DNS_PLANMODIFIERS_H_
