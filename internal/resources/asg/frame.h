// What the auto scaling resources share beside their client view: composite
// import identifiers, the comparison of a configured JSON document with the
// platform's, and the small conversions between the API's optional fields
// and model values.
#ifndef VELMORA_INTERNAL_RESOURCES_ASG_FRAME_H_
#define VELMORA_INTERNAL_RESOURCES_ASG_FRAME_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "api/gen/json.h"
#include "api/gen/types.h"
#include "framework/diag/diagnostics.h"
#include "framework/types/collection.h"
#include "framework/types/object.h"
#include "framework/types/primitive.h"
#include "internal/resources/common/imported_id.h"
#include "internal/resources/common/model_values.h"

namespace asg {

// An import passes a composite identifier through into `id` for the next
// Read to resolve.
using common::splitImportID;

// True when the configured JSON text still describes the platform's object:
// the text decodes as an object ("null" as an empty one), and each of its
// members denotes the same JSON value as the platform's member of that name
// (an absent one counting as null). Members only the platform holds are not
// looked at; numbers compare by value at double precision (1 and 1.0
// agree, and so do a configured number with more digits than a double
// holds and the double the platform stores for it). False for a text that
// is not JSON or not an object.
bool jsonAgrees(std::string_view configured, const gen::JSONValue::Object& api);

// The text a JSON attribute keeps after a read: `held` (the state's text)
// while it still describes `answer` (objects by jsonAgrees, other values
// when they denote the same value at double precision; "null" stands for no
// value), else the answer's canonical text (null when there is none).
tf::types::StringValue documentAfterRead(const tf::types::StringValue& held,
                                         const std::optional<gen::JSONValue>& answer);


// A known list of strings as texts; nullopt for a null or unknown list (or
// one that does not convert, with its diagnostics).
std::optional<gen::List<std::string>> listStrings(const tf::types::ListValue& list, tf::diag::Diagnostics& diags);
// Texts as a known list of strings.
inline tf::types::ListValue stringList(const std::vector<std::string>& items) { return common::StringList(items); }

// True for the lifecycle states of a member that is, or is becoming, part
// of its group: "Pending", "Standby", "InService", "Pending:Wait",
// "Pending:Proceed".
bool memberLive(std::string_view lifecycle_state);

}  // namespace asg

#endif  // VELMORA_INTERNAL_RESOURCES_ASG_FRAME_H_
