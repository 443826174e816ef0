// The text of a description's scalar, and the keys of its mappings, as the
// loaders of the forms read them.
#ifndef VELMORA_TOOLS_TFGEN_YAML_TEXT_H_
#define VELMORA_TOOLS_TFGEN_YAML_TEXT_H_

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include <yaml-cpp/yaml.h>

namespace tfgen {

// The text of `n` when it is a scalar; "" for a node that is missing, a
// sequence or a mapping.
inline std::string ScalarText(const YAML::Node& n) { return n && n.IsScalar() ? n.Scalar() : std::string(); }

// The first key of the mapping `n` that is none of `allowed`; none when
// every key is one of them.
template <typename Keys = std::initializer_list<std::string_view>>
std::optional<std::string> UnknownKey(const YAML::Node& n, const Keys& allowed) {
  for (const auto& kv : n) {
    if (std::ranges::find(allowed, kv.first.Scalar()) == std::ranges::end(allowed)) return kv.first.Scalar();
  }
  return std::nullopt;
}

}  // namespace tfgen

#endif  // VELMORA_TOOLS_TFGEN_YAML_TEXT_H_
