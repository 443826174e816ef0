#include "internal/resources/asg/frame.h"

#include <utility>

namespace asg {

namespace types = tf::types;

std::optional<gen::List<std::string>> listStrings(const types::ListValue& list, tf::diag::Diagnostics& diags) {
  if (!types::Known(list)) return std::nullopt;
  std::vector<std::string> items;
  auto got = list.ElementsAs(items);
  diags.Append(got);
  if (got.HasError()) return std::nullopt;
  // Built from the vector, so that an empty list is sent as [] and not as
  // a list never given.
  return gen::List<std::string>(std::move(items));
}

bool memberLive(std::string_view s) {
  return s == "Pending" || s == "Standby" || s == "InService" || s == "Pending:Wait" || s == "Pending:Proceed";
}

}  // namespace asg
