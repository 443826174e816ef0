#include "internal/resources/acm/front_door_aliases.h"

#include <map>
#include <string>
#include <utility>

#include "codegen/generated/resource_front_door_aliases_api.h"
#include "framework/types/collection.h"
#include "framework/types/primitive.h"

namespace acm {

namespace types = tf::types;

void syncFrontDoorAliases(frontDoorAliasesModel& m, const gen::FrontDoorAliases& answer,
                          tf::diag::Diagnostics& diags) {
  resource_front_door_aliases::Sync(m, answer, diags);
  std::map<std::string, types::AnyValue> states;
  std::map<std::string, types::AnyValue> reasons;
  for (const auto& a : answer.Aliases) {
    states.insert_or_assign(a.Name, types::StringValue::Known(a.State.Value()));
    if (a.StateReason && !a.StateReason->empty()) {
      reasons.insert_or_assign(a.Name, types::StringValue::Known(*a.StateReason));
    }
  }
  m.States = types::MapValue::New(types::StringType(), std::move(states), diags);
  m.StateReasons = types::MapValue::New(types::StringType(), std::move(reasons), diags);
}

}  // namespace acm
