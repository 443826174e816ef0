// The certificate area's conversions between model values and API fields,
// and its fixed data (the issue wait's pace).
#ifndef VELMORA_INTERNAL_RESOURCES_ACM_VALUES_H_
#define VELMORA_INTERNAL_RESOURCES_ACM_VALUES_H_

#include <chrono>
#include <string>
#include <vector>

#include "base/context.h"
#include "framework/types/collection.h"
#include "framework/types/primitive.h"
#include "internal/resources/common/certificate_names.h"

namespace acm {

// A requested certificate is read every 5 s for at most 15 minutes.
inline constexpr std::chrono::seconds kIssuePollInterval{5};
inline constexpr std::chrono::seconds kIssueTimeout{900};

// The elements of a known set of strings, in the set's order; empty for a
// null or unknown set or one that does not convert.
std::vector<std::string> setStrings(const base::Context& ctx, const tf::types::SetValue& value);

// The DNS names' comparison is the one the plan steps keep names by.
using common::sameNames;

// Strings as a known set of strings.
tf::types::SetValue stringSet(const std::vector<std::string>& values);

}  // namespace acm

#endif  // VELMORA_INTERNAL_RESOURCES_ACM_VALUES_H_
