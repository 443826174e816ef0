/*
 * Reads the whole action catalogue and narrows it on the client. listActions makes the call
 * without parameters; actionsOfCatalog then takes the two criteria from the configuration, has
 * filterActions apply them, and fills the model from what is left. Names and details come from the
 * same filtered list, so they agree in content and order.
 */
#include "internal/datasources/iam/actions.h"

#include <string>

#include "api/gen/identity.api.gen.h"
#include "codegen/generated/data_source_iam_actions_api.h"
#include "internal/resources/common/model_values.h"

namespace iam {

std::vector<gen::ActionInfo> filterActions(const std::vector<gen::ActionInfo>& actions, std::string_view service,
                                           bool mutating_only) {
  std::vector<gen::ActionInfo> out;
  out.reserve(actions.size());
  // The colon keeps "compute" from matching "computex:Run". For an empty service this is just ":",
  // which the check below never gets to use.
  const std::string prefix = std::string(service) + ":";
  for (const gen::ActionInfo& a : actions) {
    // Either match is enough: "compute:Attach" passes for "compute" even if its service is
    // "storage".
    if (!service.empty() && a.Service != service && !a.Action.starts_with(prefix)) continue;
    if (mutating_only && !a.Mutating) continue;
    out.push_back(a);
  }
  return out;
}

data_source_iam_actions::IamActionsModel actionsOfCatalog(const gen::ActionCatalog& catalog,
                                                          const data_source_iam_actions::IamActionsModel& config,
                                                          tf::diag::Diagnostics& diags) {
  data_source_iam_actions::IamActionsModel model = config;
  // Null and unknown both become an empty service, which switches that criterion off; likewise, an
  // unset flag counts as false.
  const std::string service = Known(model.Service) ? model.Service.ValueString() : std::string();
  const bool mutating_only = Known(model.MutatingOnly) && model.MutatingOnly.ValueBool();
  // The catalog as the filter leaves it, which the generated copy makes the
  // actions; their names are the state's own.
  gen::ActionCatalog passed;
  passed.Actions = gen::List<gen::ActionInfo>(filterActions(catalog.Actions, service, mutating_only));
  std::vector<std::string> names;
  // Taken from the filtered list, not from `catalog`, or the names would include actions missing
  // from the details.
  for (const gen::ActionInfo& a : passed.Actions) names.push_back(a.Action);
  model.Names = common::StringList(names);
  data_source_iam_actions::Sync(model, passed, diags);
  return model;
}

base::Result<gen::ListIamActionsResponse> listActions(const common::clientAPI& c, const base::Context& ctx,
                                                      const data_source_iam_actions::IamActionsModel&) {
  // Stays empty although the configuration may name a service, because the filtering is done after
  // the read.
  gen::ListIamActionsParams params;
  return c.identity->ListIamActionsWithResponse(ctx, &params);
}

}  // namespace iam
