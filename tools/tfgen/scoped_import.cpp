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

}  // namespace

std::optional<std::string> ReadScopedImport(const YAML::Node& form, const Resource& r, Api& api) {
  const YAML::Node prefix = form.IsMap() ? form["prefix"] : YAML::Node();
  if (!form.IsMap() || form.size() != (prefix ? 3u : 2u) || !form["summary"] || !form["detail"] ||
      !form["summary"].IsScalar() || !form["detail"].IsScalar() || form["summary"].Scalar().empty() ||
      form["detail"].Scalar().empty() || (prefix && (!prefix.IsScalar() || prefix.Scalar().empty()))) {
    return "import: project_and_id: a mapping of its summary and its detail, two texts, and optionally the "
           "id's prefix";
  }
  if (!IsStringAttribute(r, "project_id") || !IsStringAttribute(r, "id")) {
    return "import: project_and_id: the identifier sets project_id and id, string attributes";
  }
  api.import_scoped_summary = form["summary"].Scalar();
  api.import_scoped_detail = form["detail"].Scalar();
  if (prefix) api.import_scoped_prefix = prefix.Scalar();
  api.includes.push_back("internal/resources/common/project_scoped_id.h");
  return std::nullopt;
}

std::string ScopedImportLines(const Api& api) {
  if (api.import_scoped_summary.empty()) return "";
  std::string o;
  o += "  static void Import(const base::Context&, const tf::resource::ImportStateRequest& req,\n";
  o += "                     tf::resource::ImportStateResponse& resp, std::string_view) {\n";
  if (api.import_scoped_prefix.empty()) {
    o += fmt::format("    common::ImportProjectScoped(req, resp, {}, {});\n", CppString(api.import_scoped_summary),
                     CppString(api.import_scoped_detail));
  } else {
    o += fmt::format("    common::ImportProjectPrefixed(req, resp, {}, {}, {});\n",
                     CppString(api.import_scoped_summary), CppString(api.import_scoped_detail),
                     CppString(api.import_scoped_prefix));
  }
  o += "  }\n";
  return o;
}

}  // namespace tfgen
