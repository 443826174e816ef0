#include "internal/resources/lb/values.h"

#include <utility>

namespace lb {

namespace types = tf::types;

std::pair<std::vector<std::string>, bool> stringList(const base::Context&, const types::ListValue& list,
                                                     tf::diag::Diagnostics& diags) {
  if (list.IsNull() || list.IsUnknown()) return {{}, false};
  std::vector<std::string> out;
  diags.Append(list.ElementsAs(out));
  return {std::move(out), true};
}

}  // namespace lb
