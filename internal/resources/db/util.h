// What the database resources share: the area's wait durations, tests of
// framework values and the conversions between them and the API's optional
// fields, the import identifier splitter and the major part of an engine
// version. Nothing here keeps state; everything is safe for concurrent use.
#ifndef VELMORA_INTERNAL_RESOURCES_DB_UTIL_H_
#define VELMORA_INTERNAL_RESOURCES_DB_UTIL_H_

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "api/gen/declarations.gen.h"
#include "api/gen/types.h"
#include "base/context.h"
#include "framework/diag/diagnostics.h"
#include "framework/types/collection.h"
#include "framework/types/primitive.h"
#include "internal/resources/common/imported_id.h"
#include "internal/resources/common/major_version.h"
#include "internal/resources/common/model_values.h"

namespace db {

// The area's waits read once, then every kPollInterval until their ending.
inline constexpr std::chrono::seconds kPollInterval{10};
inline constexpr std::chrono::seconds kInstanceTimeout{1800};         // create and immediate modify
inline constexpr std::chrono::seconds kSnapshotCreateTimeout{1800};
inline constexpr std::chrono::seconds kBlueGreenCreateTimeout{2700};
inline constexpr std::chrono::seconds kSwitchoverTimeout{900};
inline constexpr std::chrono::seconds kDeleteTimeout{1200};

// Known and true.
bool isTrue(const tf::types::BoolValue& v);
// Not unknown: a null list counts as known.
bool knownList(const tf::types::ListValue& v);

// A known list or map as a present one, elements in order (a known empty
// one stays present and empty); null or unknown: absent. Elements that do
// not convert add their diagnostics and give absent.
inline std::optional<gen::List<std::string>> listStrings(const base::Context&, const tf::types::ListValue& v,
                                                         tf::diag::Diagnostics& diags) {
  return common::ListFromModel(v, diags);
}
std::optional<gen::Tags> mapStrings(const base::Context& ctx, const tf::types::MapValue& v,
                                    tf::diag::Diagnostics& diags);

// Sets `target` to exactly `tags`; absent or empty tags and a null or
// unknown `target` give a null map, a known `target` an empty one.
void setTags(const base::Context& ctx, tf::types::MapValue& target, const std::optional<gen::Tags>& tags,
             tf::diag::Diagnostics& diags);

// An imported "<project>/<id>" taken apart (common::splitImportID).
using common::splitImportID;

// True for a record whose status is "deleting": the platform goes on
// answering for an instance or a snapshot while it is torn down, and a Read
// takes it as gone, as a 404 (the frame's `ReadsGone`).
inline constexpr auto readsDeleting = [](const auto& record) { return record.Status.value == "deleting"; };

// The major part of an engine version (common::majorOf).
using common::majorOf;

}  // namespace db

#endif  // VELMORA_INTERNAL_RESOURCES_DB_UTIL_H_
