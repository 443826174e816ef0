// What the observability resources share: the description as stored and the
// import identifier. Their JSON text attributes are codegen's JSON texts
// (internal/resources/common/json_text.h).
#ifndef VELMORA_INTERNAL_RESOURCES_OBSERVABILITY_VALUES_H_
#define VELMORA_INTERNAL_RESOURCES_OBSERVABILITY_VALUES_H_

#include <optional>
#include <string>
#include <string_view>

#include "base/context.h"
#include "framework/resource/resource.h"
#include "framework/types/primitive.h"

namespace observability {

// The description to store for what the answer holds, given the `held`
// (planned or prior) value: the answer's text when it is not empty; else a
// held "" or null as it is (the platform keeps no empty description, and an
// empty answer is no description when none is configured); else the answer's
// "" or null.
tf::types::StringValue keptDescription(const tf::types::StringValue& held, const std::optional<std::string>& got);

// ImportState of the four resources: `project_id` and `id` from the
// identifier, else `summary` with "import id must be <projectId>/<what>".
void importProjectScoped(const tf::resource::ImportStateRequest& req, tf::resource::ImportStateResponse& resp,
                         std::string_view summary, std::string_view what);

// velmora_log_group's import (importProjectScoped as "Import log group" of a
// logGroupId), in the form the frame's Import hook takes.
void importLogGroup(const base::Context& ctx, const tf::resource::ImportStateRequest& req,
                    tf::resource::ImportStateResponse& resp, std::string_view default_project);

}  // namespace observability

#endif  // VELMORA_INTERNAL_RESOURCES_OBSERVABILITY_VALUES_H_
