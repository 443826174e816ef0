#include "internal/resources/dns/names.h"

#include "internal/resources/dns/values.h"
#include "internal/textutil/casefold.h"

namespace dns {

bool sameName(std::string_view a, std::string_view b, bool ignore_case) {
  const std::string da = withTrailingDot(a);
  const std::string db = withTrailingDot(b);
  return ignore_case ? textutil::EqualFold(da, db) : da == db;
}

}  // namespace dns
