/*
 * Reads `destroy: keeps` into `w.kept`, and from that flag gives the Frame a Kept that returns
 * true for any model.
 */
#include "tools/tfgen/kept_setting.h"

#include "tools/tfgen/unit_emitter.h"

namespace tfgen {

std::optional<std::string> ReadKept(const YAML::Node& n, const Api& api, ApiWrite& w) {
  const YAML::Node v = n["destroy"];
  if (!v) return std::nullopt;
  if (!v.IsScalar() || v.Scalar() != "keeps") return "destroy: keeps is the one choice (a Reset hook resets)";
  // Either hook would give destroy a second meaning beside the key's, so the two are not combined.
  if (Hooked(api, "Reset") || Hooked(api, "Kept")) return "destroy: keeps sends nothing: no Reset or Kept hook";
  w.kept = true;
  return std::nullopt;
}

std::vector<std::string> EmitKept(const ApiWrite& w) {
  if (!w.kept) return {};
  return {"  // Destroy leaves the setting on the platform: only the state goes.",
          "  static bool Kept(const Model&) { return true; }"};
}

}  // namespace tfgen
