#include "internal/resources/common/certificate_names.h"

#include "internal/textutil/casefold.h"

namespace common {

std::vector<std::string> sansWithout(const std::vector<std::string>& names, std::string_view domain) {
  std::vector<std::string> out;
  const std::string folded = textutil::FoldCase(domain);
  for (const auto& name : names) {
    if (textutil::FoldCase(name) != folded) out.push_back(name);
  }
  return out;
}

}  // namespace common
