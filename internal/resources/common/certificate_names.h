// The DNS names a certificate covers, as the certificate resource and the
// certificate data sources store them.
#ifndef VELMORA_INTERNAL_RESOURCES_COMMON_CERTIFICATE_NAMES_H_
#define VELMORA_INTERNAL_RESOURCES_COMMON_CERTIFICATE_NAMES_H_

#include <string>
#include <string_view>
#include <vector>

#include "framework/types/collection.h"

namespace common {

// `names` in their order without those equal to `domain` under simple
// Unicode case folding: the subject alternative names a certificate adds to
// its primary name.
std::vector<std::string> sansWithout(const std::vector<std::string>& names, std::string_view domain);

// True when `a` and `b` name the same DNS names: each name trimmed of
// Unicode white space and folded to lower case, empty ones dropped,
// duplicates dropped, then compared as sorted lists.
bool sameNames(const std::vector<std::string>& a, const std::vector<std::string>& b);

// True when the set `held` names the same DNS names as `answered`
// (sameNames), a null or unknown set, or one that does not convert, naming
// none: the DNS credential's copy keeps the held set then.
bool heldNamesSame(const tf::types::SetValue& held, const std::vector<std::string>& answered);

}  // namespace common

#endif  // VELMORA_INTERNAL_RESOURCES_COMMON_CERTIFICATE_NAMES_H_
