/*
 * Turns texts such as "connect {host} at {port}" into generated code that fills a computed
 * attribute from others. ReadComposedTexts splits each text with Parts, resolves the names in
 * braces to model fields and stores the result in the api section. ComposedTextLines later writes
 * one if/else block for each stored text without checking again, so it depends on what the reader
 * accepted.
 */
#include "tools/tfgen/composed_texts.h"

#include <algorithm>
#include <expected>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "tools/tfgen/desired_state.h"
#include "tools/tfgen/naming.h"

namespace tfgen {
namespace {

// The text's parts in order: literals, and the attributes the braces name
// (`second` true).
std::expected<std::vector<std::pair<std::string, bool>>, std::string> Parts(const std::string& text) {
  // For "connect {host} at {port}" the result is "connect " (false), "host" (true), " at "
  // (false), "port" (true). Literal characters are gathered until a brace, so two literals never
  // stand next to each other. There is no escape for a brace.
  std::vector<std::pair<std::string, bool>> parts;
  std::string literal;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '}') return std::unexpected("a '}' without its '{'");
    if (text[i] != '{') {
      literal += text[i];
      continue;
    }
    const std::size_t end = text.find('}', i);
    if (end == std::string::npos) return std::unexpected("a '{' without its '}'");
    if (!literal.empty()) parts.emplace_back(std::move(literal), false);
    // A moved-from string has no specified content, so it is emptied before the next literal is
    // gathered.
    literal.clear();
    parts.emplace_back(text.substr(i + 1, end - i - 1), true);
    // Continues at the closing brace, which the loop's increment then steps over; otherwise it
    // would be taken for a stray one.
    i = end;
  }
  if (!literal.empty()) parts.emplace_back(std::move(literal), false);
  return parts;
}

}  // namespace

std::optional<std::string> ReadComposedTexts(const YAML::Node& n, const Resource& r, Api& api) {
  const YAML::Node texts = n["composed_texts"];
  if (!texts) return std::nullopt;
  if (!texts.IsMap() || texts.size() == 0) return "composed_texts maps attributes to their texts";
  if (api.record.empty()) return "composed_texts: the copy of the record makes them: name the record";
  for (const auto& kv : texts) {
    const std::string name = kv.first.Scalar();
    const Attribute* a = TopAttribute(r, name);
    if (a == nullptr) return fmt::format("composed_texts: {:?} is no attribute", name);
    // The attribute must have no other source for its value: not the configuration, and not a
    // field of the answer, which the composed text would overwrite.
    if (a->kind != Kind::kString || !a->computed || a->optional || a->required || (a->api && !a->api->read.empty())) {
      return fmt::format("composed_texts: {}: names a computed text that no field of the answer gives", name);
    }
    if (!kv.second.IsScalar() || kv.second.Scalar().empty()) {
      return fmt::format("composed_texts: {}: its text is a string", name);
    }
    auto parts = Parts(kv.second.Scalar());
    if (!parts) return fmt::format("composed_texts: {}: {}", name, parts.error());
    // Both the target and the named parts are stored as model field names, not as the
    // description's names, so the emitter needs no further lookup.
    Api::ComposedText composed{.field = a->field, .parts = {}};
    for (const auto& [part, named] : *parts) {
      if (!named) {
        composed.parts.emplace_back(part, false);
        continue;
      }
      const Attribute* other = TopAttribute(r, part);
      if (other == nullptr || other->kind != Kind::kString || other->name == name) {
        return fmt::format("composed_texts: {}: {{{}}} names no other top-level string attribute", name, part);
      }
      composed.parts.emplace_back(other->field, true);
    }
    // Without a named part the generated condition would be empty, and "if ()" does not compile.
    if (std::ranges::none_of(composed.parts, [](const auto& p) { return p.second; })) {
      return fmt::format("composed_texts: {}: its text names no attribute", name);
    }
    api.composed_texts.push_back(std::move(composed));
  }
  return std::nullopt;
}

std::string ComposedTextLines(const Resource& r) {
  if (!r.api || r.api->composed_texts.empty()) return "";
  std::string o = "  // The texts made of other attributes: known while each they name is.\n";
  // The blocks keep the stored order. A text that names another composed attribute therefore reads
  // whatever that attribute holds when its block runs.
  for (const auto& composed : r.api->composed_texts) {
    std::string known, text;
    for (const auto& [part, named] : composed.parts) {
      if (named) known += fmt::format("{}tf::types::Known(m.{})", known.empty() ? "" : " && ", part);
      // CppString makes the literal a quoted C++ string, so " at " appears with its quotes in the
      // generated expression.
      const std::string operand = named ? fmt::format("m.{}.ValueString()", part) : CppString(part);
      // A literal first is a std::string, so that the "+" joins texts.
      text += text.empty() ? (named ? operand : fmt::format("std::string({})", operand)) : " + " + operand;
    }
    o += fmt::format("  if ({}) {{\n", known);
    o += fmt::format("    m.{} = tf::types::StringValue::Known({});\n", composed.field, text);
    o += "  } else {\n";
    o += fmt::format("    m.{} = tf::types::StringValue::Null();\n", composed.field);
    o += "  }\n";
  }
  return o;
}

}  // namespace tfgen
