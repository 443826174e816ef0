/*
 * Checks the attributes an import identifier is to fill, then prints the `Import` function that
 * fills them. ReadWholeImport stores the list only after every entry has passed, so a refused form
 * leaves the section as it was. WholeImportLines works from the stored list alone and takes an
 * empty one to mean that the form was not used.
 */
#include "tools/tfgen/whole_import.h"

#include <algorithm>

#include <fmt/format.h>

#include "tools/tfgen/naming.h"

namespace tfgen {

std::optional<std::string> ReadWholeImport(const YAML::Node& form, const Resource& r, Api& api) {
  if (!form.IsSequence() || form.size() < 2) {
    return "import: whole: the two or more attributes the identifier is the value of (one is `attribute:`)";
  }
  std::vector<std::string> names;
  for (const auto& e : form) {
    const std::string name = e.IsScalar() ? e.Scalar() : "";
    const bool text = std::any_of(r.attributes.begin(), r.attributes.end(),
                                  [&](const Attribute& a) { return a.name == name && a.kind == Kind::kString; });
    if (!text) return fmt::format("import: whole: {:?} is not a string attribute", name);
    if (std::find(names.begin(), names.end(), name) != names.end()) {
      return fmt::format("import: whole: {:?} is named twice", name);
    }
    names.push_back(name);
  }
  api.import_whole = std::move(names);
  api.includes.push_back("internal/resources/common/project_scoped_id.h");
  return std::nullopt;
}

std::string WholeImportLines(const Api& api) {
  if (api.import_whole.empty()) return "";
  std::string names;
  for (const auto& n : api.import_whole) names += (names.empty() ? "" : ", ") + CppString(n);
  std::string o;
  o += "  static void Import(const base::Context&, const tf::resource::ImportStateRequest& req,\n";
  o += "                     tf::resource::ImportStateResponse& resp, std::string_view) {\n";
  // The tripled braces leave one literal brace on each side of the names: project_id and id give
  // {"project_id", "id"}.
  o += fmt::format("    common::ImportWholeID(req, resp, {{{}}});\n", names);
  o += "  }\n";
  return o;
}

}  // namespace tfgen
