/*
 * Walks the whole `api:` tree, whatever its nesting, for path names and then marks the matching
 * attributes of the resource; the set drops repeats, so a name shared by several calls is handled
 * once.
 */
#include "tools/tfgen/forms.h"

namespace tfgen {

namespace {

void Collect(const YAML::Node& n, std::set<std::string>& out) {
  if (n.IsMap()) {
    for (const auto& kv : n) {
      const YAML::Node value = kv.second;
      if (kv.first.IsScalar() && kv.first.Scalar() == "path" && value.IsSequence()) {
        for (const auto& part : value) {
          if (part.IsScalar()) out.insert(part.Scalar());
        }
      } else {
        Collect(value, out);
      }
    }
  } else if (n.IsSequence()) {
    for (const auto& e : n) Collect(e, out);
  }
}

}  // namespace

std::set<std::string> PathAttributeNames(const YAML::Node& api) {
  std::set<std::string> out;
  Collect(api, out);
  return out;
}

void RefuseEmptyPathParts(const YAML::Node& api, Resource& r) {
  const std::set<std::string> names = PathAttributeNames(api);
  for (Attribute& a : r.attributes) {
    // A purely computed attribute is skipped. The refuses_empty flag set below also keeps a second
    // run from adding the validator twice.
    if (!names.contains(a.name) || a.kind != Kind::kString || !(a.required || a.optional) || a.refuses_empty) continue;
    a.validators.push_back("validators::PathPart()");
    a.refuses_empty = true;
    r.uses_shared_validators = true;
  }
}

}  // namespace tfgen
