/*
 * Turns the `status_waits` mapping into StatusWait records on the Api, and those into inline C++
 * functions for the generated header. ReadStatusWaits has to run first, once the record and the
 * read call are set: StatusWaitFunctions uses api.read unchecked and relies on the refusals made
 * there. The texts take the same two steps, CheckText admitting their placeholders and
 * TextExpression writing them as C++ expressions. A refusal is a returned string; nullopt means
 * that the section is absent or fits.
 */
#include "tools/tfgen/status_wait.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <vector>

#include <fmt/format.h>

#include "tools/tfgen/area_waited_delete.h"
#include "tools/tfgen/naming.h"

namespace tfgen {
namespace {

// A key outside this set is refused, so a misspelt `failed`, which is optional, is not passed over
// in silence.
const std::set<std::string> kWaitKeys = {"by", "not_found", "done", "failed", "gone", "late"};
const std::set<std::string> kPlaceholders = {"status", "reason", "timeout"};

// The name goes into the header as it stands, so it has to be a C++ identifier: `WaitReady`
// passes; `waitReady`, `Wait_Ready` and an empty name do not. The casts are needed because the
// <cctype> functions are undefined for a negative char.
bool IsFunctionName(const std::string& name) {
  if (name.empty() || !std::isupper(static_cast<unsigned char>(name.front()))) return false;
  return std::ranges::all_of(name, [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

// The placeholders of `text` are known ones: {status}, {reason} and, in the
// late text alone, {timeout}.
std::optional<std::string> CheckText(const std::string& where, const std::string& text, bool late) {
  for (std::size_t i = text.find('{'); i != std::string::npos; i = text.find('{', i + 1)) {
    const std::size_t end = text.find('}', i);
    // `{state}` gives the name `state`, which is unknown. A `{` without its `}` gives an empty
    // name, refused likewise, and the error then quotes the rest of the text.
    const std::string name = end == std::string::npos ? std::string() : text.substr(i + 1, end - i - 1);
    if (!kPlaceholders.contains(name) || (name == "timeout" && !late)) {
      return fmt::format("{}: {:?} is no placeholder of its text ({{status}}, {{reason}}{})", where,
                         text.substr(i, end == std::string::npos ? std::string::npos : end - i + 1),
                         late ? ", {timeout}" : "");
    }
  }
  return std::nullopt;
}

// A text of the description as a C++ expression of `status` (the record's
// status), `reason(r)` and `timeout`.
std::string TextExpression(const std::string& text) {
  // `still {status} after {timeout}` becomes four operands: a literal, `status`, a literal and the
  // formatted timeout. A name that is neither status nor reason is written as the timeout, so a
  // text has to pass CheckText before it comes here.
  std::vector<std::string> parts;
  std::string literal;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::size_t end = text[i] == '{' ? text.find('}', i) : std::string::npos;
    if (end == std::string::npos) {
      literal.push_back(text[i]);
      continue;
    }
    if (!literal.empty()) parts.push_back(CppString(literal));
    literal.clear();
    const std::string name = text.substr(i + 1, end - i - 1);
    parts.push_back(name == "status" ? "status" : name == "reason" ? "reason(r)" : "base::FormatDuration(timeout)");
    // Moves to the closing brace; the loop's own step then goes past it.
    i = end;
  }
  if (!literal.empty()) parts.push_back(CppString(literal));
  // Left bare, a lone literal would make the generated lambda for the late text return a const
  // char*; wrapped, it returns a std::string as the sums do.
  if (parts.size() == 1 && parts.front().starts_with('"')) return "std::string(" + parts.front() + ")";
  std::string out;
  for (const auto& p : parts) out += (out.empty() ? "" : " + ") + p;
  // Two texts of the description never stand side by side: the first
  // operand that is no literal makes the sum a std::string.
  return out;
}

// "ProjectId.ValueString()" -> "projectId".
std::string ParameterOf(const std::string& path) {
  // The parameter list and the arguments of the read both take their names from here, so they
  // agree.
  std::string field = path.substr(0, path.find('.'));
  if (!field.empty()) field.front() = static_cast<char>(std::tolower(static_cast<unsigned char>(field.front())));
  return field;
}

}  // namespace

std::optional<std::string> ReadStatusWaits(const YAML::Node& n, Api& api) {
  const YAML::Node waits = n["status_waits"];
  if (!waits) return std::nullopt;
  if (!waits.IsMap() || waits.size() == 0) return "status_waits: a mapping of the waits' function names to waits";
  // The generator dereferences api.read and writes api.record as a type, so both are required
  // before a wait is taken.
  if (api.record.empty() || !api.read || api.read->call.empty()) {
    return "status_waits: a wait reads the record by the read call: name the record and the read";
  }
  // Each part becomes a `const std::string&` parameter, which an attribute read by another
  // accessor might not fit.
  for (const auto& path : api.read->path) {
    if (!path.ends_with(".ValueString()")) return "status_waits: the read's path is of text attributes";
  }
  // Waits are appended one at a time, so a refusal midway leaves the earlier ones in `api`.
  for (const auto& kv : waits) {
    StatusWait w;
    w.function = kv.first.Scalar();
    const std::string where = "status_waits: " + w.function;
    if (!IsFunctionName(w.function)) return fmt::format("{}: a wait's name is its function's (WaitAvailable)", where);
    const YAML::Node m = kv.second;
    if (!m.IsMap()) return fmt::format("{}: a mapping of {}", where, "by, not_found, done, failed, gone and late");
    for (const auto& key : m) {
      if (!kWaitKeys.contains(key.first.Scalar())) {
        return fmt::format("{}: unknown key {:?}", where, key.first.Scalar());
      }
    }
    for (const char* key : {"by", "not_found", "gone", "late"}) {
      // `!m[key]` has to come first: yaml-cpp throws when a missing node is asked for its type.
      if (!m[key] || !m[key].IsScalar() || m[key].Scalar().empty()) return fmt::format("{}: {} is a text", where, key);
    }
    w.by = m["by"].Scalar();
    if (!IsAreaFunction(w.by)) return fmt::format("{}: by names the area's wait loop (db::waitFor)", where);
    w.not_found = m["not_found"].Scalar();
    w.gone = m["gone"].Scalar();
    w.late = m["late"].Scalar();
    // Shared by `done` and `failed`: with `done: [ready]` and `failed: {ready: x}` the second
    // insert fails and the wait is refused. The generated function would otherwise return at its
    // done test and never reach the failure text.
    std::set<std::string> seen;
    const YAML::Node done = m["done"];
    if (!done || !done.IsSequence() || done.size() == 0) return fmt::format("{}: done lists the statuses", where);
    for (const auto& s : done) {
      if (!s.IsScalar() || s.Scalar().empty() || !seen.insert(s.Scalar()).second) {
        return fmt::format("{}: done: each status is a text, named once", where);
      }
      w.done.push_back(s.Scalar());
    }
    if (const YAML::Node failed = m["failed"]) {
      if (!failed.IsMap()) return fmt::format("{}: failed maps statuses to their texts", where);
      for (const auto& f : failed) {
        if (!f.second.IsScalar() || f.second.Scalar().empty()) {
          return fmt::format("{}: failed: {}: the text of the status", where, f.first.Scalar());
        }
        if (!seen.insert(f.first.Scalar()).second) {
          return fmt::format("{}: failed: {:?} is also a status it waits for", where, f.first.Scalar());
        }
        w.failed.emplace_back(f.first.Scalar(), f.second.Scalar());
      }
    }
    for (const auto& [status, text] : w.failed) {
      if (auto refused = CheckText(where + ": failed: " + status, text, false)) return refused;
    }
    if (auto refused = CheckText(where + ": gone", w.gone, false)) return refused;
    if (auto refused = CheckText(where + ": late", w.late, true)) return refused;
    if (auto refused = CheckText(where + ": not_found", w.not_found, false)) return refused;
    // CheckText lets `{status}` through, but this text is written as a plain literal, with no
    // record to fill a placeholder from.
    if (w.not_found.find('{') != std::string::npos) return fmt::format("{}: not_found is a plain text", where);
    api.status_waits.push_back(std::move(w));
  }
  for (const char* h : {"base/error.h", "base/text.h", "internal/resources/common/client_api.h",
                        "internal/velmoraclient/replay.h", "internal/velmoraclient/wait_clock.h"}) {
    api.includes.push_back(h);
  }
  return std::nullopt;
}

std::string StatusWaitFunctions(const Resource& r) {
  if (!r.api || r.api->status_waits.empty()) return "";
  const Api& api = *r.api;
  // For the path [project_id, id], args is `, projectId, id`. The leading comma lets params follow
  // the clock and args follow ctx.
  std::string params, args;
  for (const auto& p : api.read->path) {
    params += fmt::format(", const std::string& {}", ParameterOf(p));
    args += ", " + ParameterOf(p);
  }
  std::string o;
  for (const StatusWait& w : api.status_waits) {
    // The `reason` lambda is written only when one of these texts uses it, which keeps an unused
    // local out of the header.
    bool reasons = w.gone.find("{reason}") != std::string::npos || w.late.find("{reason}") != std::string::npos;
    for (const auto& f : w.failed) reasons = reasons || f.second.find("{reason}") != std::string::npos;
    std::string done;
    for (const auto& s : w.done) done += (done.empty() ? "" : ", ") + CppString(s);
    o += "\n";
    o += fmt::format("// Reads the object by {} at once, then as {} paces it, until its status is\n", api.read->call,
                     w.by);
    o += fmt::format("// one of {{{}}}, fails on another the description names, is one that says it\n", done);
    o += "// is going away (gone), or `timeout` passed; each ends in its description's text.\n";
    // `auto` takes the return type of the area's loop, so a caller has to see the function's
    // definition, not just a declaration.
    o += fmt::format("inline auto {}(const base::Context& ctx, const common::clientAPI& client,\n", w.function);
    o += fmt::format("    const velmoraclient::WaitClock& clock{},\n", params);
    o += "    std::chrono::seconds timeout) {\n";
    if (reasons) {
      o += fmt::format("  const auto reason = [](const ::gen::{}& r) {{\n", api.record);
      o += "    return r.StatusReason ? \": \" + *r.StatusReason : std::string();\n";
      o += "  };\n";
    }
    o += fmt::format("  return {}(\n", w.by);
    o += fmt::format("      ctx, client, clock, timeout, {},\n", CppString(w.not_found));
    o += fmt::format("      [&] {{ return client.{}->{}WithResponse(ctx{}); }},\n", api.file, api.read->call, args);
    o += fmt::format("      [&](const ::gen::{}& r, auto& out) {{\n", api.record);
    o += "        const std::string& status = r.Status.value;\n";
    // The order of the tests decides. A status in `done` succeeds even if IsGoneState names it,
    // and a gone status takes the `gone` text even if `failed` lists it. Success leaves `out`
    // untouched.
    for (const auto& s : w.done) o += fmt::format("        if (status == {}) return true;\n", CppString(s));
    o += "        if (velmoraclient::IsGoneState(status)) {\n";
    o += "          out.gone = true;\n";
    o += fmt::format("          out.error = base::Error({});\n", TextExpression(w.gone));
    o += "          return true;\n";
    o += "        }\n";
    for (const auto& [status, text] : w.failed) {
      o += fmt::format("        if (status == {}) {{\n", CppString(status));
      o += fmt::format("          out.error = base::Error({});\n", TextExpression(text));
      o += "          return true;\n";
      o += "        }\n";
    }
    o += "        return false;\n";
    o += "      },\n";
    o += fmt::format("      [&](const ::gen::{}& r) {{\n", api.record);
    // This lambda needs `status` for its text alone, so the local is left out when the text does
    // not use it.
    if (w.late.find("{status}") != std::string::npos) o += "        const std::string& status = r.Status.value;\n";
    o += fmt::format("        return {};\n", TextExpression(w.late));
    o += "      });\n";
    o += "}\n";
  }
  return o;
}

}  // namespace tfgen
