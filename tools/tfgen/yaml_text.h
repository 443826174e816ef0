// The text of a description's scalar, as the loaders of the forms read it.
#ifndef VELMORA_TOOLS_TFGEN_YAML_TEXT_H_
#define VELMORA_TOOLS_TFGEN_YAML_TEXT_H_

#include <string>

#include <yaml-cpp/yaml.h>

namespace tfgen {

// The text of `n` when it is a scalar; "" for a node that is missing, a
// sequence or a mapping.
inline std::string ScalarText(const YAML::Node& n) { return n && n.IsScalar() ? n.Scalar() : std::string(); }

}  // namespace tfgen

#endif  // VELMORA_TOOLS_TFGEN_YAML_TEXT_H_
