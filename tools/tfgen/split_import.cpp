/*
 * Turns a list of attribute names into the Frame's `Import`. The reader checks the names against
 * the resource's attributes, which must be loaded by then, and stores them with a summary and an
 * include; the emitter later writes them as arguments in the listed order.
 */
#include "tools/tfgen/split_import.h"

#include <algorithm>

#include <fmt/format.h>

#include "tools/tfgen/naming.h"

namespace tfgen {
namespace {

bool IsStringAttribute(const Resource& r, const std::string& name) {
  return std::ranges::any_of(r.attributes,
                             [&](const Attribute& a) { return a.name == name && a.kind == Kind::kString; });
}

}  // namespace

std::optional<std::string> ReadSplitImport(const YAML::Node& form, const Resource& r, Api& api) {
  if (!form.IsSequence() || form.size() == 0) return "import: split: a list of the attributes the parts set";
  std::vector<std::string> names;
  for (const auto& part : form) {
    // A list or mapping in place of a name reads as "" and gets the same refusal as an unknown
    // name.
    const std::string name = part.IsScalar() ? part.Scalar() : "";
    if (name == "id" || !IsStringAttribute(r, name)) {
      return fmt::format("import: split: {:?} is not a string attribute other than id", name);
    }
    if (std::ranges::find(names, name) != names.end()) return fmt::format("import: split: {:?} twice", name);
    names.push_back(name);
  }
  if (!IsStringAttribute(r, "id")) return "import: split: the identifier is id, a string attribute";
  api.import_split = std::move(names);
  api.import_split_summary = "Import " + r.type_name;
  // The emitted call needs this header, so it is added just when the form is used.
  api.includes.push_back("internal/resources/common/project_scoped_id.h");
  return std::nullopt;
}

std::string SplitImportLines(const Api& api) {
  if (api.import_split.empty()) return "";
  std::string names;
  for (const auto& n : api.import_split) names += (names.empty() ? "" : ", ") + CppString(n);
  std::string o;
  o += "  static void Import(const base::Context&, const tf::resource::ImportStateRequest& req,\n";
  o += "                     tf::resource::ImportStateResponse& resp, std::string_view) {\n";
  // The tripled braces print one literal pair around the names: organization_id and dimension
  // become {"organization_id", "dimension"}.
  o += fmt::format("    common::ImportSplit(req, resp, {{{}}}, {});\n", names, CppString(api.import_split_summary));
  o += "  }\n";
  return o;
}

}  // namespace tfgen
