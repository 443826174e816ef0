/*
 * Compares two DNS names after giving both their final dot, either exactly or under simple case
 * folding.
 */
#include "internal/resources/dns/names.h"

#include "internal/resources/dns/values.h"
#include "internal/textutil/simple_fold.h"

namespace dns {

bool sameName(std::string_view a, std::string_view b, bool ignore_case) {
  const std::string da = withTrailingDot(a);
  const std::string db = withTrailingDot(b);
  return ignore_case ? textutil::EqualSimpleFold(da, db) : da == db;
}

}  // namespace dns
