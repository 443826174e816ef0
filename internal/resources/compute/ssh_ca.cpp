/*
 * Import for a resource with one object per project: the single identifier given becomes both
 * project_id and id, verbatim, and the diagnostics of each write are gathered in the response.
 */
#include "internal/resources/compute/ssh_ca.h"

#include "framework/types/primitive.h"
#include "internal/resources/common/attribute_path.h"

namespace compute {

namespace types = tf::types;

void importSSHCA(const base::Context&, const tf::resource::ImportStateRequest& req,
                 tf::resource::ImportStateResponse& resp, std::string_view) {
  resp.diagnostics.Append(resp.state.SetAttribute(common::Attr("project_id"), types::StringValue::Known(req.id)));
  resp.diagnostics.Append(resp.state.SetAttribute(common::Attr("id"), types::StringValue::Known(req.id)));
}

}  // namespace compute
