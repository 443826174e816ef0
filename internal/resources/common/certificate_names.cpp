/*
 * Filters and compares DNS names under case folding. sansWithout folds for the test alone and
 * returns names as they were spelled, while both comparisons go through normalisedNames, which
 * makes order and repetition irrelevant.
 */
#include "internal/resources/common/certificate_names.h"

#include <algorithm>
#include <utility>

#include "internal/textutil/casefold.h"
#include "internal/textutil/unicode.h"

namespace common {

std::vector<std::string> sansWithout(const std::vector<std::string>& names, std::string_view domain) {
  std::vector<std::string> out;
  const std::string folded = textutil::FoldCase(domain);
  for (const auto& name : names) {
    if (textutil::FoldCase(name) != folded) out.push_back(name);
  }
  return out;
}

namespace {

std::vector<std::string> normalisedNames(const std::vector<std::string>& names) {
  std::vector<std::string> out;
  for (const auto& name : names) {
    std::string n = textutil::FoldCase(textutil::TrimUnicodeSpace(name));
    // Tested after trimming and folding, so "A.com" and " a.com" leave one entry.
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

bool heldNamesSame(const tf::types::SetValue& held, const std::vector<std::string>& answered) {
  std::vector<std::string> names;
  // Clearing drops whatever a failed conversion may have left, so such a set equals an answer
  // without names.
  if (!held.IsNull() && !held.IsUnknown() && held.ElementsAs(names).HasError()) names.clear();
  return sameNames(names, answered);
}

}  // namespace common
