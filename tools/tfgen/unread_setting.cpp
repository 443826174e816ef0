/*
 * Turns `read: none` of a `write:` mapping into a flag on the ApiWrite, refused when something
 * still reads the setting, and the flag into the Frame's constant.
 */
#include "tools/tfgen/forms.h"

#include "tools/tfgen/unit_emitter.h"

namespace tfgen {

bool Unread(const YAML::Node& n) {
  const YAML::Node v = n["read"];
  return v && v.IsScalar() && v.Scalar() == "none";
}

std::optional<std::string> ReadUnread(const YAML::Node& n, const Api& api, ApiWrite& w) {
  if (!Unread(n)) return std::nullopt;
  if (api.read || api.listing || Hooked(api, "Get") || Hooked(api, "Holds")) {
    return "read: none reads nothing: no read, Get or Holds hook";
  }
  // Set only past the check, so a refused mapping leaves `w` untouched.
  w.unread = true;
  return std::nullopt;
}

std::vector<std::string> EmitUnread(const ApiWrite& w) {
  if (!w.unread) return {};
  return {"  // The platform never answers with the setting: the state stands as written.",
          "  static constexpr bool kReadKeepsState = true;"};
}

}  // namespace tfgen
