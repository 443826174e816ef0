// What the auto scaling resources share beside their client view: composite
// import identifiers and the small conversions between the API's optional
// fields and model values. (A configured JSON document is compared with the
// platform's by its description's `json: members`.)
#ifndef VELMORA_INTERNAL_RESOURCES_ASG_FRAME_H_
#define VELMORA_INTERNAL_RESOURCES_ASG_FRAME_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "api/gen/types.h"
#include "framework/diag/diagnostics.h"
#include "framework/types/collection.h"
#include "framework/types/primitive.h"
#include "internal/resources/common/imported_id.h"
#include "internal/resources/common/model_values.h"

namespace asg {

// An import passes a composite identifier through into `id` for the next
// Read to resolve.
using common::splitImportID;

// A known list of strings as texts; nullopt for a null or unknown list (or
// one that does not convert, with its diagnostics).
inline std::optional<gen::List<std::string>> listStrings(const tf::types::ListValue& list,
                                                         tf::diag::Diagnostics& diags) {
  return common::ListFromModel(list, diags);
}
// Texts as a known list of strings.
inline tf::types::ListValue stringList(const std::vector<std::string>& items) { return common::StringList(items); }

// True for the lifecycle states of a member that is, or is becoming, part
// of its group: "Pending", "Standby", "InService", "Pending:Wait",
// "Pending:Proceed".
bool memberLive(std::string_view lifecycle_state);

}  // namespace asg

#endif  // VELMORA_INTERNAL_RESOURCES_ASG_FRAME_H_
