/*
 * Checks the keyed_maps section of a description and writes the C++ lines that fill those maps in
 * the generated copy. ReadKeyedMaps turns each entry into an Api::KeyedMap whose names are already
 * in their C++ spelling, and KeyedMapLines later prints one block for each from r.api without
 * further checks. An empty result differs in meaning: no error from the first, no lines from the
 * second.
 */
#include "tools/tfgen/keyed_maps.h"

#include <algorithm>
#include <set>
#include <utility>

#include <fmt/format.h>

#include "tools/apigen/naming.h"
#include "tools/tfgen/desired_state.h"
#include "tools/tfgen/yaml_text.h"

namespace tfgen {
namespace {

const std::set<std::string> kKeyedMapKeys = {"of", "key", "value", "read"};

// An element's field by its JSON name, "" when `n` is no plain one.
std::string KeyedElementField(const YAML::Node& n) {
  const std::string json = ScalarText(n);
  // A dotted path such as spec.name is refused, because the name is used as a single member of the
  // element in the generated lines.
  if (json.empty() || json.find('.') != std::string::npos) return "";
  return apigen::UpperCamel(json);
}

}  // namespace

// An entry is added to `api` as soon as it passes, so a later refusal leaves the earlier ones
// there.
std::optional<std::string> ReadKeyedMaps(const YAML::Node& n, const Resource& r, Api& api) {
  const YAML::Node maps = n["keyed_maps"];
  if (!maps) return std::nullopt;
  if (!maps.IsMap() || maps.size() == 0) return "keyed_maps maps attributes to the lists they are made of";
  for (const auto& kv : maps) {
    const std::string name = kv.first.Scalar();
    const Attribute* a = TopAttribute(r, name);
    if (a == nullptr) return fmt::format("keyed_maps: {:?} is no attribute", name);
    // The copy must be the map's only source: one that the configuration may set, or that already
    // maps to a field of the answer, would have a second.
    if (a->kind != Kind::kMap || a->element != Kind::kString || !a->computed || a->optional || a->required ||
        a->api) {
      return fmt::format("keyed_maps: {}: names a computed map of strings that no field of the answer gives", name);
    }
    const YAML::Node spec = kv.second;
    if (!spec.IsMap()) return fmt::format("keyed_maps: {}: a mapping of of, key, value and read", name);
    for (const auto& key : spec) {
      if (!kKeyedMapKeys.contains(key.first.Scalar())) {
        return fmt::format("keyed_maps: {}: unknown key {:?}", name, key.first.Scalar());
      }
    }
    const Attribute* list = TopAttribute(r, ScalarText(spec["of"]));
    if (list == nullptr || (list->kind != Kind::kListNested && list->kind != Kind::kSetNested) || !list->api ||
        list->api->read.empty()) {
      return fmt::format("keyed_maps: {}: of names no list or set nested attribute the answer gives", name);
    }
    // `field` is the model's member and `list` the answer's. `key` and `value` are checked for
    // their shape only, not against the attributes declared for the list's elements.
    Api::KeyedMap keyed{.field = a->field, .list = list->api->member, .key = KeyedElementField(spec["key"]),
                        .value = KeyedElementField(spec["value"]), .rule = "kAsAnswered"};
    if (keyed.key.empty()) return fmt::format("keyed_maps: {}: key is the JSON name of the element's field", name);
    if (keyed.value.empty()) {
      return fmt::format("keyed_maps: {}: value is the JSON name of the element's field", name);
    }
    if (const YAML::Node read = spec["read"]) {
      if (ScalarText(read) == "null_if_empty") {
        keyed.rule = "kNullIfEmpty";
      } else if (ScalarText(read) != "as_answered") {
        return fmt::format("keyed_maps: {}: read is as_answered or null_if_empty", name);
      }
    }
    api.keyed_maps.push_back(std::move(keyed));
  }
  return std::nullopt;
}

std::string KeyedMapLines(const Resource& r) {
  if (!r.api || r.api->keyed_maps.empty()) return "";
  std::string o = "  // The maps keyed by a field of each answered element: an entry for each known value.\n";
  for (const auto& keyed : r.api->keyed_maps) {
    // Each map gets a block of its own, so `entries` can be declared again for the next one.
    o += "  {\n";
    o += "    std::map<std::string, tf::types::AnyValue> entries;\n";
    o += fmt::format("    for (const auto& e : r.{}) {{\n", keyed.list);
    // The key is read as answered whatever `read` says; the chosen rule applies to the value only.
    o += fmt::format(
        "      const tf::types::StringValue key = common::fields::Read<common::fields::ReadRule::kAsAnswered>("
        "tf::types::StringValue::Null(), e.{}, diags);\n",
        keyed.key);
    o += fmt::format(
        "      const tf::types::StringValue value = common::fields::Read<common::fields::ReadRule::{}>("
        "tf::types::StringValue::Null(), e.{}, diags);\n",
        keyed.rule, keyed.value);
    o += "      if (tf::types::Known(key) && tf::types::Known(value)) {\n";
    // Two elements with the key a, valued up and then down, leave a: down.
    o += "        entries.insert_or_assign(key.ValueString(), value);\n";
    o += "      }\n";
    o += "    }\n";
    o += fmt::format("    m.{} = tf::types::MapValue::New(tf::types::StringType(), std::move(entries), diags);\n",
                     keyed.field);
    o += "  }\n";
  }
  return o;
}

}  // namespace tfgen
