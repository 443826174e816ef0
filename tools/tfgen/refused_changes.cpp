/*
 * Checks that the step hooks of an `api:` section fit the calls named beside them, then reads
 * `refuse_changes` into the Api, from which RefusedChangeLines writes the Frame's table. The hook
 * checks come first and also run for a section without `refuse_changes`. The first misfit found
 * ends the reading with its text; nullopt means that the section fits.
 */
#include "tools/tfgen/forms.h"

#include <fmt/format.h>

#include "tools/tfgen/naming.h"
#include "tools/tfgen/unit_emitter.h"
#include "tools/tfgen/yaml_text.h"

namespace tfgen {

std::optional<std::string> ReadRefusedChanges(const YAML::Node& n, const Resource& r, Api& api) {
  if (Hooked(api, "UpdateStep") && (api.update || api.immutable || api.update_writes_plan || api.update_keeps_prior)) {
    return "hooks: UpdateStep is the whole update; leave out update";
  }
  if (Hooked(api, "AfterCreateStep") && !api.create) return "hooks: AfterCreateStep follows the frame's create; name create";
  // The line above has returned if there is no create, so `api.create` can be read here. A create
  // without a call is then left to the hook, and a key such as `path` would have no call to apply
  // to.
  if (Hooked(api, "AfterCreateStep") && !Hooked(api, "Create") && api.create->call.empty()) {
    for (const auto& key : n["create"]) {
      if (key.first.Scalar() != "summary" && key.first.Scalar() != "project") {
        return fmt::format("create: {}: a create of no call is the AfterCreateStep hook's; name its summary and "
                           "project alone",
                           key.first.Scalar());
      }
    }
  }
  if (Hooked(api, "DeleteStep")) {
    if (!api.del) return "hooks: DeleteStep is the whole delete; name delete's summary";
    if (auto key = UnknownKey(n["delete"], {"summary"})) {
      return fmt::format("delete: {}: a delete of the DeleteStep hook names its summary alone", *key);
    }
  }
  // The hook runs on what the frame's own read has copied, so it needs both the read and a record.
  if (Hooked(api, "AfterRead") && (!api.read || api.record.empty() || Hooked(api, "Found"))) {
    return "hooks: AfterRead follows the frame's read and its copy; name read and record, and no Found";
  }
  const YAML::Node refuse = n["refuse_changes"];
  if (!refuse) return std::nullopt;
  if (!refuse.IsMap() || refuse.size() == 0) return "refuse_changes maps an attribute to its error";
  // A refused attribute needs an update that sends no change of it by itself: one that keeps the
  // prior state, or a hook that does the whole update.
  if (!api.update_keeps_prior && !Hooked(api, "UpdateStep")) {
    return "refuse_changes: the update keeps the prior state (update: keeps_prior) or is an UpdateStep hook";
  }
  for (const auto& kv : refuse) {
    const std::string name = kv.first.Scalar();
    const Attribute* attribute = nullptr;
    // Searches the top level alone, so the name of a nested attribute is not found and is refused
    // below.
    for (const auto& a : r.attributes) {
      if (a.name == name) attribute = &a;
    }
    if (attribute == nullptr || !(attribute->required || attribute->optional)) {
      return fmt::format("refuse_changes: {:?} is no attribute the configuration sets", name);
    }
    const YAML::Node f = kv.second;
    for (const char* key : {"summary", "detail"}) {
      // The mapping test comes before the lookup. An entry that is bare text is thus reported as
      // lacking its summary, the first key tried.
      if (!f.IsMap() || ScalarText(f[key]).empty()) {
        return fmt::format("refuse_changes: {}: name the error's {}", name, key);
      }
    }
    if (auto key = UnknownKey(f, {"summary", "detail", "unknown"})) {
      return fmt::format("refuse_changes: {}: unknown key {:?}", name, *key);
    }
    if (f["unknown"] && ScalarText(f["unknown"]) != "unchanged") {
      return fmt::format("refuse_changes: {}: unknown is unchanged or left out", name);
    }
    // The presence of `unknown` is enough for the flag, since the check above let no value but
    // `unchanged` through.
    api.refused_changes.push_back({.attribute = name,
                                   .summary = f["summary"].Scalar(),
                                   .detail = f["detail"].Scalar(),
                                   .unknown_unchanged = static_cast<bool>(f["unknown"])});
  }
  // Reached with at least one entry read, so a description without the form gains no include.
  api.includes.push_back("internal/resources/common/refused_change.h");
  return std::nullopt;
}

std::string RefusedChangeLines(const Api& api) {
  if (api.refused_changes.empty()) return "";
  std::string o = "  // The attributes no call changes: a planned change of one is refused.\n";
  o += "  static constexpr common::changeRefusal kRefusedChanges[] = {\n";
  for (const auto& c : api.refused_changes) {
    // Doubled braces come out as single ones, so an entry reads `{"name", "S",` and, on the next
    // line, `"D", true},`; the `true` is left out when the flag is not set.
    o += fmt::format("      {{{}, {},\n       {}{}}},\n", CppString(c.attribute), CppString(c.summary),
                     CppString(c.detail), c.unknown_unchanged ? ", true" : "");
  }
  o += "  };\n";
  return o;
}

}  // namespace tfgen
