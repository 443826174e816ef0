// velmora_iam_actions' read: the platform's authorization action catalog,
// filtered by service and by whether an action writes.
#include "internal/datasources/iam/actions.h"

#include <string>
#include <utility>

#include "api/gen/identity.api.gen.h"
#include "codegen/generated/data_source_iam_actions.h"
#include "framework/types/collection.h"
#include "framework/types/primitive.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/common/client_api.h"

namespace iam {

namespace datasource = tf::datasource;
namespace types = tf::types;

std::vector<gen::ActionInfo> filterActions(const std::vector<gen::ActionInfo>& actions, std::string_view service,
                                           bool mutating_only) {
  std::vector<gen::ActionInfo> out;
  out.reserve(actions.size());
  const std::string prefix = std::string(service) + ":";
  for (const gen::ActionInfo& a : actions) {
    if (!service.empty() && a.Service != service && !a.Action.starts_with(prefix)) continue;
    if (mutating_only && !a.Mutating) continue;
    out.push_back(a);
  }
  return out;
}

void readActions(const common::clientAPI& client, const base::Context& ctx,
                 data_source_iam_actions::IamActionsModel& model, datasource::ReadResponse& resp) {
  gen::ListIamActionsParams params;
  auto answer = client.identity->ListIamActionsWithResponse(ctx, &params);
  const auto* got = common::Record(client, answer, "Read actions", resp.diagnostics);
  if (!got) return;
  const std::string service = Known(model.Service) ? model.Service.ValueString() : std::string();
  const bool mutating_only = Known(model.MutatingOnly) && model.MutatingOnly.ValueBool();
  std::vector<gen::ActionInfo> passed = filterActions(got->Actions, service, mutating_only);
  std::vector<types::AnyValue> names, actions;
  names.reserve(passed.size());
  actions.reserve(passed.size());
  for (const gen::ActionInfo& a : passed) {
    names.emplace_back(types::StringValue::Known(a.Action));
    actions.emplace_back(data_source_iam_actions::NewActionsValue(
        data_source_iam_actions::ActionsValue::AttributeTypes(),
        {{"action", types::StringValue::Known(a.Action)},
         {"service", types::StringValue::Known(a.Service)},
         {"verb", types::StringValue::Known(a.Verb)},
         {"description", types::StringValue::Known(a.Description)},
         {"mutating", types::BoolValue::Known(a.Mutating)}},
        resp.diagnostics));
  }
  model.Names = types::ListValue::New(types::StringType(), std::move(names), resp.diagnostics);
  model.Actions = types::ListValue::New(data_source_iam_actions::ActionsType(), std::move(actions), resp.diagnostics);
  if (resp.diagnostics.HasError()) return;
  resp.diagnostics.Append(resp.state.Set(model));
}

}  // namespace iam
