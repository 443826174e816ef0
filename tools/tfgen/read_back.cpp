/*
 * Turns `read_back` entries into the text of one generated function and hooks it in after the
 * record's copy. ReadReadBack has ReadBackEntry check an entry and append its block to a shared
 * body, then wraps that body into `api.read_back`, which ReadBackLines hands out. The section's
 * file, read, record and hooks must be in `api` beforehand, and the attributes in `r`, because the
 * checks and the generated names come from them.
 */
#include "tools/tfgen/read_back.h"

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "tools/apigen/naming.h"
#include "tools/tfgen/after_update.h"
#include "tools/tfgen/desired_state.h"
#include "tools/tfgen/naming.h"
#include "tools/tfgen/unit_emitter.h"
#include "tools/tfgen/yaml_text.h"

namespace tfgen {
namespace {

constexpr const char* kReadBackKey = "read_back";
constexpr const char* kReadBackFrameHeader = "internal/resources/common/resource_frame.h";

// A missing key, a list or mapping, and an empty text are all refused alike, and `out` is then
// left untouched.
std::optional<std::string> ReadBackText(const YAML::Node& entry, const char* key, std::string& out) {
  const YAML::Node v = entry[key];
  if (!v || !v.IsScalar() || v.Scalar().empty()) return fmt::format("{}: {} is a text", kReadBackKey, key);
  out = v.Scalar();
  return std::nullopt;
}

// One entry's lines, its error's text when it does not fit.
std::optional<std::string> ReadBackEntry(const YAML::Node& entry, const Resource& r, Api& api, std::string& o) {
  // Runs before the required keys are looked at, so a misspelt `sumary` is reported under its own
  // name and not as a missing summary.
  for (const auto& kv : entry) {
    const std::string key = kv.first.Scalar();
    if (key != "call" && key != "file" && key != "path" && key != "summary" && key != "noun" && key != "copy") {
      return fmt::format("{}: unknown key {:?}", kReadBackKey, key);
    }
  }
  std::string call, file = api.file, summary, noun;
  // `call` comes first because the messages further down name the entry by it.
  for (const auto& [key, out] : {std::pair<const char*, std::string*>{"call", &call}, {"summary", &summary},
                                 {"noun", &noun}}) {
    if (auto refused = ReadBackText(entry, key, *out)) return refused;
  }
  if (entry["file"]) {
    if (auto refused = ReadBackText(entry, "file", file)) return refused;
  }
  const YAML::Node path = entry["path"];
  if (!path || !path.IsSequence() || path.size() == 0) {
    return fmt::format("{}: {}: path lists the call's attributes, the object's id last", kReadBackKey, call);
  }
  std::vector<const Attribute*> parts;
  for (const auto& p : path) {
    const Attribute* a = TopAttribute(r, ScalarText(p));
    // The parts are written as `m.X.ValueString()` in the generated call, which a string attribute
    // offers.
    if (a == nullptr || a->pair >= 0 || a->kind != Kind::kString) {
      return fmt::format("{}: {}: path: {:?} is not a top-level string attribute", kReadBackKey, call, p.Scalar());
    }
    parts.push_back(a);
  }
  const YAML::Node copy = entry["copy"];
  if (!copy || !copy.IsMap() || copy.size() == 0) {
    return fmt::format("{}: {}: copy maps attributes to the record's fields", kReadBackKey, call);
  }
  std::vector<std::string> copies;
  for (const auto& kv : copy) {
    const std::string name = kv.first.Scalar();
    const Attribute* a = TopAttribute(r, name);
    // An attribute of the path cannot be a target too: the copy would overwrite the id or parent
    // the object was just read on.
    if (a == nullptr || a->pair >= 0 || std::ranges::find(parts, a) != parts.end()) {
      return fmt::format("{}: {}: copy: {:?} is not a top-level attribute beside the path's", kReadBackKey, call, name);
    }
    std::string field, rule = "kAsAnswered";
    if (kv.second.IsScalar()) {
      field = kv.second.Scalar();
    } else if (kv.second.IsMap() && kv.second["field"] && kv.second["field"].IsScalar() && kv.second.size() <= 2) {
      field = kv.second["field"].Scalar();
      const std::string read = kv.second["read"] ? kv.second["read"].Scalar() : "as_answered";
      // `{field: members, read: same_members}` on a list gives kSameMembers. The same rule on a
      // string attribute falls to the refusal below, while a plain field name keeps kAsAnswered.
      if (read == "same_members" && a->kind == Kind::kList) {
        rule = "kSameMembers";
      } else if (read != "as_answered") {
        return fmt::format("{}: {}: copy: {}: read is as_answered, or same_members for a list", kReadBackKey, call, name);
      }
    }
    // An empty name ends here, and so does a value that matched neither form above: a list, a
    // mapping without `field`, or one with more than two keys.
    if (field.empty()) return fmt::format("{}: {}: copy: {}: names the record's field", kReadBackKey, call, name);
    copies.push_back(fmt::format(
        "      m.{0} = common::fields::Read<common::fields::ReadRule::{1}>(m.{0}, got->JSON200->{2}, diags);", a->field,
        rule, apigen::UpperCamel(field)));
  }
  std::string args;
  // Stops before the last part, which is the object's id and is passed separately as `id`. For
  // [project_id, id] this gives `, m.ProjectId.ValueString()`; for a single part it gives nothing.
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) args += fmt::format(", m.{}.ValueString()", parts[i]->field);
  const std::string text = CppString(summary);
  // Declaring `id` in the condition keeps it, and `got` below, local to the block, so several
  // entries can use the same names in one function. An empty id skips the call.
  o += fmt::format("  if (const std::string id = velmoraclient::StringOrEmpty(m.{}); !id.empty()) {{\n",
                   parts.back()->field);
  o += fmt::format("    auto got = t.client.{}->{}WithResponse(ctx{}, id);\n", file, call, args);
  o += "    if (!got) {\n";
  o += fmt::format("      diags.AddError({}, got.error().Text());\n", text);
  o += "    } else if (got->JSON200) {\n";
  for (const auto& l : copies) o += l + "\n";
  // What is left is an answer without a record. A 404 falls through silently and keeps the model's
  // values; another status, even a 200 whose record is absent, becomes an error.
  o += "    } else if (got->StatusCode() != 404) {\n";
  // With the noun `pool` and the id `p1` the detail starts with `pool p1: `, the space coming from
  // here.
  o += fmt::format("      diags.AddError({}, {} + id + \": \" + t.client.HTTPError(got->StatusCode(), got->Body).Text());\n",
                   text, CppString(noun + " "));
  o += "    }\n";
  o += "  }\n";
  // Another file's calls and their answers.
  for (const char* suffix : {"api.gen.h", "gen.h"}) {
    // File `things` gives api/gen/things.api.gen.h and api/gen/things.gen.h. The search keeps two
    // entries on the same file from adding them twice.
    const std::string header = fmt::format("api/gen/{}.{}", file, suffix);
    if (file != api.file && std::ranges::find(api.includes, header) == api.includes.end()) {
      api.includes.push_back(header);
    }
  }
  return std::nullopt;
}

}  // namespace

