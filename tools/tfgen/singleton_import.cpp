/*
 * Reads and emits the import of an object with one fixed id. ReadSingletonImport stores the id and
 * the two texts in the section, and both emitters work from that stored value:
 * SingletonImportLines writes the Import function, SingletonIdLine the assignment in the state
 * copy. Either gives an empty string when the form is absent.
 */
#include "tools/tfgen/singleton_import.h"

#include <fmt/format.h>

#include "tools/tfgen/naming.h"

namespace tfgen {
namespace {

bool IsText(const YAML::Node& n) { return n && n.IsScalar() && !n.Scalar().empty(); }

}  // namespace

std::optional<std::string> ReadSingletonImport(const YAML::Node& form, const Resource& r, Api& api) {
  // A size of three together with the three required texts rules out unknown keys: adding `extra`
  // makes the size 4. IsMap comes first because yaml-cpp throws when a scalar is subscripted by
  // key.
  if (!form.IsMap() || form.size() != 3 || !IsText(form["id"]) || !IsText(form["summary"]) ||
      !IsText(form["detail"])) {
    return "import: singleton: a mapping of its id, its summary and its detail, three texts";
  }
  bool id = false;
  for (const auto& a : r.attributes) id = id || (a.name == "id" && a.kind == Kind::kString);
  if (!id) return "import: singleton: the identifier sets id, a string attribute";
  api.import_singleton = {form["id"].Scalar(), form["summary"].Scalar(), form["detail"].Scalar()};
  // The emitted Import calls common::ImportSingleton, so the include is added along with the form.
  api.includes.push_back("internal/resources/common/project_scoped_id.h");
  return std::nullopt;
}

std::string SingletonIdLine(const Resource& r, const Api& api) {
  if (!api.import_singleton || api.record.empty()) return "";
  for (const auto& a : r.attributes) {
    // An id of no answer's field can only ever be the one fixed id.
    if (a.name == "id" && a.kind == Kind::kString && a.computed && !a.optional && !a.api) {
      return fmt::format("  m.{} = tf::types::StringValue::Known({});", a.field, CppString(api.import_singleton->id));
    }
  }
  return "";
}

std::string SingletonImportLines(const Api& api) {
  if (!api.import_singleton) return "";
  const auto& [id, summary, detail] = *api.import_singleton;
  std::string o;
  o += "  static void Import(const base::Context& ctx, const tf::resource::ImportStateRequest& req,\n";
  o += "                     tf::resource::ImportStateResponse& resp, std::string_view) {\n";
  o += fmt::format("    common::ImportSingleton(ctx, req, resp, {}, {}, {});\n", CppString(id), CppString(summary),
                   CppString(detail));
  o += "  }\n";
  return o;
}

}  // namespace tfgen
