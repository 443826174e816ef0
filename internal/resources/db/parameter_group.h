// velmora_db_parameter_group: a named set of engine parameters for one
// engine family, with the values the configuration sets on it
// (`parameters`, read back as the group's parameters whose source is
// "user"). Create, update and delete answer at once. The resource is its
// description's (resource_db_parameter_group::NewResource); these are the
// area's steps it names, which tests look at one by one.
#ifndef VELMORA_INTERNAL_RESOURCES_DB_PARAMETER_GROUP_H_
#define VELMORA_INTERNAL_RESOURCES_DB_PARAMETER_GROUP_H_

#include <map>
#include <optional>
#include <string>

#include "base/context.h"
#include "codegen/generated/resource_db_parameter_group.h"
#include "framework/diag/diagnostics.h"
#include "internal/resources/common/client_api.h"
#include "internal/resources/common/resource_frame.h"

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

// The group's parameters after its record is copied (the frame's
// AfterRead): readParameters.
void readGroupParameters(const common::frameTools& t, const base::Context& ctx, parameterGroupModel& model,
                         tf::diag::Diagnostics& diags);

// After the create wrote the group (the frame's AfterCreateStep): the planned
// parameters set and read back, the state written again with the planned
// map; when they could not be set the group stays tracked, with the error.
void setCreatedParameters(const common::frameTools& t, const base::Context& ctx, parameterGroupModel& model,
                          tf::tfsdk::State& state, tf::diag::Diagnostics& diags);

// After the frame's update copied the group's own fields (its
// AfterUpdate): the parameters brought from the prior map to the planned
// one (unless the plan leaves the map to the platform) and read back.
void updateGroupParameters(const common::frameTools& t, const base::Context& ctx, parameterGroupModel& plan,
                           const parameterGroupModel& prior, tf::diag::Diagnostics& diags);

}  // namespace db

#endif  // VELMORA_INTERNAL_RESOURCES_DB_PARAMETER_GROUP_H_
