/*
 * Writes the requested import identifier into one state attribute as a string, passing on the
 * diagnostics of that write.
 */
#include "framework/resource/resource.h"

namespace tf::resource {

void ImportStatePassthroughID(const base::Context&, const tftypes::AttributePath& attribute,
                              const ImportStateRequest& req, ImportStateResponse& resp) {
  resp.diagnostics.Append(resp.state.SetAttribute(attribute, tftypes::Value::String(req.id)));
}

}  // namespace tf::resource
