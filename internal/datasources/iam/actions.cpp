// velmora_iam_actions' read: the platform's authorization action catalog,
// filtered by service and by whether an action writes.
#include "internal/datasources/iam/actions.h"

#include <string>
#include <utility>

#include "api/gen/identity.api.gen.h"
#include "codegen/generated/data_source_iam_actions.h"
#include "codegen/generated/data_source_iam_actions_api.h"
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
  // The catalog as the filter leaves it, which the generated copy makes the
  // actions; their names are the state's own.
  gen::ActionCatalog passed;
  passed.Actions = gen::List<gen::ActionInfo>(filterActions(got->Actions, service, mutating_only));
  std::vector<types::AnyValue> names;
  names.reserve(passed.Actions.size());
  for (const gen::ActionInfo& a : passed.Actions) names.emplace_back(types::StringValue::Known(a.Action));
  model.Names = types::ListValue::New(types::StringType(), std::move(names), resp.diagnostics);
  data_source_iam_actions::Sync(model, passed, resp.diagnostics);
  if (resp.diagnostics.HasError()) return;
  resp.diagnostics.Append(resp.state.Set(model));
}

}  // namespace iam
