/*
 * Reads the `sync_defaults` list of an `api:` section and later writes the generated lines that
 * give those attributes their defaults. ReadSyncDefaults checks each name against the resource and
 * keeps the accepted ones in the Api; SyncDefaultLines turns that list into one `if` per name.
 * Both use KnownValueOf, so a default the reader accepts is one the writer can express.
 */
#include "tools/tfgen/forms.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include <fmt/format.h>

namespace tfgen {
namespace {

// The schema's default of each kind the form takes, and the framework value
// the copy writes for it.
constexpr std::array<std::pair<std::string_view, std::string_view>, 3> kDefaultValues = {{
    {"tf::defaults::StaticBool(", "tf::types::BoolValue::Known("},
    {"tf::defaults::StaticString(", "tf::types::StringValue::Known("},
    {"tf::defaults::StaticInt64(", "tf::types::Int64Value::Known("},
}};

// The framework value of a schema default, or "" for a kind the form does
// not take.
std::string KnownValueOf(const std::string& default_value) {
  for (const auto& [schema, value] : kDefaultValues) {
    // Only the opening is swapped; the argument and the closing parenthesis are kept, so
    // `tf::defaults::StaticInt64(3)` becomes `tf::types::Int64Value::Known(3)`.
    if (default_value.starts_with(schema)) return std::string(value) + default_value.substr(schema.size());
  }
  return "";
}

}  // namespace

std::optional<std::string> ReadSyncDefaults(const YAML::Node& n, const Resource& r, Api& api) {
  const YAML::Node names = n["sync_defaults"];
  if (!names) return std::nullopt;
  if (!names.IsSequence() || names.size() == 0) return "sync_defaults lists attributes";
  if (api.record.empty()) return "sync_defaults: the copy of the record gives them: name the record";
  for (const auto& entry : names) {
    // An entry that is a list or a mapping counts as an empty name and gets the "is no attribute"
    // error.
    const std::string name = entry.IsScalar() ? entry.Scalar() : std::string();
    const auto a = std::ranges::find(r.attributes, name, &Attribute::name);
    if (a == r.attributes.end()) return fmt::format("sync_defaults: {:?} is no attribute", name);
    if (std::ranges::find(api.sync_defaults, name) != api.sync_defaults.end()) {
      return fmt::format("sync_defaults: {:?} is named twice", name);
    }
    if (!a->default_value || KnownValueOf(*a->default_value).empty()) {
      return fmt::format("sync_defaults: {}: names a bool, string or int64 attribute with a default", name);
    }
    if (a->api && !a->api->read.empty()) {
      return fmt::format("sync_defaults: {}: the answer carries it, by its read rule", name);
    }
    // The order of the list is kept and becomes the order of the generated lines.
    api.sync_defaults.push_back(name);
  }
  return std::nullopt;
}

std::string SyncDefaultLines(const Resource& r) {
  if (!r.api || r.api->sync_defaults.empty()) return "";
  std::string o = "  // The inputs no answer carries: their defaults while the state holds none.\n";
  for (const auto& name : r.api->sync_defaults) {
    // The lookup and both dereferences rely on ReadSyncDefaults having accepted the name.
    const auto a = std::ranges::find(r.attributes, name, &Attribute::name);
    o += fmt::format("  if (!tf::types::Known(m.{0})) m.{0} = {1};\n", a->field, KnownValueOf(*a->default_value));
  }
  return o;
}

}  // namespace tfgen
