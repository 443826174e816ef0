#include "tools/tfgen/json_text.h"

#include <fmt/format.h>

namespace tfgen {

std::optional<std::string> ReadJSONText(const YAML::Node& n, const Attribute& a, bool member, ApiField& f) {
  if (!n.IsMap() || !n["json"]) return std::nullopt;
  const YAML::Node json = n["json"];
  if (json.IsScalar() && json.Scalar() == "object") {
    f.json = "";
  } else if (json.IsMap() && json.size() == 1 && json["headers"] && json["headers"].IsScalar() &&
             !json["headers"].Scalar().empty()) {
    f.json = json["headers"].Scalar();
  } else {
    return "object, or {headers: NAME} for an object whose member NAME holds HTTP headers";
  }
  if (a.kind != Kind::kString || member) return "only a top-level string attribute holds a JSON text";
  if (n["read"] && n["read"].IsScalar() && n["read"].Scalar() != "none") {
    return "a JSON text is read by its own rule: no read rule beside it (read: none is one)";
  }
  for (const auto& [body, rule] : f.sends) {
    if (rule != "kAsPlanned") return "a JSON text is sent by its own rule: no send rule beside it";
  }
  return std::nullopt;
}

std::optional<std::string> JSONReadLine(const Attribute& a) {
  if (!a.api || !a.api->json) return std::nullopt;
  const std::string headers = a.api->json->empty() ? "" : fmt::format(", {:?}", *a.api->json);
  return fmt::format("  m.{0} = common::ReadJSONText(m.{0}, r.{1}{2});", a.field, a.api->member, headers);
}

std::vector<std::string> JSONSendLines(const Attribute& a) {
  if (!a.api || !a.api->json) return {};
  return {
      "  // A text that holds no JSON object ends the body: nothing after it is converted.",
      fmt::format("  if (!common::SendJSONObject(tf::tftypes::AttributePath().WithAttributeName(\"{}\"), plan.{}, "
                  "body.{}, diags)) {{",
                  a.name, a.field, a.api->member),
      "    return {};",
      "  }",
  };
}

}  // namespace tfgen
