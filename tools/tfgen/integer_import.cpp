/*
 * Reads an import rule for identifiers that begin with a project and end in an integer id, and
 * writes the Import method that carries it out. The reader checks the mapping against the
 * resource's attributes and stores the summary, the optional form and the attributes in between in
 * Api. The writer builds the call from those fields alone, with a non-empty summary as the sign
 * that the rule was given.
 */
#include "tools/tfgen/integer_import.h"

#include <fmt/format.h>

#include "tools/tfgen/naming.h"

namespace tfgen {
namespace {

bool IsAttributeOf(const Resource& r, const std::string& name, Kind kind) {
  for (const auto& a : r.attributes) {
    if (a.name == name) return a.kind == kind;
  }
  return false;
}

}  // namespace

std::optional<std::string> ReadIntegerImport(const YAML::Node& form, const Resource& r, Api& api) {
  const auto text = [&](const char* key) { return form[key] && form[key].IsScalar() && !form[key].Scalar().empty(); };
  const YAML::Node between = form.IsMap() ? form["between"] : YAML::Node();
  // The optional keys present are counted so that the size can be compared exactly. A mapping of
  // summary, form and an unknown key has three entries where two are expected, and is refused.
  const std::size_t options = (form.IsMap() && form["form"] ? 1U : 0U) + (between ? 1U : 0U);
  // IsMap is tested first, so the key lookups that follow run only on a mapping.
  if (!form.IsMap() || form.size() != 1U + options || !text("summary") || (form["form"] && !text("form")) ||
      (between && (!between.IsSequence() || between.size() == 0))) {
    return "import: project_and_integer: a mapping of its summary, a text, and optionally the identifier's form, "
           "a text, and the attributes between the project and the id";
  }
  if (!IsAttributeOf(r, "project_id", Kind::kString) || !IsAttributeOf(r, "id", Kind::kInt64)) {
    return "import: project_and_integer: the identifier sets project_id, a string attribute, and id, an int64 one";
  }
  if (between) {
    for (const auto& b : between) {
      if (!b.IsScalar() || !IsAttributeOf(r, b.Scalar(), Kind::kString)) {
        return "import: project_and_integer: between lists string attributes";
      }
      api.import_integer_between.push_back(b.Scalar());
    }
  }
  api.import_integer_summary = form["summary"].Scalar();
  if (form["form"]) api.import_integer_form = form["form"].Scalar();
  api.includes.push_back("internal/resources/common/integer_import.h");
  return std::nullopt;
}

std::string IntegerImportLines(const Api& api) {
  if (api.import_integer_summary.empty()) return "";
  // Arguments are added in the order of the call: with a summary S, a form F and group_id in
  // between, the list reads "S", "F", {"group_id"}.
  std::string args = CppString(api.import_integer_summary);
  if (!api.import_integer_form.empty()) args += ", " + CppString(api.import_integer_form);
  if (!api.import_integer_between.empty()) {
    std::string names;
    for (const auto& b : api.import_integer_between) names += (names.empty() ? "" : ", ") + CppString(b);
    args += ", {" + names + "}";
  }
  std::string o;
  o += "  static void Import(const base::Context&, const tf::resource::ImportStateRequest& req,\n";
  o += "                     tf::resource::ImportStateResponse& resp, std::string_view default_project) {\n";
  o += fmt::format("    common::ImportProjectAndInteger(req, resp, default_project, {});\n", args);
  o += "  }\n";
  return o;
}

}  // namespace tfgen
