// The read of velmora_iam_actions (the rest of it is generated from
// codegen/data_sources) and its filter over the platform's action catalog.
#ifndef VELMORA_INTERNAL_DATASOURCES_IAM_ACTIONS_H_
#define VELMORA_INTERNAL_DATASOURCES_IAM_ACTIONS_H_

#include <string_view>
#include <vector>

#include "api/gen/identity.gen.h"
#include "base/context.h"
#include "codegen/generated/data_source_iam_actions.h"
#include "framework/datasource/datasource.h"
#include "internal/resources/common/client_api.h"

namespace iam {

// The actions that pass, in catalog order: with a non-empty `service`, those
// whose service is it or whose name begins with it and ":"; with
// `mutating_only`, those that write. Bytes compare exactly.
std::vector<gen::ActionInfo> filterActions(const std::vector<gen::ActionInfo>& actions, std::string_view service,
                                           bool mutating_only);

// velmora_iam_actions' read: the catalog's actions that pass the
// configured filter, their names and their details.
void readActions(const common::clientAPI& client, const base::Context& ctx,
                 data_source_iam_actions::IamActionsModel& model, tf::datasource::ReadResponse& resp);

}  // namespace iam

#endif  // VELMORA_INTERNAL_DATASOURCES_IAM_ACTIONS_H_
