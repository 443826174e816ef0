// The `statements` attribute of custom policies, custom roles and resource
// policies: the rule that keeps a configured list the platform's answer says
// the same as. The planned list goes into each type's generated body and the
// answer's records become the state through each type's generated copy.
// Only the shape is checked here (and the closed vocabularies, by the
// schema's validators); every other rule is the platform's.
#ifndef VELMORA_INTERNAL_RESOURCES_IAM_STATEMENTS_H_
#define VELMORA_INTERNAL_RESOURCES_IAM_STATEMENTS_H_

#include "framework/types/collection.h"

namespace iam {

// `kept` (the planned value, or in a read the stored one) when it says what
// `from_api` says: the same statements once sent (a body leaves out null
// string elements and null conditions) and once a configured empty
// `conditions`, which the platform never echoes, is left out; else
// `from_api`.
tf::types::ListValue keepEquivalentStatements(const tf::types::ListValue& kept, tf::types::ListValue from_api);

}  // namespace iam

#endif  // VELMORA_INTERNAL_RESOURCES_IAM_STATEMENTS_H_
