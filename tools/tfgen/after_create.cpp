#include "tools/tfgen/after_create.h"

#include "tools/tfgen/naming.h"
#include "tools/tfgen/unit_emitter.h"

namespace tfgen {

std::optional<std::string> ReadAfterCreate(const YAML::Node& n, Api& api) {
  if (!n || !n.IsMap() || !n["after"]) {
    if (Hooked(api, "AfterCreate")) return "hooks: AfterCreate is the step of a create's after: name its summary";
    return std::nullopt;
  }
  const YAML::Node after = n["after"];
  if (!after.IsMap() || after.size() != 1 || !after["summary"] || !after["summary"].IsScalar() ||
      after["summary"].Scalar().empty()) {
    return "create: after: a mapping of the step's summary";
  }
  if (!Hooked(api, "AfterCreate")) return "create: after: the step is the AfterCreate hook's: name it";
  if (api.write) return "create: after: a setting written whole has no create of its own";
  api.after_create_summary = after["summary"].Scalar();
  return std::nullopt;
}

std::string AfterCreateLines(const Api& api) {
  if (api.after_create_summary.empty()) return "";
  return "  static constexpr const char* kAfterCreate = " + CppString(api.after_create_summary) + ";\n";
}

}  // namespace tfgen
