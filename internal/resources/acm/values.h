// The certificate area's conversions between model values and API fields,
// its fixed data (the issue wait's pace) and the import of its singletons.
#ifndef VELMORA_INTERNAL_RESOURCES_ACM_VALUES_H_
#define VELMORA_INTERNAL_RESOURCES_ACM_VALUES_H_

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "base/context.h"
#include "framework/resource/resource.h"
#include "framework/types/collection.h"
#include "framework/types/primitive.h"

namespace acm {

// A requested certificate is read every 5 s for at most 15 minutes.
inline constexpr std::chrono::seconds kIssuePollInterval{5};
inline constexpr std::chrono::seconds kIssueTimeout{900};

// The elements of a known set of strings, in the set's order; empty for a
// null or unknown set or one that does not convert.
std::vector<std::string> setStrings(const base::Context& ctx, const tf::types::SetValue& value);

// True when `a` and `b` name the same DNS names: each name trimmed of
// Unicode white space and folded to lower case, empty ones dropped,
// duplicates dropped, then compared as sorted lists.
bool sameNames(const std::vector<std::string>& a, const std::vector<std::string>& b);

// Strings as a known set of strings.
tf::types::SetValue stringSet(const std::vector<std::string>& values);

// ImportState of an object there is one of, known by the fixed `id`: an
// identifier that is `id` but for surrounding white space sets `id`; any
// other is the error `summary`, "<what> with the id "<id>", got "<given>"".
void importSingleton(const base::Context& ctx, const tf::resource::ImportStateRequest& req,
                     tf::resource::ImportStateResponse& resp, std::string_view id, const std::string& summary,
                     std::string_view what);

}  // namespace acm

#endif  // VELMORA_INTERNAL_RESOURCES_ACM_VALUES_H_
