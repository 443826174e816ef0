/*
 * Turns the `refused` form of an import into two texts in the Api section, and those texts into
 * the frame's Import function. The reader stores nothing unless the whole form fits, and the
 * emitter takes an empty summary to mean that the import is not refused.
 */
#include "tools/tfgen/refused_import.h"

#include <fmt/format.h>

#include "tools/tfgen/naming.h"

namespace tfgen {

std::optional<std::string> ReadRefusedImport(const YAML::Node& form, Api& api) {
  // Two entries with both names present leave no room for a third key. Presence is tested before
  // IsScalar, because yaml-cpp throws when a missing node is asked for its type.
  if (!form.IsMap() || form.size() != 2 || !form["summary"] || !form["detail"] || !form["summary"].IsScalar() ||
      !form["detail"].IsScalar() || form["summary"].Scalar().empty() || form["detail"].Scalar().empty()) {
    return "import: refused: a mapping of its summary and its detail, two texts";
  }
  api.import_refused_summary = form["summary"].Scalar();
  api.import_refused_detail = form["detail"].Scalar();
  return std::nullopt;
}

std::string RefusedImportLines(const Api& api) {
  if (api.import_refused_summary.empty()) return "";
  std::string o;
  o += "  // An import the type refuses.\n";
  o += "  static void Import(const base::Context&, const tf::resource::ImportStateRequest&,\n";
  o += "                     tf::resource::ImportStateResponse& resp, std::string_view) {\n";
  o += fmt::format("    resp.diagnostics.AddError({}, {});\n", CppString(api.import_refused_summary),
                   CppString(api.import_refused_detail));
  o += "  }\n";
  return o;
}

}  // namespace tfgen
