/*
 * Copies the front door's alias list into the model and indexes it by alias name. The generated
 * Sync copies the answer, then two maps are built from the same list, one for states and one for
 * reasons, so an alias can be in one and not in the other. The fixed id and the maps are set after
 * Sync and so override what it leaves there. Import hands the same fixed id to the shared
 * singleton helper.
 */
#include "internal/resources/acm/front_door_aliases.h"

#include <map>
#include <string>
#include <utility>

#include "codegen/generated/resource_front_door_aliases_api.h"
#include "internal/resources/common/api_fields.h"
#include "internal/resources/common/project_scoped_id.h"

namespace acm {
namespace {

constexpr const char* kAliasesId = "front-door-aliases";  // the singleton's one id

}  // namespace

void syncFrontDoorAliases(resource_front_door_aliases::FrontDoorAliasesModel& m, const gen::FrontDoorAliases& r,
                          tf::diag::Diagnostics& diags) {
  using common::fields::Read;
  using common::fields::ReadRule;
  using tf::types::StringValue;
  resource_front_door_aliases::Sync(m, r, diags);
  m.Id = StringValue::Known(kAliasesId);
  std::map<std::string, tf::types::AnyValue> states;
  std::map<std::string, tf::types::AnyValue> reasons;
  for (const auto& alias : r.Aliases) {
    const StringValue name = Read<ReadRule::kAsAnswered>(StringValue::Null(), alias.Name, diags);
    // An entry needs a key, so an alias without a known name is in neither map.
    if (!tf::types::Known(name)) continue;
    const StringValue state = Read<ReadRule::kAsAnswered>(StringValue::Null(), alias.State, diags);
    // A later alias of the same name whose state is not known leaves the earlier entry standing.
    if (tf::types::Known(state)) states.insert_or_assign(name.ValueString(), state);
    const StringValue reason = Read<ReadRule::kNullIfEmpty>(StringValue::Null(), alias.StateReason, diags);
    if (tf::types::Known(reason)) reasons.insert_or_assign(name.ValueString(), reason);
  }
  m.States = tf::types::MapValue::New(tf::types::StringType(), std::move(states), diags);
  m.StateReasons = tf::types::MapValue::New(tf::types::StringType(), std::move(reasons), diags);
}

void importFrontDoorAliases(const base::Context& ctx, const tf::resource::ImportStateRequest& req,
                            tf::resource::ImportStateResponse& resp, std::string_view) {
  common::ImportSingleton(ctx, req, resp, kAliasesId, "Import front door aliases",
                          "the front door alias list is a singleton: import it");
}

}  // namespace acm
