// The filter of velmora_iam_actions over the platform's action catalog.
#ifndef VELMORA_INTERNAL_DATASOURCES_IAM_ACTIONS_H_
#define VELMORA_INTERNAL_DATASOURCES_IAM_ACTIONS_H_

#include <string_view>
#include <vector>

#include "api/gen/identity.gen.h"

namespace iam {

// The actions that pass, in catalog order: with a non-empty `service`, those
// whose service is it or whose name begins with it and ":"; with
// `mutating_only`, those that write. Bytes compare exactly.
std::vector<gen::ActionInfo> filterActions(const std::vector<gen::ActionInfo>& actions, std::string_view service,
                                           bool mutating_only);

}  // namespace iam

#endif  // VELMORA_INTERNAL_DATASOURCES_IAM_ACTIONS_H_