// The text and the hooks are stored after the last entry has passed. Includes are added entry by
// entry, so an `api` whose later entry was refused may already hold those of earlier ones.
std::optional<std::string> ReadReadBack(const YAML::Node& n, const Resource& r, Api& api) {
  const YAML::Node entries = n[kReadBackKey];
  if (!entries) return std::nullopt;
  if (!entries.IsSequence() || entries.size() == 0) return fmt::format("{} lists the objects read back", kReadBackKey);
  if (!api.read || api.record.empty() || Hooked(api, "Found") || Hooked(api, "AfterRead")) {
    return fmt::format("{} follows the frame's read and its copy: name read and record, and no Found or AfterRead",
                       kReadBackKey);
  }
  // Blocks run in list order on the same model, so an entry can be read on an id that an earlier
  // entry copied in.
  std::string body;
  for (const auto& entry : entries) {
    if (!entry.IsMap()) return fmt::format("{}: each entry maps its call, path, summary, noun and copy", kReadBackKey);
    if (auto refused = ReadBackEntry(entry, r, api, body)) return refused;
  }
  api.read_back = "// The values of other objects read after the record's copy: each object on the\n"
                  "// id the model holds, while it holds one; a 404 leaves the model as it is.\n"
                  "inline void ReadBack(const common::frameTools& t, const base::Context& ctx, " +
                  r.camel + "Model& m,\n"
                  "                     tf::diag::Diagnostics& diags) {\n" +
                  body + "}\n";
  for (const char* header : {kReadBackFrameHeader, "internal/velmoraclient/idempotency.h"}) {
    if (std::ranges::find(api.includes, header) == api.includes.end()) api.includes.push_back(header);
  }
  api.hooks.emplace_back("AfterRead", r.module + "::ReadBack");
  // The frame's update copies the record too: the read-back follows it.
  if (FrameUpdates(api) && !Hooked(api, "AfterUpdate")) {
    // AfterUpdate passes two models. The wrapper goes on with `plan`, the one the answer was
    // copied into, and ignores the other.
    api.read_back += "\n// The read-back after the frame's update copied its answer.\n"
                     "inline void ReadBackUpdated(const common::frameTools& t, const base::Context& ctx, " +
                     r.camel + "Model& plan,\n"
                     "                            const " + r.camel + "Model&, tf::diag::Diagnostics& diags) {\n"
                     "  ReadBack(t, ctx, plan, diags);\n"
                     "}\n";
    // An AfterUpdate hook the description names itself stays in place; the read-back then follows
    // an update if that hook calls ReadBack.
    api.hooks.emplace_back("AfterUpdate", r.module + "::ReadBackUpdated");
  }
  return std::nullopt;
}

std::string ReadBackLines(const Resource& r) {
  if (!r.api || r.api->read_back.empty()) return "";
  return "\n" + r.api->read_back;
}

}  // namespace tfgen
