/*
 * Turns the find of a write's read into the text of the generated Holds. ReadFoundSetting checks
 * the node and records the choice on the write, as read_first or as read_find pairs.
 * FoundSettingLines looks at nothing but those two fields, so it has to run after the reading, and
 * it yields no lines when neither was filled.
 */
#include "tools/tfgen/forms.h"

#include <fmt/format.h>

#include "tools/tfgen/unit_emitter.h"

namespace tfgen {

std::optional<std::string> ReadFoundSetting(const YAML::Node& read, Resource& r) {
  if (!read || !read.IsMap() || !read["find"]) return std::nullopt;
  Api& api = *r.api;
  ApiWrite& w = *api.write;
  if (api.record.empty()) return "read: find copies the item found: name the record";
  if (Hooked(api, "Holds")) return "read: find is the Holds; hooks name no Holds";
  if (w.read_call.empty()) return "read: find reads the answer of the read's call: name it, and no Get hook";
  const YAML::Node find = read["find"];
  // The bare word is the keyword; [first] is a sequence, so it goes on to be looked up as an
  // attribute of that name.
  if (find.IsScalar() && find.Scalar() == "first") {
    w.read_first = true;
    return std::nullopt;
  }
  if (!find.IsSequence() || find.size() == 0) {
    return "read: find lists the attributes an item must equal, or is first";
  }
  for (const auto& f : find) {
    const Attribute* a = f.IsScalar() ? TopAttribute(r, f.Scalar()) : nullptr;
    if (a == nullptr || a->kind != Kind::kString) {
      return fmt::format("read: find: {:?} is not a top-level string attribute", f.IsScalar() ? f.Scalar() : "");
    }
    // The pair is the two sides of one comparison: the item's member and the model's text. An
    // attribute scope with no api falls back on its field, giving Scope and Scope.ValueString().
    w.read_find.emplace_back(a->api ? a->api->member : a->field, a->field + ".ValueString()");
  }
  return std::nullopt;
}

std::vector<std::string> FoundSettingLines(const ApiWrite& w) {
  if (w.read_first) {
    return {
        "  // The setting is the answer's first item.",
        "  template <class List>",
        "  static bool Holds(Model& m, const List& list, tf::diag::Diagnostics& diags) {",
        "    if (list.Items.empty()) return false;",
        "    Sync(m, list.Items.front(), diags);",
        "    return true;",
        "  }",
    };
  }
  if (w.read_find.empty()) return {};
  std::string matches;
  for (const auto& [member, value] : w.read_find) {
    // Each pair becomes one equality and all must hold, as in item.Dimension ==
    // m.Dimension.ValueString() && item.Scope == m.Scope.ValueString().
    matches += fmt::format("{}item.{} == m.{}", matches.empty() ? "" : " && ", member, value);
  }
  return {
      "  // The setting is the answer's first item that names the model's.",
      "  template <class List>",
      "  static bool Holds(Model& m, const List& list, tf::diag::Diagnostics& diags) {",
      "    for (const auto& item : list.Items) {",
      fmt::format("      if (!({})) continue;", matches),
      "      Sync(m, item, diags);",
      "      return true;",
      "    }",
      "    return false;",
      "  }",
  };
}

}  // namespace tfgen
