// The hooks of velmora_iam_actions, a generated data source: its read of the
// platform's action catalog and its filter over it.
#ifndef VELMORA_INTERNAL_DATASOURCES_IAM_ACTIONS_H_
#define VELMORA_INTERNAL_DATASOURCES_IAM_ACTIONS_H_

#include <string_view>
#include <vector>

#include "api/gen/identity.gen.h"
#include "base/context.h"
#include "base/error.h"
#include "codegen/generated/data_source_iam_actions.h"
#include "framework/diag/diagnostics.h"
#include "internal/resources/common/client_api.h"

namespace iam {

// The actions that pass, in catalog order: with a non-empty `service`, those
// whose service is it or whose name begins with it and ":"; with
// `mutating_only`, those that write. Bytes compare exactly.
std::vector<gen::ActionInfo> filterActions(const std::vector<gen::ActionInfo>& actions, std::string_view service,
                                           bool mutating_only);

// velmora_iam_actions' model of the catalog its read got (the frame's
// Convert): the configuration with the actions that pass its filter, their
// names and their details.
data_source_iam_actions::IamActionsModel actionsOfCatalog(const gen::ActionCatalog& catalog,
                                                          const data_source_iam_actions::IamActionsModel& config,
                                                          tf::diag::Diagnostics& diags);

// The frame's Get: the whole catalog, no parameter of the call set.
base::Result<gen::ListIamActionsResponse> listActions(const common::clientAPI& c, const base::Context& ctx,
                                                      const data_source_iam_actions::IamActionsModel& config);

}  // namespace iam

#endif  // VELMORA_INTERNAL_DATASOURCES_IAM_ACTIONS_H_
