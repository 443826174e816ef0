/*
 * Checks the form and turns it into generated C++. The reader resolves JSON names to C++ members
 * and types, then the two emitters write one line per setting from that result without checking
 * again. Its input must be ready beforehand: the record and bodies in `api`, the attributes in
 * `r`. A refusal leaves `api` as it was, because the settings gather in a local that is moved in
 * at the end.
 */
#include "tools/tfgen/sourced_settings.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <utility>

#include <fmt/format.h>

#include "tools/apigen/naming.h"
#include "tools/tfgen/naming.h"
#include "tools/tfgen/yaml_text.h"

namespace tfgen {
namespace {

const std::set<std::string> kSourcedKeys = {"names", "of", "map", "set", "body"};

// A plain JSON name: letters and digits, no path.
bool PlainName(const std::string& s) {
  // The lambda takes unsigned char because isalnum is undefined for negative values, and the empty
  // test is needed because all_of holds for an empty text. zoneName passes; zone.name fails on its
  // dot.
  return !s.empty() && std::ranges::all_of(s, [](unsigned char c) { return std::isalnum(c); });
}

}  // namespace

std::optional<std::string> ReadSourcedSettings(const YAML::Node& n, const Resource& r, Api& api) {
  const YAML::Node sourced = n["sourced_settings"];
  if (!sourced) return std::nullopt;
  if (!sourced.IsMap()) return "sourced_settings: a mapping of names, of, map, set and body";
  for (const auto& kv : sourced) {
    if (!kSourcedKeys.contains(kv.first.Scalar())) {
      return fmt::format("sourced_settings: unknown key {:?}", kv.first.Scalar());
    }
  }
  // Both emitted functions take a ::gen:: record by name, so without it their signatures could not
  // be written.
  if (api.record.empty()) return "sourced_settings: the record holds the sources: name the record";
  Api::SourcedSettings s;
  const YAML::Node names = sourced["names"];
  if (!names || !names.IsSequence() || names.size() == 0) {
    return "sourced_settings: names lists the settings' JSON names, in order";
  }
  for (const auto& e : names) {
    const std::string name = ScalarText(e);
    if (!PlainName(name)) return fmt::format("sourced_settings: names: {:?} is no JSON name", name);
    // A second mention would put the same key twice into the emitted map and could list the
    // setting twice in the results.
    if (std::ranges::any_of(s.names, [&](const auto& p) { return p.first == name; })) {
      return fmt::format("sourced_settings: names: {} is named twice", name);
    }
    // Keeps the JSON name beside its C++ member, as zoneName with ZoneName: the first is what
    // users read, the second what the emitted code accesses.
    s.names.emplace_back(name, apigen::UpperCamel(name));
  }
  const std::string of = ScalarText(sourced["of"]);
  if (!PlainName(of)) return "sourced_settings: of is the JSON name of the record's field of the sources";
  s.field = apigen::UpperCamel(of);
  const std::string map = ScalarText(sourced["map"]);
  const auto a = std::ranges::find(r.attributes, map, &Attribute::name);
  // The end test comes first since the rest dereference `a`. An optional or required map could
  // also come from the configuration, and one with `api` from the answer, so the generated
  // assignment would compete with another source.
  if (a == r.attributes.end() || a->kind != Kind::kMap || a->element != Kind::kString || !a->computed ||
      a->optional || a->required || a->api) {
    return fmt::format("sourced_settings: map: {:?} is no computed map of strings that no field of the answer gives",
                       map);
  }
  s.map = a->field;
  s.set = ScalarText(sourced["set"]);
  if (s.set.empty()) return "sourced_settings: set is the source of a setting set";
  const std::string body = ScalarText(sourced["body"]);
  const auto b = std::ranges::find(api.bodies, body, &ApiBody::name);
  if (b == api.bodies.end()) return fmt::format("sourced_settings: body {:?} is none of bodies:", body);
  s.body_type = b->type;
  api.sourced_settings = std::move(s);
  return std::nullopt;
}

std::string SourcedMapLines(const Resource& r) {
  if (!r.api || !r.api->sourced_settings) return "";
  const Api::SourcedSettings& s = *r.api->sourced_settings;
  std::string o = "  // Each setting's source, by its API name.\n";
  o += fmt::format("  m.{} = tf::types::MapValue::New(tf::types::StringType(), {{\n", s.map);
  for (const auto& [name, member] : s.names) {
    o += fmt::format("      {{{}, tf::types::StringValue::Known(r.{}.{}.Value())}},\n", CppString(name), s.field,
                     member);
  }
  o += "  }, diags);\n";
  return o;
}

std::string SourcedSettingFunctions(const Resource& r) {
  if (!r.api || !r.api->sourced_settings) return "";
  const Api& api = *r.api;
  const Api::SourcedSettings& s = *api.sourced_settings;
  std::string o;
  o += fmt::format("\n// The API names of the settings whose source is {:?} (set through the API), in\n", s.set);
  o += "// the description's order.\n";
  o += fmt::format("inline std::vector<std::string> SetSettings(const ::gen::{}& r) {{\n", api.record);
  o += "  std::vector<std::string> out;\n";
  for (const auto& [name, member] : s.names) {
    // The source is compared as text with `set`; with `set: settings`, a setting whose source is
    // anything else is left out.
    o += fmt::format("  if (r.{}.{}.Value() == {}) out.emplace_back({});\n", s.field, member, CppString(s.set),
                     CppString(name));
  }
  o += "  return out;\n";
  o += "}\n";
  o += "\n// Those of them that `body` leaves out, in the same order.\n";
  o += fmt::format("inline std::vector<std::string> UnsentSetSettings(const ::gen::{}& body, const ::gen::{}& r) {{\n",
                   s.body_type, api.record);
  o += "  std::vector<std::string> out;\n";
  for (const auto& [name, member] : s.names) {
    // The numbered arguments let the member appear twice: Size is looked up in the body and, under
    // the sources' field, in the record.
    o += fmt::format("  if (!body.{0}.has_value() && r.{1}.{0}.Value() == {2}) out.emplace_back({3});\n", member,
                     s.field, CppString(s.set), CppString(name));
  }
  o += "  return out;\n";
  o += "}\n";
  return o;
}

}  // namespace tfgen
