/*
 * Copies one import identifier, unsplit and unchecked, into each named state attribute, gathering
 * what every write reports in the response.
 */
#include "internal/resources/common/whole_id_import.h"

#include <string>

#include "framework/tftypes/path.h"
#include "framework/types/primitive.h"

namespace common {

void ImportWholeID(const tf::resource::ImportStateRequest& req, tf::resource::ImportStateResponse& resp,
                   std::initializer_list<std::string_view> attributes) {
  // A failed write does not end the loop: the later names are still tried, and an empty list
  // writes nothing.
  for (const std::string_view name : attributes) {
    resp.diagnostics.Append(resp.state.SetAttribute(tf::tftypes::AttributePath().WithAttributeName(std::string(name)),
                                                    tf::types::StringValue::Known(req.id)));
  }
}

}  // namespace common
