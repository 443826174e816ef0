/*
 * Checks the project_and_id form of an import and writes the C++ method it stands for.
 * ReadScopedImport validates the mapping and stores its texts in Api, with the values of `sets`
 * already turned into C++ expressions by KnownValue. ScopedImportLines later works from those
 * fields alone and takes a non-empty summary as the sign that the form was given.
 */
#include "tools/tfgen/scoped_import.h"

#include <fmt/format.h>

#include "tools/tfgen/naming.h"

namespace tfgen {
namespace {

bool IsStringAttribute(const Resource& r, const std::string& name) {
  for (const auto& a : r.attributes) {
    if (a.name == name) return a.kind == Kind::kString;
  }
  return false;
}

// The C++ expression of `value` as the known value of the attribute `name`,
// or nullopt for an attribute that is not a bool or a string, or a bool's
// value that is neither true nor false.
std::optional<std::string> KnownValue(const Resource& r, const std::string& name, const std::string& value) {
  for (const auto& a : r.attributes) {
    if (a.name != name) continue;
    if (a.kind == Kind::kString) return fmt::format("tf::types::StringValue::Known({})", CppString(value));
    // Only the exact words pass, because the text is copied into the code as it stands; yes or
    // True gives nullopt.
    if (a.kind == Kind::kBool && (value == "true" || value == "false")) {
      return fmt::format("tf::types::BoolValue::Known({})", value);
    }
    return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> ReadScopedImport(const YAML::Node& form, const Resource& r, Api& api) {
  const YAML::Node sets = form.IsMap() ? form["sets"] : YAML::Node();
  const YAML::Node prefix = form.IsMap() ? form["prefix"] : YAML::Node();
  // Counts the optional keys present, so that the size test finds unknown ones: summary, detail
  // and prefix make 3 = 2 + 1, and a fourth, misspelt key no longer adds up.
  const std::size_t options = (sets ? 1U : 0U) + (prefix ? 1U : 0U);
  if (!form.IsMap() || form.size() != 2U + options || !form["summary"] || !form["detail"] ||
      !form["summary"].IsScalar() || !form["detail"].IsScalar() || form["summary"].Scalar().empty() ||
      form["detail"].Scalar().empty() || (prefix && (!prefix.IsScalar() || prefix.Scalar().empty()))) {
    return "import: project_and_id: a mapping of its summary and its detail, two texts, and optionally the "
           "id's prefix";
  }
  if (!IsStringAttribute(r, "project_id") || !IsStringAttribute(r, "id")) {
    return "import: project_and_id: the identifier sets project_id and id, string attributes";
  }
  if (sets) {
    if (!sets.IsMap() || sets.size() == 0) {
      return "import: project_and_id: sets: a mapping of attributes to the values the import sets";
    }
    for (const auto& kv : sets) {
      const std::string name = kv.first.Scalar();
      // A list or mapping as the value takes the same error as an unknown attribute.
      const auto value = kv.second.IsScalar() ? KnownValue(r, name, kv.second.Scalar()) : std::nullopt;
      if (!value) {
        return fmt::format("import: project_and_id: sets: {}: a top-level bool or string attribute and its value",
                           name);
      }
      api.import_scoped_sets.emplace_back(name, *value);
    }
  }
  api.import_scoped_summary = form["summary"].Scalar();
  api.import_scoped_detail = form["detail"].Scalar();
  if (prefix) api.import_scoped_prefix = prefix.Scalar();
  // The generated Import calls functions from this header, so the include goes in together with
  // the texts.
  api.includes.push_back("internal/resources/common/project_scoped_id.h");
  return std::nullopt;
}

std::string ScopedImportLines(const Api& api) {
  if (api.import_scoped_summary.empty()) return "";
  std::string o;
  o += "  static void Import(const base::Context&, const tf::resource::ImportStateRequest& req,\n";
  o += "                     tf::resource::ImportStateResponse& resp, std::string_view) {\n";
  const std::string import =
      api.import_scoped_prefix.empty()
          ? fmt::format("common::ImportProjectScoped(req, resp, {}, {})", CppString(api.import_scoped_summary),
                        CppString(api.import_scoped_detail))
          : fmt::format("common::ImportProjectPrefixed(req, resp, {}, {}, {})", CppString(api.import_scoped_summary),
                        CppString(api.import_scoped_detail), CppString(api.import_scoped_prefix));
  // With nothing further to set, the call's result is not needed and the method ends with it.
  if (api.import_scoped_sets.empty()) {
    o += "    " + import + ";\n";
    o += "  }\n";
    return o;
  }
  // In the generated method the extra attributes are set only after the identifier was accepted; a
  // refused one returns first.
  o += "    if (!" + import + ") return;\n";
  o += "    const auto at = [](const char* name) { return tf::tftypes::AttributePath().WithAttributeName(name); };\n";
  for (const auto& [name, value] : api.import_scoped_sets) {
    // The name is still plain text and needs quoting, while the value is already an expression and
    // goes in unquoted.
    o += fmt::format("    resp.diagnostics.Append(resp.state.SetAttribute(at({}), {}));\n", CppString(name), value);
  }
  o += "  }\n";
  return o;
}

}  // namespace tfgen
