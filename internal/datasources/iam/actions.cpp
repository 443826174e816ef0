// velmora_iam_actions: the platform's authorization action catalog, filtered
// by service and by whether an action writes, for the `actions` of policy
// statements.
#include "internal/datasources/iam/actions.h"

#include <memory>
#include <string>
#include <tuple>
#include <utility>

#include "api/gen/identity.api.gen.h"
#include "framework/types/collection.h"
#include "framework/types/object.h"
#include "framework/types/primitive.h"
#include "framework/types/reflect.h"
#include "internal/datasources/common/datasource_frame.h"
#include "internal/datasources/common/lookup.h"
#include "internal/datasources/iam/iam.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/common/client_api.h"

namespace iam {

namespace datasource = tf::datasource;
namespace schema = tf::schema;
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

namespace {

struct actionsModel {
  types::StringValue Service;
  types::BoolValue MutatingOnly;
  types::ListValue Names = types::ListValue::Null(types::StringType());
  types::ListValue Actions = types::ListValue::Null(types::StringType());

  static constexpr auto kFields = std::tuple{types::Field{"service", &actionsModel::Service},
                                             types::Field{"mutating_only", &actionsModel::MutatingOnly},
                                             types::Field{"names", &actionsModel::Names},
                                             types::Field{"actions", &actionsModel::Actions}};
};

types::AttrTypes actionObjectType() {
  return {{"action", types::StringType()},
          {"service", types::StringType()},
          {"verb", types::StringType()},
          {"description", types::StringType()},
          {"mutating", types::BoolType()}};
}

struct actionsShape {
  using Model = actionsModel;
  static constexpr const char* kTypeSuffix = "_iam_actions";
  static constexpr const char* kMarkdownDescription =
      "Lists the enriched authorization action catalog (SPEC-054 D-AZ2-6): the valid `actions` values of "
      "`velmora_iam_custom_policy` and `velmora_iam_custom_role` statements.";
  static schema::Attributes Attributes() {
    using common::Described;
    schema::Attributes action;
    action.emplace("action", Described(common::ComputedString(), "The `<service>:<Verb>` name."));
    action.emplace("service", Described(common::ComputedString(), "The owning service."));
    action.emplace("verb", Described(common::ComputedString(), "The verb, such as `StartInstance`."));
    action.emplace("description", Described(common::ComputedString(), "A human label derived from the verb."));
    action.emplace("mutating", Described(common::ComputedBool(), "False for reads, true for writes."));
    schema::Attributes a;
    a.emplace("service", schema::StringAttribute({.optional = true,
                                                  .description = "Only this service's actions (such as compute).",
                                                  .markdown_description =
                                                      "Only this service's actions (such as `compute`)."}));
    a.emplace("mutating_only", schema::BoolAttribute({.optional = true,
                                                      .description = "When true, only actions that write.",
                                                      .markdown_description = "When true, only actions that write."}));
    a.emplace("names", schema::ListAttribute(tf::tftypes::Type::String(),
                                             {.computed = true,
                                              .description = "The names of the returned actions, ready for `actions`.",
                                              .markdown_description =
                                                  "The names of the returned actions (`<service>:<Verb>`), ready to "
                                                  "be used as a statement's `actions`."}));
    a.emplace("actions", schema::ListNestedAttribute(std::move(action),
                                                     {.computed = true,
                                                      .description = "The returned catalog entries.",
                                                      .markdown_description = "The returned catalog entries."}));
    return a;
  }

  static void Read(const common::clientAPI& client, const base::Context& ctx, actionsModel& model,
                   datasource::ReadResponse& resp) {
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
      actions.emplace_back(types::ObjectValue::New(actionObjectType(),
                                                   {{"action", types::StringValue::Known(a.Action)},
                                                    {"service", types::StringValue::Known(a.Service)},
                                                    {"verb", types::StringValue::Known(a.Verb)},
                                                    {"description", types::StringValue::Known(a.Description)},
                                                    {"mutating", types::BoolValue::Known(a.Mutating)}},
                                                   resp.diagnostics));
    }
    model.Names = types::ListValue::New(types::StringType(), std::move(names), resp.diagnostics);
    model.Actions = types::ListValue::New(types::ObjectType(actionObjectType()), std::move(actions), resp.diagnostics);
    if (resp.diagnostics.HasError()) return;
    resp.diagnostics.Append(resp.state.Set(model));
  }
};

using actionsDataSource = common::dataSourceFrame<actionsShape>;

}  // namespace

std::unique_ptr<datasource::DataSource> NewActionsDataSource() { return std::make_unique<actionsDataSource>(); }

}  // namespace iam
