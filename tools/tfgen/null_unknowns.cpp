/*
 * Builds the text of a generated C++ function from the section's list of objects and keeps it in
 * the Api for the emitter to fetch later. Two strings grow side by side in one pass: the lines
 * that copy each object, and the lines that put it back. The general nulling call goes between
 * them, so the copies are taken before it overwrites the model.
 */
#include "tools/tfgen/null_unknowns.h"

#include <algorithm>
#include <set>

#include <fmt/format.h>

#include "tools/tfgen/desired_state.h"
#include "tools/tfgen/naming.h"
#include "tools/tfgen/yaml_text.h"

namespace tfgen {

std::optional<std::string> ReadNullUnknowns(const YAML::Node& n, const Resource& r, Api& api) {
  const YAML::Node objects = n["null_unknowns"];
  if (!objects) return std::nullopt;
  if (!objects.IsSequence() || objects.size() == 0) return "null_unknowns lists the objects whose known members stay";
  std::set<std::string> seen;
  std::string saved, rebuilt;
  for (const auto& o : objects) {
    const std::string name = ScalarText(o);
    const Attribute* a = TopAttribute(r, name);
    // A negative pair means there is no entry in r.pairs, so it has to be refused before the index
    // below.
    if (a == nullptr || a->kind != Kind::kSingleNested || a->pair < 0) {
      return fmt::format("null_unknowns: {:?} is not a top-level single nested attribute", name);
    }
    // A second mention would declare the same local variable twice in the generated function.
    if (!seen.insert(name).second) return fmt::format("null_unknowns: {} is named twice", name);
    const Pair& pair = r.pairs[a->pair];
    const std::string value = pair.name + "Value";
    saved += fmt::format("  const {} {} = m.{};\n", value, name, a->field);
    // Three cases are generated: an unknown object gets a default-constructed value, a null one is
    // put back as it was, and a known one is rebuilt from its members.
    rebuilt += fmt::format("  if ({}.IsUnknown()) {{\n", name);
    rebuilt += fmt::format("    m.{} = {}();\n", a->field, value);
    rebuilt += fmt::format("  }} else if ({}.IsNull()) {{\n", name);
    rebuilt += fmt::format("    m.{} = {};\n", a->field, name);
    rebuilt += "  } else {\n";
    std::string members;
    for (const Attribute& member : pair.members) {
      if (member.kind != Kind::kString && member.kind != Kind::kInt64 && member.kind != Kind::kBool) {
        return fmt::format("null_unknowns: {}: {} is not a string, int64 or bool member", name, member.name);
      }
      rebuilt += fmt::format("    auto {} = {}.{};\n", member.name, name, member.field);
      rebuilt += fmt::format("    common::NullIfUnknown({});\n", member.name);
      // The initializer list grows with a comma before every entry but the first: hops and mode
      // give {"hops", hops}, {"mode", mode}.
      members += fmt::format("{}{{{}, {}}}", members.empty() ? "" : ", ", CppString(member.name), member.name);
    }
    rebuilt += "    tf::diag::Diagnostics ignored;\n";
    // In the format text, {{ and }} stand for one brace each, so {{{2}}} is the member list inside
    // a pair of braces.
    rebuilt += fmt::format("    m.{0} = New{1}({1}::AttributeTypes(), {{{2}}}, ignored);\n", a->field, value, members);
    rebuilt += "  }\n";
  }
  // Assigned after the whole list has passed, so an error leaves api as it was.
  api.null_unknowns = "\n// Every unknown value of the model made null (common::NullUnknowns), of the\n"
                      "// objects that keep their known members only their unknown members.\n" +
                      fmt::format("inline void NullUnknowns({}Model& m) {{\n", r.camel) + saved +
                      "  common::NullUnknowns(m);\n" + rebuilt + "}\n";
  if (std::ranges::find(api.includes, "internal/resources/common/model_values.h") == api.includes.end()) {
    api.includes.push_back("internal/resources/common/model_values.h");
  }
  return std::nullopt;
}

std::string NullUnknownsFunction(const Resource& r) { return r.api ? r.api->null_unknowns : ""; }

}  // namespace tfgen
