#include "internal/resources/acm/values.h"

#include <algorithm>
#include <utility>

#include "internal/textutil/casefold.h"
#include "internal/textutil/unicode.h"

namespace acm {

namespace types = tf::types;

std::vector<std::string> setStrings(const base::Context&, const types::SetValue& value) {
  std::vector<std::string> out;
  if (value.IsNull() || value.IsUnknown()) return out;
  if (value.ElementsAs(out).HasError()) return {};
  return out;
}

namespace {

std::vector<std::string> normalisedNames(const std::vector<std::string>& names) {
  std::vector<std::string> out;
  for (const auto& name : names) {
    std::string n = textutil::FoldCase(textutil::TrimUnicodeSpace(name));
    if (n.empty() || std::find(out.begin(), out.end(), n) != out.end()) continue;
    out.push_back(std::move(n));
  }
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

bool sameNames(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  return normalisedNames(a) == normalisedNames(b);
}

types::SetValue stringSet(const std::vector<std::string>& values) {
  std::vector<types::AnyValue> elements;
  for (const auto& v : values) elements.emplace_back(types::StringValue::Known(v));
  return types::SetValue::Must(types::StringType(), std::move(elements));
}

}  // namespace acm
