/*
 * Carries a `json: members` attribute from its description to the generated code. ReadJSONText
 * checks the form and sets json_members on the field; JSONReadLine and JSONSendLines look at that
 * flag alone and give nothing for an attribute without it. The reading step therefore has to run
 * before lines are asked for.
 */
#include "tools/tfgen/forms.h"

#include <fmt/format.h>

namespace tfgen {

// No error is returned both for an attribute without json and for one read well; json_members
// tells them apart. The send rules must already be in f.sends, as the loop below judges them.
std::optional<std::string> ReadJSONText(const YAML::Node& n, const Attribute& a, bool member, ApiField& f) {
  if (!n.IsMap() || !n["json"]) return std::nullopt;
  const YAML::Node json = n["json"];
  if (!json.IsScalar() || json.Scalar() != "members") return "members, a document the platform completes";
  f.json_members = true;
  if (a.kind != Kind::kString || member) return "only a top-level string attribute holds a JSON text";
  // An attribute both optional and computed passes, since the configuration may still write it.
  if (a.computed && !a.optional) {
    return "members: a document the configuration writes: an input, not a computed attribute";
  }
  if (n["read"] && n["read"].IsScalar() && n["read"].Scalar() != "none") {
    return "a JSON text is read by its own rule: no read rule beside it (read: none is one)";
  }
  for (const auto& [body, rule] : f.sends) {
    if (rule != "kAsPlanned") return "a JSON text is sent by its own rule: no send rule beside it";
  }
  return std::nullopt;
}

std::optional<std::string> JSONReadLine(const Attribute& a) {
  if (!a.api || !a.api->json_members) return std::nullopt;
  // A write keeps the text as planned: it is what was sent.
  return fmt::format("  if (to == common::AnswerTo::kRead) m.{0} = common::ReadJSONMembers(m.{0}, r.{1});", a.field,
                     a.api->member);
}

std::vector<std::string> JSONSendLines(const Attribute& a) {
  if (!a.api || !a.api->json_members) return {};
  return {fmt::format("  common::SendJSONMembers({:?}, plan.{}, body.{}, diags);", a.name, a.field, a.api->member)};
}

}  // namespace tfgen
