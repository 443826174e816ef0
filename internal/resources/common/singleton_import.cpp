/*
 * Accepts an import only under one fixed identifier, and otherwise reports an error and leaves
 * before the state's id is set.
 */
#include "internal/resources/common/singleton_import.h"

#include "base/text.h"
#include "framework/tftypes/path.h"

namespace common {

void ImportSingleton(const base::Context& ctx, const tf::resource::ImportStateRequest& req,
                     tf::resource::ImportStateResponse& resp, std::string_view id, const std::string& summary,
                     std::string_view what) {
  if (base::TrimSpace(req.id) != id) {
    resp.diagnostics.AddError(summary, std::string(what) + " with the id " + base::Quote(id) + ", got " +
                                           base::Quote(req.id));
    return;
  }
  // Passes on the fixed id, not the request's, so white space tolerated by the comparison never
  // reaches the state.
  tf::resource::ImportStatePassthroughID(ctx, tf::tftypes::AttributePath().WithAttributeName("id"),
                                         {.id = std::string(id)}, resp);
}

}  // namespace common
