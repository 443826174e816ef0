#include "tools/tfgen/state_waits.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <vector>

#include <fmt/format.h>

#include "tools/apigen/naming.h"
#include "tools/tfgen/naming.h"
#include "tools/tfgen/yaml_text.h"

namespace tfgen {

namespace {

const std::set<std::string> kWaitKeys = {"call",   "record", "path",   "field",      "failed",
                                         "failure", "reason", "no_reason", "gone", "unanswered"};

bool IsName(const std::string& s) {
  return !s.empty() && std::islower(static_cast<unsigned char>(s.front())) &&
         std::ranges::all_of(s, [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}


// A list of distinct, non-empty texts into `out`; false when it is not one.
bool States(const YAML::Node& n, std::vector<std::string>& out) {
  if (!n.IsSequence() || n.size() == 0) return false;
  for (const auto& s : n) {
    if (!s.IsScalar() || s.Scalar().empty() || std::ranges::find(out, s.Scalar()) != out.end()) return false;
    out.push_back(s.Scalar());
  }
  return true;
}

std::string Either(const std::string& state, const std::vector<std::string>& states) {
  std::string out;
  for (const auto& s : states) out += fmt::format("{}{} == {}", out.empty() ? "" : " || ", state, CppString(s));
  return out;
}

std::optional<std::string> ReadWait(const std::string& until, const YAML::Node& n, const Resource& r,
                                    const YAML::Node& read, StateWait& w) {
  const std::string at = fmt::format("waits: {}: ", until);
  if (!n.IsMap()) return at + "a mapping of the wait";
  for (const auto& kv : n) {
    if (!kWaitKeys.contains(kv.first.Scalar())) return fmt::format("{}unknown key {:?}", at, kv.first.Scalar());
  }
  w.until = until;
  if (n["call"]) {
    w.call = ScalarText(n["call"]);
    w.record = ScalarText(n["record"]);
    if (w.call.empty() || w.record.empty() || !n["path"]) return at + "a call of its own names its record and path";
  } else {
    if (n["record"] || n["path"]) return at + "record and path go with a call of its own";
    if (!r.api->read || r.api->read->call.empty() || !read["path"]) {
      return at + "it reads by the read call: name the read's call and path, or a call of its own";
    }
    w.call = r.api->read->call;
    w.record = r.api->record;
  }
  for (const auto& p : n["path"] ? n["path"] : read["path"]) {
    if (!IsName(ScalarText(p))) return at + "path names the call's parameters";
    w.path.push_back(p.Scalar());
  }
  if (w.path.empty()) return at + "path names the call's parameters";
  const std::string field = n["field"] ? ScalarText(n["field"]) : "state";
  if (field.empty()) return at + "field names the record's state";
  w.field = apigen::UpperCamel(field);
  if (!n["failed"] || !States(n["failed"], w.failed)) return at + "failed lists the states that fail the wait";
  if (std::ranges::find(w.failed, until) != w.failed.end()) return at + "failed names a state other than the awaited";
  w.failure = ScalarText(n["failure"]);
  if (w.failure.empty()) return at + "failure is the text of a failed wait";
  if (n["reason"]) {
    if (ScalarText(n["reason"]).empty()) return at + "reason names the record's reason";
    w.reason = apigen::UpperCamel(ScalarText(n["reason"]));
  }
  if (n["no_reason"]) {
    if (w.reason.empty() || !n["no_reason"].IsScalar()) return at + "no_reason stands for a reason: name the reason";
    w.no_reason = n["no_reason"].Scalar();
  }
  if (n["gone"] && !States(n["gone"], w.gone)) return at + "gone lists the states of an object gone";
  if (const YAML::Node unanswered = n["unanswered"]) {
    if (ScalarText(unanswered) != "pending" && ScalarText(unanswered) != "error") return at + "unanswered is pending or error";
    w.unanswered_pending = ScalarText(unanswered) == "pending";
  }
  return std::nullopt;
}

// The keys of a wait the area's loop runs (`by`), and its texts' placeholders.
const std::set<std::string> kLoopKeys = {"by", "not_found", "done", "failed", "gone", "late"};
const std::set<std::string> kPlaceholders = {"status", "reason", "timeout"};


// The placeholders of `text` are known ones: {status}, {reason} and, in the
// late text alone, {timeout}.
std::optional<std::string> CheckText(const std::string& where, const std::string& text, bool late) {
  for (std::size_t i = text.find('{'); i != std::string::npos; i = text.find('{', i + 1)) {
    const std::size_t end = text.find('}', i);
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
    parts.push_back(name == "status"     ? "status"
                    : name == "reason" ? "reason(r)"
                                       : "base::FormatDuration(timeout)");
    i = end;
  }
  if (!literal.empty()) parts.push_back(CppString(literal));
  if (parts.size() == 1 && parts.front().starts_with('"')) return "std::string(" + parts.front() + ")";
  std::string out;
  for (const auto& p : parts) out += (out.empty() ? "" : " + ") + p;
  // Two texts of the description never stand side by side: the first
  // operand that is no literal makes the sum a std::string.
  return out;
}

// Reads the wait `function` the area's loop runs (`by`) from `m`: the
// statuses of `done` and `failed` (each with its text), and the texts of a
// 404, a gone status and lateness; the record's status is its `Status`.
std::optional<std::string> ReadLoopWait(const std::string& function, const YAML::Node& m, const Api& api,
                                        StateWait& w) {
  w.function = function;
  const std::string where = "waits: " + w.function;
  if (api.record.empty() || !api.read || api.read->call.empty()) {
    return where + ": a wait reads the record by the read call: name the record and the read";
  }
  for (const auto& path : api.read->path) {
    if (!path.ends_with(".ValueString()")) return where + ": the read's path is of text attributes";
  }
  if (!IsUpperCamelName(w.function)) return fmt::format("{}: a wait's name is its function's (WaitAvailable)", where);
  for (const auto& key : m) {
    if (!kLoopKeys.contains(key.first.Scalar())) {
      return fmt::format("{}: unknown key {:?}", where, key.first.Scalar());
    }
  }
  for (const char* key : {"by", "not_found", "gone", "late"}) {
    if (!m[key] || !m[key].IsScalar() || m[key].Scalar().empty()) return fmt::format("{}: {} is a text", where, key);
  }
  w.by = m["by"].Scalar();
  if (!IsAreaFunction(w.by)) return fmt::format("{}: by names the area's wait loop (db::waitFor)", where);
  w.not_found = m["not_found"].Scalar();
  w.gone_text = m["gone"].Scalar();
  w.late = m["late"].Scalar();
  std::set<std::string> seen;
  const YAML::Node done = m["done"];
  if (!done || !done.IsSequence() || done.size() == 0) return fmt::format("{}: done lists the statuses", where);
  for (std::size_t i = 0; i < done.size(); ++i) {
    const YAML::Node s = done[i];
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
      w.failed_texts.emplace_back(f.first.Scalar(), f.second.Scalar());
    }
  }
  for (const auto& [status, text] : w.failed_texts) {
    if (auto refused = CheckText(where + ": failed: " + status, text, false)) return refused;
  }
  if (auto refused = CheckText(where + ": gone", w.gone_text, false)) return refused;
  if (auto refused = CheckText(where + ": late", w.late, true)) return refused;
  if (auto refused = CheckText(where + ": not_found", w.not_found, false)) return refused;
  if (w.not_found.find('{') != std::string::npos) return fmt::format("{}: not_found is a plain text", where);
  return std::nullopt;
}

void Line(std::string& o, const std::string& l) { o += l + "\n"; }

// The function of a wait the area's loop runs, after a blank line.
void LoopWaitFunction(const Api& api, const StateWait& w, std::string& o) {
  std::string params, args;
  for (const auto& p : api.read->path) {
    params += fmt::format(", const std::string& {}", ParameterOf(p));
    args += ", " + ParameterOf(p);
  }
  std::string done;
  for (const auto& s : w.done) done += (done.empty() ? "" : ", ") + CppString(s);
  o += "\n";
  o += fmt::format("// Reads the object by {} at once, then as {} paces it, until its status is\n", api.read->call,
                   w.by);
  o += fmt::format("// one of {{{}}}, fails on another the description names, is one that says it\n", done);
  o += "// is going away (gone), or `timeout` passed; each ends in its description's text.\n";
  o += fmt::format("inline auto {}(const base::Context& ctx, const common::clientAPI& client,\n", w.function);
  o += fmt::format("    const velmoraclient::WaitClock& clock{},\n", params);
  o += "    std::chrono::seconds timeout) {\n";
  const auto names_reason = [&](const std::string& text) { return text.find("{reason}") != std::string::npos; };
  if (names_reason(w.gone_text) || names_reason(w.late) ||
      std::ranges::any_of(w.failed_texts, [&](const auto& f) { return names_reason(f.second); })) {
    o += fmt::format("  const auto reason = [](const ::gen::{}& r) {{\n", api.record);
    o += "    return r.StatusReason ? \": \" + *r.StatusReason : std::string();\n";
    o += "  };\n";
  }
  o += fmt::format("  return {}(\n", w.by);
  o += fmt::format("      ctx, client, clock, timeout, {},\n", CppString(w.not_found));
  o += fmt::format("      [&] {{ return client.{}->{}WithResponse(ctx{}); }},\n", api.file, api.read->call, args);
  o += fmt::format("      [&](const ::gen::{}& r, auto& out) {{\n", api.record);
  o += "        const std::string& status = r.Status.value;\n";
  for (const auto& s : w.done) o += fmt::format("        if (status == {}) return true;\n", CppString(s));
  o += "        if (velmoraclient::IsGoneState(status)) {\n";
  o += "          out.gone = true;\n";
  o += fmt::format("          out.error = base::Error({});\n", TextExpression(w.gone_text));
  o += "          return true;\n";
  o += "        }\n";
  for (const auto& [status, text] : w.failed_texts) {
    o += fmt::format("        if (status == {}) {{\n", CppString(status));
    o += fmt::format("          out.error = base::Error({});\n", TextExpression(text));
    o += "          return true;\n";
    o += "        }\n";
  }
  o += "        return false;\n";
  o += "      },\n";
  o += fmt::format("      [&](const ::gen::{}& r) {{\n", api.record);
  if (w.late.find("{status}") != std::string::npos) o += "        const std::string& status = r.Status.value;\n";
  o += fmt::format("        return {};\n", TextExpression(w.late));
  o += "      });\n";
  o += "}\n";
}

}  // namespace

// "ProjectId.ValueString()" -> "projectId".
std::string ParameterOf(const std::string& path) {
  std::string field = path.substr(0, path.find('.'));
  if (!field.empty()) field.front() = static_cast<char>(std::tolower(static_cast<unsigned char>(field.front())));
  return field;
}

std::optional<std::string> ReadStateWaits(const YAML::Node& n, Resource& r) {
  Api& api = *r.api;
  const YAML::Node waits = n["waits"];
  if (waits) {
    if (!waits.IsMap() || waits.size() == 0) return "waits: a map of the states waited for to their waits";
    if (api.file.empty()) return "waits: they read by the client: name the file";
    bool polled = false, looped = false;
    for (const auto& kv : waits) {
      StateWait w;
      if (kv.second.IsMap() && kv.second["by"]) {
        if (auto refused = ReadLoopWait(kv.first.Scalar(), kv.second, api, w)) return refused;
        looped = true;
      } else {
        const std::string until = kv.first.Scalar();
        if (!IsName(until)) return fmt::format("waits: {:?} is not a state a function is named by", until);
        if (auto refused = ReadWait(until, kv.second, r, n["read"], w)) return refused;
        polled = true;
      }
      api.state_waits.push_back(std::move(w));
    }
    std::ranges::sort(api.state_waits, {}, [](const StateWait& w) { return w.by.empty() ? w.until : w.function; });
    if (polled) {
      api.includes.push_back("internal/resources/common/create.h");
      api.includes.push_back("internal/velmoraclient/poll.h");
    }
    if (looped) {
      for (const char* h : {"base/error.h", "base/text.h", "internal/resources/common/client_api.h",
                            "internal/velmoraclient/replay.h", "internal/velmoraclient/wait_clock.h"}) {
        api.includes.push_back(h);
      }
    }
  }
  if (!api.create || api.create->settle_await.empty()) return std::nullopt;
  const ApiCall& c = *api.create;
  const auto w = std::ranges::find(api.state_waits, c.settle_await, &StateWait::until);
  if (w == api.state_waits.end()) return fmt::format("create: settle: await names a wait of waits: {:?}", c.settle_await);
  if (w->gone.empty() || w->call != api.read->call || w->path.back() != "id") {
    return "create: settle: await names a wait by the read call, on the id, that tells a gone object";
  }
  return std::nullopt;
}

std::string StateWaitFunctions(const Resource& r) {
  std::string o;
  const Api& api = *r.api;
  for (const StateWait& w : api.state_waits) {
    if (!w.by.empty()) {
      LoopWaitFunction(api, w, o);
      continue;
    }
    const std::string record = "::gen::" + w.record;
    const std::string result = w.gone.empty() ? fmt::format("base::Result<{}>", record)
                                              : fmt::format("common::Settled<{}>", record);
    std::string failed;
    for (const auto& s : w.failed) failed += (failed.empty() ? "" : " or ") + fmt::format("{:?}", s);
    Line(o, "");
    Line(o, fmt::format("// Reads the object by {} (`options` its pace and nouns, its id the last", w.call));
    Line(o, fmt::format("// part) until its {} is {:?}; {} fails the wait at once, a", w.field, w.until, failed));
    if (!w.gone.empty()) {
      std::string gone;
      for (const auto& s : w.gone) gone += (gone.empty() ? "" : ", ") + fmt::format("{:?}", s);
      Line(o, "// failed read ends it, and a 404 or a state of those of an object gone ends");
      Line(o, fmt::format("// it with nothing settled ({}). An answer without the record {}", gone,
                          w.unanswered_pending ? "goes on." : "is the error."));
    } else {
      Line(o, "// failed read ends it. An answer without the record " +
                  std::string(w.unanswered_pending ? "goes on." : "is the error."));
    }
    std::string params;
    for (const auto& p : w.path) params += fmt::format(", const std::string& {}", p);
    Line(o, "template <class Tools>");
    Line(o, fmt::format("{} Await{}(const Tools& t, const base::Context& ctx{}, velmoraclient::PollOptions options) {{",
                        result, UpperCamel(w.until), params));
    Line(o, fmt::format("  options.ID = {};", w.path.back()));
    Line(o, fmt::format("  options.Target = {};", CppString(w.until)));
    if (!w.gone.empty()) Line(o, "  bool gone = false;");
    Line(o, fmt::format("  auto reached = velmoraclient::Poll("));
    Line(o, "      ctx,");
    Line(o, fmt::format("      [&](const base::Context& c) -> base::Result<std::optional<{}>> {{", record));
    std::string args;
    for (const auto& p : w.path) args += ", " + p;
    Line(o, fmt::format("        auto got = t.client.{}->{}WithResponse(c{});", api.file, w.call, args));
    Line(o, "        if (!got) return std::unexpected(got.error());");
    if (!w.gone.empty()) {
      Line(o, fmt::format("        if (got->StatusCode() == 404 || (got->JSON200 && ({}))) {{",
                          Either(fmt::format("got->JSON200->{}.Value()", w.field), w.gone)));
      Line(o, "          gone = true;");
      Line(o, "          return std::unexpected(base::Error(options.Kind + \" \" + options.ID + \" is gone\"));");
      Line(o, "        }");
    }
    if (w.unanswered_pending) {
      Line(o, fmt::format("        if (!got->JSON200) return std::optional<{}>();", record));
    } else {
      Line(o, "        if (!got->JSON200) return std::unexpected(t.client.HTTPError(got->StatusCode(), got->Body));");
    }
    Line(o, fmt::format("        return std::optional<{}>(*got->JSON200);", record));
    Line(o, "      },");
    Line(o, "      [](const auto& r) {");
    Line(o, "        velmoraclient::PollVerdict verdict;");
    Line(o, fmt::format("        verdict.State = r.{}.Value();", w.field));
    Line(o, fmt::format("        verdict.Done = verdict.State == {};", CppString(w.until)));
    Line(o, fmt::format("        verdict.Failed = {};", Either("verdict.State", w.failed)));
    Line(o, "        if (verdict.Failed) {");
    const std::size_t state = w.failure.find("{state}");
    if (state == std::string::npos) {
      Line(o, fmt::format("          verdict.FailureReason = {};", CppString(w.failure)));
    } else {
      std::string text;
      if (state > 0) text = CppString(w.failure.substr(0, state)) + " + ";
      text += "verdict.State";
      if (state + 7 < w.failure.size()) text += " + " + CppString(w.failure.substr(state + 7));
      Line(o, fmt::format("          verdict.FailureReason = {};", text));
    }
    if (w.no_reason) {
      Line(o, fmt::format("          verdict.FailureReason += \": \" + r.{}.value_or({});", w.reason,
                          CppString(*w.no_reason)));
    } else if (!w.reason.empty()) {
      Line(o, fmt::format("          if (r.{0} && !r.{0}->empty()) verdict.FailureReason += \": \" + *r.{0};", w.reason));
    }
    Line(o, "        }");
    Line(o, "        return verdict;");
    Line(o, "      },");
    Line(o, "      options, t.clock);");
    if (w.gone.empty()) {
      Line(o, "  return reached;");
    } else {
      Line(o, fmt::format("  if (gone) return std::optional<{}>();", record));
      Line(o, "  if (!reached) return std::unexpected(std::move(reached.error()));");
      Line(o, fmt::format("  return std::optional<{}>(std::move(*reached));", record));
    }
    Line(o, "}");
  }
  return o;
}

std::string AwaitSettleLine(const Resource& r, const ApiCall& c) {
  const ApiCall& read = *r.api->read;
  std::string args;
  for (std::size_t i = 0; i + 1 < read.path.size(); ++i) args += fmt::format(", m.{}", read.path[i]);
  return fmt::format("          return Await{}(t, ctx{}, made.Id, velmoraclient::waits::{});", UpperCamel(c.settle_await),
                     args, c.settle_poll);
}

}  // namespace tfgen
