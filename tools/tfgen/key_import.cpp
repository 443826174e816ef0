/*
 * Reads the `empty` and `alone` keys of an `import:` mapping and writes the Frame's Import from
 * them. ReadKeyImport stores the summary, the detail and the single key in `api`; KeyImportLines
 * later builds the function from these and from `import_whole`, which must be read first. A detail
 * that is set is what marks the form as present, and a key in `import_key_alone` chooses between
 * the two common functions.
 */
#include "tools/tfgen/key_import.h"

#include <fmt/format.h>

#include "tools/tfgen/naming.h"

namespace tfgen {

std::optional<std::string> ReadKeyImport(const YAML::Node& import, const Resource& r, Api& api) {
  const YAML::Node empty = import["empty"];
  // Without `empty` the form is not in use, which is no error unless `alone` is given, as that key
  // has meaning only beside it.
  if (!empty) {
    if (import["alone"]) return "import: alone: goes with `empty:`";
    return std::nullopt;
  }
  if (api.import_whole.empty()) return "import: empty: refuses the empty key of `whole:`";
  // An empty detail is refused because KeyImportLines takes one to mean that the form is absent.
  if (!empty.IsScalar() || empty.Scalar().empty()) return "import: empty: the detail of its refusal, a text";
  api.import_key_summary = "Import " + r.type_name;
  api.import_key_detail = empty.Scalar();
  if (const YAML::Node alone = import["alone"]) {
    if (!alone.IsScalar() || alone.Scalar().empty()) return "import: alone: the one key that sets the first attribute";
    api.import_key_alone = alone.Scalar();
  }
  return std::nullopt;
}

std::string KeyImportLines(const Api& api) {
  if (api.import_key_detail.empty()) return "";
  std::string names;
  // Joins the attributes as C++ string literals, so key and id become "key", "id".
  for (const auto& n : api.import_whole) names += (names.empty() ? "" : ", ") + CppString(n);
  std::string o;
  o += "  static void Import(const base::Context&, const tf::resource::ImportStateRequest& req,\n";
  o += "                     tf::resource::ImportStateResponse& resp, std::string_view) {\n";
  if (api.import_key_alone.empty()) {
    // In the format text `{{{}}}` is a literal pair of braces around one placeholder, which gives
    // the generated call a braced list of names.
    o += fmt::format("    common::ImportWholeKey(req, resp, {{{}}}, {},\n", names, CppString(api.import_key_summary));
    o += fmt::format("                           {});\n", CppString(api.import_key_detail));
  } else {
    o += fmt::format("    common::ImportWholeKeyOrAlone(req, resp, {{{}}}, {},\n", names,
                     CppString(api.import_key_summary));
    o += fmt::format("                                  {}, {});\n", CppString(api.import_key_detail),
                     CppString(api.import_key_alone));
  }
  o += "  }\n";
  return o;
}

}  // namespace tfgen
