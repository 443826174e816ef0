/*
 * Reads the name of the area's function that keeps an attribute's held value, and later gives the
 * two halves of the call to it that go around the read expression.
 */
#include "tools/tfgen/forms.h"

#include <fmt/format.h>

#include "tools/tfgen/naming.h"

namespace tfgen {

std::optional<std::string> ReadKeptBy(const YAML::Node& n, bool top, ApiField& f) {
  if (!n.IsMap() || !n["kept_by"]) return std::nullopt;
  const YAML::Node by = n["kept_by"];
  if (!by.IsScalar() || !IsAreaFunction(by.Scalar())) {
    return "kept_by: names the area's function (area::function) that keeps the held value";
  }
  if (!top) return "kept_by: only a top-level attribute is kept by the area's function";
  // Needs read, unanswered and json_members settled beforehand, as they decide whether there is a
  // read to wrap.
  if (f.read.empty() || f.unanswered || f.json_members) {
    return "kept_by: keeps what the copy reads: the attribute is read by a rule (not none, unanswered or json)";
  }
  f.kept_by = by.Scalar();
  return std::nullopt;
}

std::pair<std::string, std::string> KeptByCall(const Attribute& a) {
  // Two empty halves let a caller wrap any attribute without asking first.
  if (!a.api || a.api->kept_by.empty()) return {"", ""};
  return {fmt::format("::{}(m.{}, ", a.api->kept_by, a.field), ")"};
}

}  // namespace tfgen
