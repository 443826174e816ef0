/*
 * Turns lists and sets of strings into one text each. ListText and SetText share a quoting and
 * joining helper, while JSONListText leaves the escaping to the JSON library.
 */
#include "internal/resources/common/list_text.h"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <vector>

#include "base/text.h"

namespace common {

namespace {

std::string QuotedListText(std::vector<std::string> items) {
  // The single item a,b gives ["a,b"], while the two items a and b give ["a","b"].
  for (auto& item : items) item = base::Quote(item);
  return fmt::format("[{}]", fmt::join(items, ","));
}

}  // namespace

std::string ListText(const tf::types::ListValue& v) {
  if (v.IsNull() || v.IsUnknown()) return "";
  std::vector<std::string> items;
  (void)v.ElementsAs(items);
  return QuotedListText(std::move(items));
}

std::string SetText(const tf::types::SetValue& v) {
  if (v.IsNull() || v.IsUnknown()) return "";
  std::vector<std::string> items;
  (void)v.ElementsAs(items);
  std::sort(items.begin(), items.end());
  return QuotedListText(std::move(items));
}

std::string JSONListText(const tf::types::ListValue& v) {
  if (v.IsNull() || v.IsUnknown()) return "";
  std::vector<std::string> items;
  for (const auto& e : v.Elements()) {
    const auto* s = e.As<tf::types::StringValue>();
    // Gives up on the whole list, since skipping the element would yield the text of a shorter
    // list.
    if (s == nullptr || s->IsNull() || s->IsUnknown()) return "";
    items.push_back(s->ValueString());
  }
  return nlohmann::json(items).dump();
}

}  // namespace common
