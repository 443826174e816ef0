/*
 * Turns the `copies` mapping of a create into the text of a generated SyncCreated. ReadCreatedCopy
 * checks the mapping against the record, hooks and attributes, so these must be loaded before it
 * runs, and appends one finished line of code per entry to `api.created_copies`. CreatedCopyLines
 * later wraps those lines in the function's signature. A returned string is the refusal; nullopt
 * means accepted, or no `copies` at all.
 */
#include "tools/tfgen/forms.h"

#include <fmt/format.h>

#include "tools/apigen/naming.h"
#include "tools/tfgen/naming.h"
#include "tools/tfgen/unit_emitter.h"

namespace tfgen {

std::optional<std::string> ReadCreatedCopy(const YAML::Node& n, const Resource& r, Api& api) {
  if (!n || !n.IsMap() || !n["copies"]) return std::nullopt;
  const YAML::Node copies = n["copies"];
  if (!copies.IsMap() || copies.size() == 0) {
    return "create: copies maps each attribute the answer sets to the record's field";
  }
  if (api.record.empty()) return "create: copies: the attributes come from the record: name it";
  if (Hooked(api, "SyncCreated") || Hooked(api, "SyncAnswer")) {
    return "create: copies is the SyncCreated; hooks name no SyncCreated or SyncAnswer";
  }
  // Looks at the whole resource, not just the attributes `copies` names: a single one kept after a
  // write refuses the mapping.
  for (const auto& a : r.attributes) {
    if (a.api && (a.api->read == "kKeptAfterWrite" || a.api->read == "kKeptOrEmpty")) {
      return "create: copies: the copy after a write is the answer's (kept_after_write); copy the record whole";
    }
  }
  for (const auto& kv : copies) {
    const std::string name = kv.first.Scalar();
    const Attribute* a = TopAttribute(r, name);
    if (a == nullptr || a->pair >= 0 || a->kind != Kind::kString) {
      return fmt::format("create: copies: {:?} is not a top-level string attribute", name);
    }
    if (!kv.second.IsScalar() || !IsJSONName(kv.second.Scalar())) {
      return fmt::format("create: copies: {}: the record's field is a JSON name (dhcpOptionsId)", name);
    }
    // An entry `name: name` gives `m.Name = ...(m.Name, r.Name, diags);`, the model's current
    // value passed in beside the answered one.
    api.created_copies.push_back(
        fmt::format("    m.{0} = common::fields::Read<common::fields::ReadRule::kAsAnswered>(m.{0}, r.{1}, diags);\n",
                    a->field, apigen::UpperCamel(kv.second.Scalar())));
  }
  return std::nullopt;
}

std::string CreatedCopyLines(const Api& api) {
  if (api.created_copies.empty()) return "";
  std::string o;
  o += fmt::format("  static void SyncCreated(Model& m, const ::gen::{}& r, tf::diag::Diagnostics& diags) {{\n",
                   api.record);
  for (const auto& line : api.created_copies) o += line;
  o += "  }\n";
  return o;
}

}  // namespace tfgen
