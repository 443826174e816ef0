#include "internal/resources/common/list_text.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <vector>

#include "base/text.h"

namespace common {

std::string ListText(const tf::types::ListValue& v) {
  if (v.IsNull() || v.IsUnknown()) return "";
  std::vector<std::string> items;
  (void)v.ElementsAs(items);
  for (auto& item : items) item = base::Quote(item);
  return fmt::format("[{}]", fmt::join(items, ","));
}

}  // namespace common
