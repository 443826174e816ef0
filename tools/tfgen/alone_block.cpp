/*
 * Lets a top-level nested block be read and sent on its own, apart from the resource's record and
 * bodies. ReadAloneBlock stores the names of the block's record and body on the attribute, and
 * AloneBlockFunctions later writes one reading and one sending function for each attribute that
 * has them.
 */
#include "tools/tfgen/forms.h"

#include <vector>

#include <fmt/format.h>

#include "tools/tfgen/api_emitter.h"
#include "tools/tfgen/yaml_text.h"

namespace tfgen {

std::optional<std::string> ReadAloneBlock(const YAML::Node& n, const Resource& resource, Attribute& a, bool top) {
  if (!n.IsMap() || !n["alone"]) return std::nullopt;
  const YAML::Node alone = n["alone"];
  if (!top || a.kind != Kind::kSingleNested) return "alone is a top-level single nested attribute's";
  if (!alone.IsMap()) return "alone names the block's record and body: {record: R, body: B}";
  if (auto key = UnknownKey(alone, {"record", "body"})) return fmt::format("alone: unknown key {:?}", *key);
  const YAML::Node record = alone["record"], body = alone["body"];
  if (!record || !record.IsScalar() || record.Scalar().empty() || !body || !body.IsScalar() ||
      body.Scalar().empty()) {
    return "alone names the block's record and body: {record: R, body: B}";
  }
  // The members' send rules are those of a body of the type.
  if (resource.api->bodies.empty()) return "alone: the type has no body whose rules its members would take";
  // The attribute's API part must already exist, and the section's bodies must have been read,
  // before this function is called.
  a.api->alone_record = record.Scalar();
  a.api->alone_body = body.Scalar();
  return std::nullopt;
}

std::string AloneBlockFunctions(const Resource& r) {
  std::string o;
  for (const auto& a : r.attributes) {
    if (!a.api || a.api->alone_record.empty()) continue;
    // The pair is the index of the block's nested type, whose name with "Value" added is the C++
    // type that both functions work on.
    const std::string value = r.pairs[static_cast<std::size_t>(a.pair)].name + "Value";
    // The record always holds the block: it is read as answered.
    Attribute read = a;
    read.api->read = "kAsAnswered";
    o += fmt::format("\n// The `{}` block alone, from gen::{}: each member by its own rule against the held\n", a.name,
                     a.api->alone_record);
    o += "// block's.\n";
    // A block whose field is Policy gets the functions ReadPolicy and PolicyBody.
    o += fmt::format("inline {} Read{}(const {}& held, const ::gen::{}& r, tf::diag::Diagnostics& diags) {{\n", value,
                     a.field, value, a.api->alone_record);
    // The first line is an expression without its return, which is added below, and the others
    // follow as they are; the list must therefore hold at least one line.
    const std::vector<std::string> copy = NestedReadLines(r, read, "held", "r");
    o += "  return " + copy.front() + "\n";
    for (std::size_t i = 1; i < copy.size(); ++i) o += copy[i] + "\n";
    o += "}\n";
    // A block the type's bodies do not send takes its members' rules in the first.
    const std::string& sent_in = a.api->sends.empty() ? r.api->bodies.front().name : a.api->sends.front().first;
    o += fmt::format("\n// The `{}` block alone as a gen::{}, each member sent as the {} body sends it.\n", a.name,
                     a.api->alone_body, sent_in);
    o += fmt::format("inline ::gen::{} {}Body(const {}& plan, tf::diag::Diagnostics& diags) {{\n", a.api->alone_body,
                     a.field, value);
    o += fmt::format("  ::gen::{} body;\n", a.api->alone_body);
    // The sending rules are looked up under sent_in, while the object being filled is of the alone
    // body's type.
    for (const auto& l : NestedSendLines(r, a, sent_in, "plan", "body")) o += l + "\n";
    o += "  return body;\n}\n";
  }
  return o;
}

}  // namespace tfgen
