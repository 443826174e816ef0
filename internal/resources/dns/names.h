// Comparing DNS names as the platform keeps them: with a final dot, and
// (for resolver domains) in any letter case.
#ifndef VELMORA_INTERNAL_RESOURCES_DNS_NAMES_H_
#define VELMORA_INTERNAL_RESOURCES_DNS_NAMES_H_

#include <string_view>

namespace dns {

// True when `a` and `b` are the same name once each has its final dot
// ("example.com" and "example.com."); with `ignore_case`, also when they
// differ only in letter case under Unicode simple case folding
// (internal/textutil/simple_fold.h).
bool sameName(std::string_view a, std::string_view b, bool ignore_case);

}  // namespace dns

#endif  // VELMORA_INTERNAL_RESOURCES_DNS_NAMES_H_
