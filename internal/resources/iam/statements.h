// The `statements` attribute of custom policies, custom roles and resource
// policies: the rule that keeps a configured list the platform's answer says
// the same as, in their copies and their plans.
#ifndef VELMORA_INTERNAL_RESOURCES_IAM_STATEMENTS_H_
#define VELMORA_INTERNAL_RESOURCES_IAM_STATEMENTS_H_

#include "framework/planmodifier/planmodifier.h"
#include "framework/types/collection.h"

namespace iam {

// `kept` (the planned value, or in a read the stored one) when it says what
// `from_api` says: the same statements once sent (a body leaves out null
// string elements and null conditions) and once a configured empty
// `conditions`, which the platform never echoes, is left out, in any order
// of the statements, of their actions, not-actions, ARNs and conditions and
// of a condition's values (the platform keeps none of these orders); else
// `from_api`.
tf::types::ListValue keepEquivalentStatements(const tf::types::ListValue& kept, tf::types::ListValue from_api);

// The plan modifier of `statements`: a configuration that says what the
// stored statements say (keepEquivalentStatements) plans the stored list, so
// that an import, which stores the platform's order, plans no change.
tf::planmodifier::ModifierPtr statementsKeepStoredOrder();

}  // namespace iam

#endif  // VELMORA_INTERNAL_RESOURCES_IAM_STATEMENTS_H_
