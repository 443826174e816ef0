#include "internal/resources/db/parameter_group.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "api/gen/database.api.gen.h"
#include "codegen/generated/resource_db_parameter_group_api.h"
#include "internal/projectscope/projectscope.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/common/create.h"
#include "internal/resources/common/kept_values.h"
#include "internal/resources/common/model_values.h"
#include "internal/resources/common/read_delete.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/resources/db/db.h"
#include "internal/resources/db/util.h"
#include "internal/velmoraclient/idempotency.h"
#include "internal/velmoraclient/provider_data.h"

namespace db {

namespace resource = tf::resource;
namespace types = tf::types;

namespace {

// The entries of a known map; empty for null or unknown.
ParameterMap entriesOf(const types::MapValue& map, tf::diag::Diagnostics& diags) {
  ParameterMap out;
  if (map.IsNull() || map.IsUnknown()) return out;
  diags.Append(map.ElementsAs(out));
  return out;
}

}  // namespace

tf::diag::Diagnostics applyParameters(const base::Context& ctx, const common::clientAPI& client,
                                      const std::string& project,
                                      const std::string& name, const ParameterMap& wanted,
                                      const std::optional<ParameterMap>& previous) {
  tf::diag::Diagnostics diags;
  gen::DBParametersUpdateRequest body;
  body.Parameters = gen::List<gen::DBParametersUpdateRequestParameter>::Empty();
  for (const auto& [key, value] : wanted) {
    const bool changed = !previous || !previous->contains(key) || previous->at(key) != value;
    if (changed) body.Parameters.push_back({.Name = key, .Value = value});
  }
  std::vector<std::string> removed;
  if (previous) {
    for (const auto& [key, value] : *previous) {
      if (!wanted.contains(key)) removed.push_back(key);
    }
  }
  if (!removed.empty()) {
    auto listed = client.database->ListDBParametersWithResponse(ctx, project, name);
    if (!listed || !listed->JSON200) {
      diags.AddError("Read db parameters",
                     "listing the group's parameters to reset " + removed.front() + "\u2026");
      return diags;
    }
    std::map<std::string, std::optional<std::string>> defaults;
    for (const auto& p : listed->JSON200->Items) defaults[p.Name] = p.DefaultValue;
    for (const auto& key : removed) {
      auto it = defaults.find(key);
      if (it != defaults.end() && it->second) {
        body.Parameters.push_back({.Name = key, .Value = *it->second});
      } else {
        diags.AddWarning("Parameter kept", "parameter " + key +
                                               " was removed from the configuration but has no catalog default to "
                                               "return to; it keeps its value");
      }
    }
  }
  if (body.Parameters.empty()) return diags;
  auto answer = client.database->ModifyDBParametersWithResponse(ctx, project, name, body);
  if (!answer) {
    diags.AddError("Modify db parameters", answer.error().Text());
  } else if (answer->StatusCode() != 200) {
    diags.AddError("Modify db parameters", client.HTTPError(answer->StatusCode(), answer->Body).Text());
  }
  return diags;
}

tf::diag::Diagnostics readParameters(const base::Context& ctx, const common::clientAPI& client,
                                     parameterGroupModel& model) {
  tf::diag::Diagnostics diags;
  auto answer = client.database->ListDBParametersWithResponse(ctx, velmoraclient::StringOrEmpty(model.ProjectId),
                                                              velmoraclient::StringOrEmpty(model.Name));
  if (!answer) {
    diags.AddError("Read db parameters", answer.error().Text());
    return diags;
  }
  if (!answer->JSON200) {
    diags.AddError("Read db parameters", client.HTTPError(answer->StatusCode(), answer->Body).Text());
    return diags;
  }
  gen::Tags user;
  for (const auto& p : answer->JSON200->Items) {
    if (p.Source.value == gen::DBParameterSource::kUser) user.insert_or_assign(p.Name, p.Value);
  }
  setTags(ctx, model.Parameters, user, diags);
  return diags;
}

namespace {

// The description's delete and import; the resource adds the create, read
// and update that also set and read the parameters.
struct parameterGroupShape : resource_db_parameter_group::Frame {};

class parameterGroupResource final : public common::resourceFrame<parameterGroupShape> {
 public:
  void Create(const base::Context& ctx, const resource::CreateRequest& req, resource::CreateResponse& resp) override {
    parameterGroupModel model;
    resp.diagnostics.Append(req.plan.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    projectscope::Fill(&model.ProjectId, client->DefaultProject(), resp.diagnostics);
    if (resp.diagnostics.HasError()) return;
    gen::DBParameterGroupCreateRequest body = resource_db_parameter_group::CreateBody(model, resp.diagnostics);
    if (resp.diagnostics.HasError()) return;
    const std::string project = model.ProjectId.ValueString();
    const auto got = common::CreateUnderKey(
        *client, logger_,
        {.what = "velmora_db_parameter_group create", .key = resource_db_parameter_group::CreateKey(model),
         .noun = "parameter group"},
        [&](const gen::RequestEditorFn& editor) {
          return client->database->CreateDBParameterGroupWithResponse(ctx, project, body, {editor});
        },
        &gen::CreateDBParameterGroupResponse::JSON201,
        common::ReadBackBy(*client, &gen::DBParameterGroup::Name, [&](const std::string& name) {
          return client->database->GetDBParameterGroupWithResponse(ctx, project, name);
        }));
    if (!common::WriteCreated(ctx, resp, "Create db parameter group", model, got,
                              resource_db_parameter_group::Sync))
      return;
    const types::MapValue planned = model.Parameters;
    tf::diag::Diagnostics step;
    const ParameterMap wanted = entriesOf(planned, step);
    if (!step.HasError() && !wanted.empty()) {
      step.Append(applyParameters(ctx, *client, model.ProjectId.ValueString(), model.Name.ValueString(), wanted,
                                  std::nullopt));
    }
    if (!step.HasError()) step.Append(readParameters(ctx, *client, model));
    keepPlanned(model, planned);
    resp.diagnostics.Append(step);
    // The group exists from here on: it stays tracked even when its
    // parameters could not be set, so that the next apply replaces it.
    if (step.HasError()) common::NullUnknowns(model);
    resp.diagnostics.Append(resp.state.Set(model));
  }

  // The group's record, then its parameters.
  void Read(const base::Context& ctx, const resource::ReadRequest& req, resource::ReadResponse& resp) override {
    common::ReadResource<parameterGroupModel>(
        ctx, req, resp, client, "Read db parameter group",
        [&](parameterGroupModel& m, const gen::DBParameterGroup& group, tf::diag::Diagnostics& diags) {
          resource_db_parameter_group::Sync(m, group, diags);
          if (!diags.HasError()) diags.Append(readParameters(ctx, *client, m));
        },
        [&](const parameterGroupModel& m) {
          const auto [project, name] = projectAndID(m.ProjectId, m.Name);
          return client->database->GetDBParameterGroupWithResponse(ctx, project, name);
        });
  }

  void Update(const base::Context& ctx, const resource::UpdateRequest& req, resource::UpdateResponse& resp) override {
    parameterGroupModel plan, prior;
    resp.diagnostics.Append(req.plan.Get(plan));
    resp.diagnostics.Append(req.state.Get(prior));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    plan.ProjectId = prior.ProjectId;
    const std::string project = velmoraclient::StringOrEmpty(plan.ProjectId);
    const std::string name = plan.Name.ValueString();
    gen::DBParameterGroupUpdateRequest body = resource_db_parameter_group::UpdateBody(plan, resp.diagnostics);
    if (resp.diagnostics.HasError()) return;
    auto answer = client->database->UpdateDBParameterGroupWithResponse(ctx, project, name, body);
    const auto* got = common::Record(*client, answer, "Update db parameter group", resp.diagnostics);
    if (!got) return;
    resource_db_parameter_group::Sync(plan, *got, resp.diagnostics);
    if (resp.diagnostics.HasError()) return;
    // An unknown planned map is one the configuration leaves to the
    // platform: nothing to bring it to.
    const types::MapValue planned = plan.Parameters;
    if (!planned.IsUnknown()) {
      const ParameterMap wanted = entriesOf(planned, resp.diagnostics);
      const ParameterMap previous = entriesOf(prior.Parameters, resp.diagnostics);
      if (resp.diagnostics.HasError()) return;
      resp.diagnostics.Append(applyParameters(ctx, *client, project, name, wanted, previous));
      if (resp.diagnostics.HasError()) return;
    }
    resp.diagnostics.Append(readParameters(ctx, *client, plan));
    if (resp.diagnostics.HasError()) return;
    keepPlanned(plan, planned);
    resp.diagnostics.Append(resp.state.Set(plan));
  }

 private:
  // A known planned map is what the apply result must hold: a removed
  // parameter the platform keeps (it has no default) shows again on the
  // next refresh instead of breaking this apply.
  static void keepPlanned(parameterGroupModel& model, const types::MapValue& planned) {
    if (!planned.IsUnknown()) model.Parameters = planned;
  }
};

}  // namespace

std::unique_ptr<resource::Resource> NewParameterGroupResource() {
  return std::make_unique<parameterGroupResource>();
}

}  // namespace db
