/*
 * Generates C++ that keeps a held default when an answer leaves an object's member out. One pass
 * over the `defaults_held` mapping checks each object and builds two texts side by side: a
 * function template per object, and the line of the copy that calls it. Both are stored in the
 * section at the end, and the two getters hand them out, empty when the resource has no api
 * section.
 */
#include "tools/tfgen/defaults_held.h"

#include <algorithm>
#include <cctype>

#include <fmt/format.h>

#include "tools/tfgen/desired_state.h"
#include "tools/tfgen/naming.h"

namespace tfgen {
namespace {

constexpr const char* kDefaultsKey = "defaults_held";

// One leading minus is allowed and a digit must follow: `-1` passes, while `-`, `+1`, `1.5` and an
// empty text fail.
bool IsInteger(const std::string& text) {
  const std::string_view digits = text.starts_with('-') ? std::string_view(text).substr(1) : std::string_view(text);
  return !digits.empty() && std::ranges::all_of(digits, [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

}  // namespace

std::optional<std::string> ReadDefaultsHeld(const YAML::Node& n, const Resource& r, Api& api) {
  const YAML::Node objects = n[kDefaultsKey];
  if (!objects) return std::nullopt;
  if (!objects.IsMap() || objects.size() == 0) return fmt::format("{} maps objects to their members' defaults", kDefaultsKey);
  std::string o, f;
  for (const auto& kv : objects) {
    const std::string name = kv.first.Scalar();
    const Attribute* a = TopAttribute(r, name);
    // `pair` indexes r.pairs just below, so a negative one must be turned away first.
    if (a == nullptr || a->kind != Kind::kSingleNested || a->pair < 0 || !a->api || !a->api->read.empty()) {
      return fmt::format("{}: {:?} is not a top-level single nested attribute of an API field read: none", kDefaultsKey,
                         name);
    }
    const Pair& pair = r.pairs[a->pair];
    const YAML::Node defaults = kv.second;
    // Equal sizes plus the lookup of each member below rule out stray keys: {mode, nope} has the
    // right size for {mode, hops} but then fails at hops.
    if (!defaults.IsMap() || defaults.size() != pair.members.size()) {
      return fmt::format("{}: {}: maps each of its members to the platform's default", kDefaultsKey, name);
    }
    const std::string value = pair.name + "Value";
    const std::string function = pair.name + "WithDefaults";
    f += fmt::format("\n// {} as answered: a member the answer leaves out is the held one while that is\n", name);
    f += "// the platform's default; an object it leaves out is null unless the held one\n// is known.\n";
    f += "template <class Reported>\n";
    f += fmt::format("inline {0} {1}(const std::optional<Reported>& reported, const {0}& was,\n", value, function);
    // 9 counts `inline `, the space between the names and the parenthesis: with OptionsValue (12)
    // and OptionsWithDefaults (19) the parameter is indented by 40.
    f += fmt::format("{:{}}tf::diag::Diagnostics& diags) {{\n", "", 9 + value.size() + function.size());
    f += fmt::format("  if (!reported && !tf::types::Known(was)) return {}();\n", value);
    f += "  const Reported got = reported.value_or(Reported{});\n";
    f += fmt::format("  const {0} held = tf::types::Known(was) ? was : {0}();\n", value);
    f += fmt::format("  return New{0}({0}::AttributeTypes(),\n", value);
    f += fmt::format("{:{}}{{\n", "", 13 + value.size());
    for (const Attribute& member : pair.members) {
      const YAML::Node d = defaults[member.name];
      // The generated code tests `got.<member>` as one optional, so a dotted API path is refused.
      if (!d || !d.IsScalar() || !member.api || member.api->member.find('.') != std::string::npos ||
          (member.kind != Kind::kString && member.kind != Kind::kInt64)) {
        return fmt::format("{}: {}: {}: names a string or int64 member of an API field and its default", kDefaultsKey,
                           name, member.name);
      }
      const bool text = member.kind == Kind::kString;
      if (!text && !IsInteger(d.Scalar())) {
        return fmt::format("{}: {}: {}: the default of an int64 member is an integer", kDefaultsKey, name, member.name);
      }
      const std::string held = "held." + member.field;
      f += fmt::format("      {{{}, got.{} ? common::fields::Read<common::fields::ReadRule::kAsAnswered>({}, got.{}, diags)\n",
                       CppString(member.name), member.api->member, held, member.api->member);
      // With a default of 1 and no answer, a held 1 stays 1, while a held 5 or an unknown value
      // becomes null.
      f += fmt::format("            : tf::types::Known({0}) && {0}.{1}() == {2} ? {0} : tf::types::{3}()}},\n", held,
                       text ? "ValueString" : "ValueInt64", text ? CppString(d.Scalar()) : d.Scalar(),
                       text ? "StringValue" : "Int64Value");
    }
    f += "      },\n      diags);\n}\n";
    o += fmt::format("  m.{0} = {1}(r.{2}, m.{0}, diags);\n", a->field, function, a->api->member);
  }
  // Written only once the whole mapping fits, so an error leaves `api` unchanged.
  api.defaults_held = o;
  api.defaults_held_functions = f;
  return std::nullopt;
}

std::string DefaultsHeldLines(const Resource& r) { return r.api ? r.api->defaults_held : ""; }

std::string DefaultsHeldFunctions(const Resource& r) { return r.api ? r.api->defaults_held_functions : ""; }

}  // namespace tfgen
