#include "internal/resources/lb/load_balancer.h"

namespace lb {

std::pair<std::vector<std::string>, bool> stringList(const base::Context&, const tf::types::ListValue& list,
                                                     tf::diag::Diagnostics& diags) {
  if (list.IsNull() || list.IsUnknown()) return {{}, false};
  std::vector<std::string> out;
  diags.Append(list.ElementsAs(out));
  return {std::move(out), true};
}

}  // namespace lb
