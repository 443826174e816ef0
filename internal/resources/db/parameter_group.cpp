/*
 * Carries engine parameters between the Terraform model and the platform. The create and update
 * steps turn the maps into plain entries, send the difference through applyParameters and then
 * call readParameters, which replaces the model's map with what the platform reports. The planned
 * map is therefore copied before the read and put back after it, unless it was unknown. The two
 * steps treat errors differently: create still writes the state, while update returns early.
 */
#include "internal/resources/db/parameter_group.h"

#include <string>
#include <vector>

#include "api/gen/database.api.gen.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/common/model_values.h"
#include "internal/resources/db/util.h"
#include "internal/velmoraclient/idempotency.h"

namespace db {

namespace types = tf::types;

namespace {

// The entries of a known map; empty for null or unknown.
ParameterMap entriesOf(const types::MapValue& map, tf::diag::Diagnostics& diags) {
  // Null and unknown come out alike, so a caller to whom the difference matters has to test the
  // map itself, as updateGroupParameters does.
  ParameterMap out;
  if (map.IsNull() || map.IsUnknown()) return out;
  // A failed conversion shows only in `diags`; both callers check for errors before they act on
  // the entries.
  diags.Append(map.ElementsAs(out));
  return out;
}

// A known planned map is what the apply result must hold: a removed
// parameter the platform keeps (it has no default) shows again on the next
// refresh instead of breaking this apply.
void keepPlannedParameters(parameterGroupModel& model, const types::MapValue& planned) {
  // A null plan is known too and is put back as null, even if the read found user parameters.
  if (!planned.IsUnknown()) model.Parameters = planned;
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
    // Values are compared as text, so going from "200" to "0200" is sent. The `contains` test must
    // come before `at`, which throws for a missing name. Without a previous map every wanted value
    // counts as changed.
    const bool changed = !previous || !previous->contains(key) || previous->at(key) != value;
    if (changed) body.Parameters.push_back({.Name = key, .Value = value});
  }
  std::vector<std::string> removed;
  if (previous) {
    for (const auto& [key, value] : *previous) {
      // Names come out in sorted order, as the map holds them, so the error below names the
      // alphabetically first one.
      if (!wanted.contains(key)) removed.push_back(key);
    }
  }
  if (!removed.empty()) {
    auto listed = client.database->ListDBParametersWithResponse(ctx, project, name);
    if (!listed || !listed->JSON200) {
      diags.AddError("Read db parameters",
                     "listing the group's parameters to reset " + removed.front() + "\u2026");
      // Returning here also drops the changed values already gathered in `body`, so the group is
      // not left half updated.
      return diags;
    }
    // The inner optional keeps a listed parameter without a default apart from one with an empty
    // default. A name missing from the list altogether is handled like one without a default.
    std::map<std::string, std::optional<std::string>> defaults;
    for (const auto& p : listed->JSON200->Items) defaults[p.Name] = p.DefaultValue;
    for (const auto& key : removed) {
      auto it = defaults.find(key);
      if (it != defaults.end() && it->second) {
        // With previous max_connections=200 and work_mem=8MB, wanted max_connections=300 and a
        // default of 4MB, the body holds max_connections=300 followed by work_mem=4MB.
        body.Parameters.push_back({.Name = key, .Value = *it->second});
      } else {
        diags.AddWarning("Parameter kept", "parameter " + key +
                                               " was removed from the configuration but has no catalog default to "
                                               "return to; it keeps its value");
      }
    }
  }
  // Reached with an empty body when nothing changed or when each removed name had no default; the
  // warnings still go back to the caller.
  if (body.Parameters.empty()) return diags;
  auto answer = client.database->ModifyDBParametersWithResponse(ctx, project, name, body);
  // The first branch is a call that yielded no answer at all, the second an answer with another
  // status, whose body supplies the error text.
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
  const auto* got = common::Record(client, answer, "Read db parameters", diags);
  // Leaves before the model is touched, so its earlier map survives a failed read.
  if (!got) return diags;
  gen::Tags user;
  for (const auto& p : got->Items) {
    // Without this filter the parameters that the user never set would land in the state as well.
    if (p.Source.value == gen::DBParameterSource::kUser) user.insert_or_assign(p.Name, p.Value);
  }
  setTags(ctx, model.Parameters, user, diags);
  return diags;
}

void readGroupParameters(const common::frameTools& t, const base::Context& ctx, parameterGroupModel& model,
                         tf::diag::Diagnostics& diags) {
  diags.Append(readParameters(ctx, t.client, model));
}

void setCreatedParameters(const common::frameTools& t, const base::Context& ctx, parameterGroupModel& model,
                          tf::tfsdk::State& state, tf::diag::Diagnostics& diags) {
  // Copied now because readParameters overwrites model.Parameters.
  const types::MapValue planned = model.Parameters;
  // Kept apart from `diags` so that only errors of the parameter steps decide what happens below.
  tf::diag::Diagnostics step;
  const ParameterMap wanted = entriesOf(planned, step);
  if (!step.HasError() && !wanted.empty()) {
    step.Append(applyParameters(ctx, t.client, model.ProjectId.ValueString(), model.Name.ValueString(), wanted,
                                std::nullopt));
  }
  // Also runs when nothing was sent: an unknown planned map gets its value from this read.
  if (!step.HasError()) step.Append(readParameters(ctx, t.client, model));
  keepPlannedParameters(model, planned);
  diags.Append(step);
  // The group exists from here on: it stays tracked even when its
  // parameters could not be set, so that the next apply replaces it.
  if (step.HasError()) common::NullUnknowns(model);
  // Runs after success and failure alike. Terraform accepts no unknown values in the state once an
  // apply is over, which is why a failure nulls them first.
  diags.Append(state.Set(model));
}

void updateGroupParameters(const common::frameTools& t, const base::Context& ctx, parameterGroupModel& plan,
                           const parameterGroupModel& prior, tf::diag::Diagnostics& diags) {
  // An unknown planned map is one the configuration leaves to the
  // platform: nothing to bring it to.
  const types::MapValue planned = plan.Parameters;
  if (!planned.IsUnknown()) {
    // A null planned map gives no entries, so each name in the prior map is treated as removed and
    // goes back to its default where it has one.
    const ParameterMap wanted = entriesOf(planned, diags);
    const ParameterMap previous = entriesOf(prior.Parameters, diags);
    // Entries from a failed conversion could look like removals and reset parameters by mistake,
    // so nothing is sent after an error.
    if (diags.HasError()) return;
    diags.Append(applyParameters(ctx, t.client, velmoraclient::StringOrEmpty(prior.ProjectId),
                                 plan.Name.ValueString(), wanted, previous));
    if (diags.HasError()) return;
  }
  diags.Append(readParameters(ctx, t.client, plan));
  if (diags.HasError()) return;
  // Has to follow the read, which would otherwise leave a removed but kept parameter in the result
  // and make it differ from the plan.
  keepPlannedParameters(plan, planned);
}

}  // namespace db
