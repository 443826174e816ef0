/*
 * Reads and emits the import of an identifier split at its slashes. ReadSlashedImport checks the
 * mapping, then its parts one by one against the resource's attributes, and stores them in the
 * order given; SlashedImportLines turns the stored form into the Import function, or into an empty
 * string without it.
 */
#include "tools/tfgen/slashed_import.h"

#include <algorithm>

#include <fmt/format.h>

#include "tools/tfgen/composite_import.h"
#include "tools/tfgen/naming.h"

namespace tfgen {

std::optional<std::string> ReadSlashedImport(const YAML::Node& form, const Resource& r, Api& api) {
  const auto text = [&](const char* key) {
    return form[key] && form[key].IsScalar() && !form[key].Scalar().empty();
  };
  if (!form.IsMap() || form.size() != 3 || !form["parts"] || !text("summary") || !text("detail")) {
    return "import: slashed: a mapping of its parts, its summary and its detail";
  }
  const YAML::Node parts = form["parts"];
  if (!parts.IsSequence() || parts.size() < 2) return "import: slashed: parts names two string attributes or more";
  Api::SlashedImport out{.summary = form["summary"].Scalar(), .detail = form["detail"].Scalar()};
  for (const auto& p : parts) {
    // A part that is a list or a mapping is reported as "". The `{:?}` puts quotes around the
    // name, as in "size" is not a string attribute.
    if (!p.IsScalar() || StringAttribute(r, p.Scalar()) == nullptr) {
      return fmt::format("import: slashed: parts: {:?} is not a string attribute", p.IsScalar() ? p.Scalar() : "");
    }
    if (std::ranges::find(out.parts, p.Scalar()) != out.parts.end()) {
      return fmt::format("import: slashed: parts: {} is named twice", p.Scalar());
    }
    out.parts.push_back(p.Scalar());
  }
  // Stored once the whole list has passed, so a refused form leaves `api` as it was.
  api.import_slashed = std::move(out);
  api.includes.push_back("internal/resources/common/project_scoped_id.h");
  return std::nullopt;
}

std::string SlashedImportLines(const Api& api) {
  if (!api.import_slashed) return "";
  std::string names;
  for (const auto& p : api.import_slashed->parts) names += (names.empty() ? "" : ", ") + CppString(p);
  std::string o;
  o += "  static void Import(const base::Context&, const tf::resource::ImportStateRequest& req,\n";
  o += "                     tf::resource::ImportStateResponse& resp, std::string_view) {\n";
  // Doubled braces are literal ones in a format string, so `{{{}}}` gives {"project_id", "id"} for
  // the parts [project_id, id].
  o += fmt::format("    common::ImportSlashedParts(req, resp, {{{}}}, {},\n", names, CppString(api.import_slashed->summary));
  o += fmt::format("                               {});\n", CppString(api.import_slashed->detail));
  o += "  }\n";
  return o;
}

}  // namespace tfgen
