#include "internal/resources/observability/values.h"

#include "internal/resources/common/project_scoped_id.h"

namespace observability {

namespace types = tf::types;

types::StringValue keptDescription(const types::StringValue& held, const std::optional<std::string>& got) {
  if (got && !got->empty()) return types::StringValue::Known(*got);
  if (held.IsNull() || (types::Known(held) && held.ValueString().empty())) return held;
  return got ? types::StringValue::Known(*got) : types::StringValue::Null();
}

void importProjectScoped(const tf::resource::ImportStateRequest& req, tf::resource::ImportStateResponse& resp,
                         std::string_view summary, std::string_view what) {
  common::ImportProjectScoped(req, resp, summary, "import id must be <projectId>/<" + std::string(what) + ">");
}

void importLogGroup(const base::Context&, const tf::resource::ImportStateRequest& req,
                    tf::resource::ImportStateResponse& resp, std::string_view) {
  importProjectScoped(req, resp, "Import log group", "logGroupId");
}

}  // namespace observability
