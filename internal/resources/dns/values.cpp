#include "internal/resources/dns/values.h"

#include "internal/resources/common/time_values.h"

namespace dns {

namespace types = tf::types;

types::StringValue timeOr(const std::optional<gen::Time>& time) { return common::nullableTime(time); }

std::string withTrailingDot(std::string_view name) {
  std::string out(name);
  if (!out.empty() && !out.ends_with('.')) out.push_back('.');
  return out;
}

}  // namespace dns
