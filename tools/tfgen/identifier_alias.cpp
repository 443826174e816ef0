/*
 * Turns the identifier_alias mapping of a resource description into a checked record in Api, and
 * that record into the text of a generated PlanRules method. The reader returns nullopt both when
 * the key is absent and when it is accepted, and otherwise the text of the refusal. The writer
 * looks only at api.identifier_alias, so the reading has to come first.
 */
#include "tools/tfgen/forms.h"

#include <fmt/format.h>

#include "tools/tfgen/import.h"
#include "tools/tfgen/naming.h"
#include "tools/tfgen/unit_emitter.h"

namespace tfgen {

std::optional<std::string> ReadIdentifierAlias(const YAML::Node& n, const Resource& r, Api& api) {
  const YAML::Node a = n["identifier_alias"];
  if (!a) return std::nullopt;
  // Exactly two entries with both names present leaves no room for an unknown key.
  if (!a.IsMap() || a.size() != 2 || !a["attribute"] || !a["kind"] || !a["attribute"].IsScalar() ||
      !a["kind"].IsScalar() || a["kind"].Scalar().empty()) {
    return "identifier_alias: a mapping of the alias's attribute and the object's kind";
  }
  if (api.area.empty()) return "identifier_alias: the plan rule is a unit's: name the area";
  if (Hooked(api, "PlanRules")) return "identifier_alias: PlanRules is the alias's check; hooks name none";
  if (StringAttribute(r, "id") == nullptr) return "identifier_alias: it repeats the string attribute id";
  const std::string& name = a["attribute"].Scalar();
  const Attribute* alias = StringAttribute(r, name);
  // The id is itself a string attribute and would pass the lookup, so it is excluded by name.
  if (alias == nullptr || name == "id") {
    return fmt::format("identifier_alias: attribute {:?} is not a string attribute other than id", name);
  }
  if (!alias->optional || !alias->computed) {
    return fmt::format("identifier_alias: {} is optional and computed: a configured value may only repeat the id",
                       name);
  }
  if (!alias->api || alias->api->member != "Id" || !alias->api->sends.empty()) {
    return fmt::format("identifier_alias: {} is the answer's id and never sent: api: {{field: id, send: []}}", name);
  }
  // Api is changed only after the last check, so a refused alias leaves neither a record nor an
  // include behind.
  api.identifier_alias = Api::IdentifierAlias{.attribute = name, .kind = a["kind"].Scalar()};
  api.includes.push_back("internal/resources/common/identifier_alias.h");
  return std::nullopt;
}

std::string IdentifierAliasLines(const Api& api) {
  if (!api.identifier_alias) return "";
  std::string o;
  o += "  static void PlanRules(const base::Context&, const tf::resource::ModifyPlanRequest& req,\n";
  o += "                        tf::resource::ModifyPlanResponse& resp) {\n";
  o += fmt::format("    common::refuseForeignAlias(req, resp, {}, {});\n", CppString(api.identifier_alias->attribute),
                   CppString(api.identifier_alias->kind));
  o += "  }\n";
  return o;
}

}  // namespace tfgen
