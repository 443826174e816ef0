/*
 * Turns the `project_or_default` form of an import into a generated `Import` function. Reading
 * checks the YAML against the resource's attributes and returns the error's text at the first
 * misfit, or nullopt once the section holds the result. Printing works from that stored result
 * alone, so it needs a successful read before it and repeats no check.
 */
#include "tools/tfgen/default_project_import.h"

#include <algorithm>

#include <fmt/format.h>

#include "tools/tfgen/desired_state.h"
#include "tools/tfgen/naming.h"

namespace tfgen {
namespace {

// An undefined node tests false, so a missing key is refused here just like an empty text or a
// nested value.
bool IsText(const YAML::Node& n) { return n && n.IsScalar() && !n.Scalar().empty(); }

}  // namespace

std::optional<std::string> ReadDefaultProjectImport(const YAML::Node& form, const Resource& r, Api& api) {
  // The exact size refuses unknown keys: the three texts plus `extra` make 4, while 3 is expected
  // because provider_only is absent.
  if (!form.IsMap() || !IsText(form["id"]) || !IsText(form["summary"]) || !IsText(form["detail"]) ||
      form.size() != (form["provider_only"] ? 4u : 3u)) {
    return "import: project_or_default: a mapping of its id, its summary and its detail, three texts, and "
           "optionally provider_only";
  }
  const Attribute* project = TopAttribute(r, "project_id");
  if (project == nullptr || project->kind != Kind::kString) {
    return "import: project_or_default: the identifier sets project_id, a string attribute";
  }
  const std::string id = form["id"].Scalar();
  const Attribute* object = TopAttribute(r, id);
  // The identifier already sets project_id, so naming it as the id too would leave no attribute
  // for the resource's own part.
  if (id == "project_id" || object == nullptr || object->kind != Kind::kString) {
    return fmt::format("import: project_or_default: id: {} is not a string attribute other than project_id",
                       CppString(id));
  }
  Api::DefaultProjectImport out{.id = id, .summary = form["summary"].Scalar(), .detail = form["detail"].Scalar()};
  if (const YAML::Node flags = form["provider_only"]) {
    if (!flags.IsSequence() || flags.size() == 0) {
      return "import: project_or_default: provider_only lists bool attributes";
    }
    for (const auto& f : flags) {
      // An entry that is no scalar gives a null flag, which the check below refuses under an empty
      // name.
      const Attribute* flag = f.IsScalar() ? TopAttribute(r, f.Scalar()) : nullptr;
      // A flag the platform answers would be read back by the refresh
      // after the import: only one the provider alone keeps is set here.
      if (flag == nullptr || flag->kind != Kind::kBool || flag->api ||
          flag->default_value != "tf::defaults::StaticBool(false)") {
        return fmt::format("import: project_or_default: provider_only: {} is not a bool attribute of no API "
                           "field that defaults to false",
                           CppString(f.IsScalar() ? f.Scalar() : ""));
      }
      if (std::ranges::find(out.provider_only, f.Scalar()) != out.provider_only.end()) {
        return fmt::format("import: project_or_default: provider_only: {} is named twice", CppString(f.Scalar()));
      }
      out.provider_only.push_back(f.Scalar());
    }
  }
  // Stored only after the last check, so a refused form leaves `api` as it was.
  api.import_default_project = std::move(out);
  api.includes.push_back("internal/resources/common/project_scoped_id.h");
  return std::nullopt;
}

std::string DefaultProjectImportLines(const Api& api) {
  if (!api.import_default_project) return "";
  const Api::DefaultProjectImport& form = *api.import_default_project;
  std::string flags;
  for (const auto& f : form.provider_only) flags += (flags.empty() ? "" : ", ") + CppString(f);
  std::string o;
  o += "  static void Import(const base::Context&, const tf::resource::ImportStateRequest& req,\n";
  o += "                     tf::resource::ImportStateResponse& resp, std::string_view default_project) {\n";
  o += fmt::format("    common::ImportProjectOrDefault(req, resp, default_project, {}, {},\n", CppString(form.id),
                   CppString(form.summary));
  o += fmt::format("                                   {},\n", CppString(form.detail));
  // Doubled braces print one each: no flags give `{}`, one gives `{"force_destroy"}`.
  o += fmt::format("                                   {{{}}});\n", flags);
  o += "  }\n";
  return o;
}

}  // namespace tfgen
