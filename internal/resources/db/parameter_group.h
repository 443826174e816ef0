// velmora_db_parameter_group: a named set of engine parameters for one
// engine family, with the values the configuration sets on it
// (`parameters`, read back as the group's parameters whose source is
// "user"). Create, update and delete answer at once. The constructor is in
// db.h; these are the steps tests look at one by one.
#ifndef VELMORA_INTERNAL_RESOURCES_DB_PARAMETER_GROUP_H_
#define VELMORA_INTERNAL_RESOURCES_DB_PARAMETER_GROUP_H_

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "api/gen/database.gen.h"
#include "base/context.h"
#include "codegen/generated/resource_db_parameter_group.h"
#include "framework/diag/diagnostics.h"
#include "framework/schema/schema.h"
#include "internal/resources/common/client_api.h"

namespace db {

using parameterGroupModel = resource_db_parameter_group::DbParameterGroupModel;

// Parameter name to value.
using ParameterMap = std::map<std::string, std::string>;

// Brings the group's user parameters from `previous` (absent: none known)
// to `wanted` in at most one ModifyDBParameters call: new and changed
// values first, then each removed name at its catalogue default. A removed
// name without a default keeps its value, with the warning "Parameter
// kept". When the list needed for the defaults cannot be read nothing is
// modified. Warnings and at most one error come back.
tf::diag::Diagnostics applyParameters(const base::Context& ctx, const common::clientAPI& client,
                                      const std::string& project,
                                      const std::string& name, const ParameterMap& wanted,
                                      const std::optional<ParameterMap>& previous);

// Sets model.Parameters to the group's parameters whose source is "user"
// (null when there are none and it was null or unknown); on an error the
// model is left as it was.
tf::diag::Diagnostics readParameters(const base::Context& ctx, const common::clientAPI& client,
                                     parameterGroupModel& model);

}  // namespace db

#endif  // VELMORA_INTERNAL_RESOURCES_DB_PARAMETER_GROUP_H_
