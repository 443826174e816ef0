/*
 * Reads the waits of an `api` section and writes an `Await` function for each, which polls a call
 * until the record reaches the awaited state. ReadStateWaits fills and sorts api.state_waits and
 * then checks that the create's settle step names a fitting wait. StateWaitFunctions and
 * AwaitSettleLine write the functions and the call of one from those results, so their parameter
 * orders must stay in step.
 */
#include "tools/tfgen/forms.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <vector>

#include <fmt/format.h>

#include "tools/apigen/naming.h"
#include "tools/tfgen/naming.h"
#include "tools/tfgen/text_lines.h"
#include "tools/tfgen/yaml_text.h"

namespace tfgen {

namespace {

const std::set<std::string> kWaitKeys = {"call",   "record", "path",   "field",      "failed",
                                         "failure", "reason", "no_reason", "gone", "unanswered"};

// States and path parts that pass become parts of C++ identifiers, hence the narrow set: `active`
// and `project_id` pass, `Active`, `2nd` and `in-use` do not.
bool IsName(const std::string& s) {
  return !s.empty() && std::islower(static_cast<unsigned char>(s.front())) &&
         std::ranges::all_of(s, [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

// A list of distinct, non-empty texts into `out`; false when it is not one.
bool States(const YAML::Node& n, std::vector<std::string>& out) {
  if (!n.IsSequence() || n.size() == 0) return false;
  for (const auto& s : n) {
    // Duplicates are sought in `out` itself, so the caller must pass an empty vector. After a
    // refusal it may hold the texts read so far.
    if (!s.IsScalar() || s.Scalar().empty() || std::ranges::find(out, s.Scalar()) != out.end()) return false;
    out.push_back(s.Scalar());
  }
  return true;
}

std::string Either(const std::string& state, const std::vector<std::string>& states) {
  std::string out;
  // For verdict.State and the states failed and lost this gives verdict.State == "failed" ||
  // verdict.State == "lost". An empty list would give "", which is no condition, so callers pass
  // lists known to be filled.
  for (const auto& s : states) out += fmt::format("{}{} == {}", out.empty() ? "" : " || ", state, CppString(s));
  return out;
}

std::optional<std::string> ReadWait(const std::string& until, const YAML::Node& n, const Resource& r,
                                    const YAML::Node& read, StateWait& w) {
  const std::string at = fmt::format("waits: {}: ", until);
  if (!n.IsMap()) return at + "a mapping of the wait";
  if (auto key = UnknownKey(n, kWaitKeys)) return fmt::format("{}unknown key {:?}", at, *key);
  w.until = until;
  if (n["call"]) {
    w.call = ScalarText(n["call"]);
    w.record = ScalarText(n["record"]);
    if (w.call.empty() || w.record.empty() || !n["path"]) return at + "a call of its own names its record and path";
  } else {
    if (n["record"] || n["path"]) return at + "record and path go with a call of its own";
    // A wait without a call borrows the one of `read`, so the resource's read must have been
    // loaded before the waits.
    if (!r.api->read || r.api->read->call.empty() || !read["path"]) {
      return at + "it reads by the read call: name the read's call and path, or a call of its own";
    }
    w.call = r.api->read->call;
    w.record = r.api->record;
  }
  // The wait's own path wins; otherwise the parts come from the `read` node. Their order becomes
  // the parameter order of the emitted function.
  for (const auto& p : n["path"] ? n["path"] : read["path"]) {
    if (!IsName(ScalarText(p))) return at + "path names the call's parameters";
    w.path.push_back(p.Scalar());
  }
  if (w.path.empty()) return at + "path names the call's parameters";
  const std::string field = n["field"] ? ScalarText(n["field"]) : "state";
  // A `field` key that is there but holds no text is refused, not replaced by the default.
  if (field.empty()) return at + "field names the record's state";
  w.field = apigen::UpperCamel(field);
  if (!n["failed"] || !States(n["failed"], w.failed)) return at + "failed lists the states that fail the wait";
  // A state both awaited and failing would make the emitted verdict Done and Failed at once.
  if (std::ranges::find(w.failed, until) != w.failed.end()) return at + "failed names a state other than the awaited";
  w.failure = ScalarText(n["failure"]);
  if (w.failure.empty()) return at + "failure is the text of a failed wait";
  if (n["reason"]) {
    if (ScalarText(n["reason"]).empty()) return at + "reason names the record's reason";
    w.reason = apigen::UpperCamel(ScalarText(n["reason"]));
  }
  if (n["no_reason"]) {
    // The text may be empty, as just its being a scalar is checked; being optional, it still
    // differs from a key left out.
    if (w.reason.empty() || !n["no_reason"].IsScalar()) return at + "no_reason stands for a reason: name the reason";
    w.no_reason = n["no_reason"].Scalar();
  }
  if (n["gone"] && !States(n["gone"], w.gone)) return at + "gone lists the states of an object gone";
  if (const YAML::Node unanswered = n["unanswered"]) {
    if (ScalarText(unanswered) != "pending" && ScalarText(unanswered) != "error") return at + "unanswered is pending or error";
    // Without the key, the wait keeps the value StateWait starts with.
    w.unanswered_pending = ScalarText(unanswered) == "pending";
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> ReadStateWaits(const YAML::Node& n, Resource& r) {
  Api& api = *r.api;
  const YAML::Node waits = n["waits"];
  if (waits) {
    if (!waits.IsMap() || waits.size() == 0) return "waits: a map of the states waited for to their waits";
    if (api.file.empty()) return "waits: they read by the client: name the file";
    for (const auto& kv : waits) {
      StateWait w;
      const std::string until = kv.first.Scalar();
      if (!IsName(until)) return fmt::format("waits: {:?} is not a state a function is named by", until);
      if (auto refused = ReadWait(until, kv.second, r, n["read"], w)) return refused;
      api.state_waits.push_back(std::move(w));
    }
    // Sorted by awaited state, so the order of the generated functions does not depend on how the
    // description lists them.
    std::ranges::sort(api.state_waits, {}, &StateWait::until);
    api.includes.push_back("internal/resources/common/create.h");
    api.includes.push_back("internal/velmoraclient/poll.h");
  }
  if (!api.create || api.create->settle_await.empty()) return std::nullopt;
  const ApiCall& c = *api.create;
  const auto w = std::ranges::find(api.state_waits, c.settle_await, &StateWait::until);
  if (w == api.state_waits.end()) return fmt::format("create: settle: await names a wait of waits: {:?}", c.settle_await);
  // The settle line calls the wait with the read's path and the new id, so the call must match and
  // the id must come last. States in `gone` are required because they make the function return
  // common::Settled. back() is valid, since ReadWait refuses an empty path.
  if (w->gone.empty() || w->call != api.read->call || w->path.back() != "id") {
    return "create: settle: await names a wait by the read call, on the id, that tells a gone object";
  }
  return std::nullopt;
}

std::string StateWaitFunctions(const Resource& r) {
  std::string o;
  const auto line = LineTo(o);
  const Api& api = *r.api;
  for (const StateWait& w : api.state_waits) {
    const std::string record = "::gen::" + w.record;
    // With `gone` states a vanished object is an outcome of its own, beside a record and an error,
    // so the return type has to hold it.
    const std::string result = w.gone.empty() ? fmt::format("base::Result<{}>", record)
                                              : fmt::format("common::Settled<{}>", record);
    std::string failed;
    for (const auto& s : w.failed) failed += (failed.empty() ? "" : " or ") + fmt::format("{:?}", s);
    line();
    line(fmt::format("// Reads the object by {} (`options` its pace and nouns, its id the last", w.call));
    line(fmt::format("// part) until its {} is {:?}; {} fails the wait at once, a", w.field, w.until, failed));
    if (!w.gone.empty()) {
      std::string gone;
      for (const auto& s : w.gone) gone += (gone.empty() ? "" : ", ") + fmt::format("{:?}", s);
      line("// failed read ends it, and a 404 or a state of those of an object gone ends");
      line(fmt::format("// it with nothing settled ({}). An answer without the record {}", gone,
                       w.unanswered_pending ? "goes on." : "is the error."));
    } else {
      line("// failed read ends it. An answer without the record " +
               std::string(w.unanswered_pending ? "goes on." : "is the error."));
    }
    std::string params;
    for (const auto& p : w.path) params += fmt::format(", const std::string& {}", p);
    line("template <class Tools>");
    line(fmt::format("{} Await{}(const Tools& t, const base::Context& ctx{}, velmoraclient::PollOptions options) {{",
                     result, UpperCamel(w.until), params));
    // The emitted function takes the options by value, so filling in the id and target leaves the
    // caller's copy alone.
    line(fmt::format("  options.ID = {};", w.path.back()));
    line(fmt::format("  options.Target = {};", CppString(w.until)));
    // The flag carries the reason out of the poll: the reading lambda can end it with an error
    // alone, and the code after the poll tells a gone object from a failed read by it.
    if (!w.gone.empty()) line("  bool gone = false;");
    line(fmt::format("  auto reached = velmoraclient::Poll("));
    line("      ctx,");
    line(fmt::format("      [&](const base::Context& c) -> base::Result<std::optional<{}>> {{", record));
    std::string args;
    for (const auto& p : w.path) args += ", " + p;
    line(fmt::format("        auto got = t.client.{}->{}WithResponse(c{});", api.file, w.call, args));
    line("        if (!got) return std::unexpected(got.error());");
    if (!w.gone.empty()) {
      // Emitted before the missing-record test; otherwise a 404 without a record would count as
      // pending or as an ordinary error. The inner parentheses keep the || between states from
      // escaping the JSON200 guard.
      line(fmt::format("        if (got->StatusCode() == 404 || (got->JSON200 && ({}))) {{",
                       Either(fmt::format("got->JSON200->{}.Value()", w.field), w.gone)));
      line("          gone = true;");
      line("          return std::unexpected(base::Error(options.Kind + \" \" + options.ID + \" is gone\"));");
      line("        }");
    }
    if (w.unanswered_pending) {
      // An empty optional is no error: the poll goes on without a record to judge.
      line(fmt::format("        if (!got->JSON200) return std::optional<{}>();", record));
    } else {
      line("        if (!got->JSON200) return std::unexpected(t.client.HTTPError(got->StatusCode(), got->Body));");
    }
    line(fmt::format("        return std::optional<{}>(*got->JSON200);", record));
    line("      },");
    line("      [](const auto& r) {");
    line("        velmoraclient::PollVerdict verdict;");
    line(fmt::format("        verdict.State = r.{}.Value();", w.field));
    line(fmt::format("        verdict.Done = verdict.State == {};", CppString(w.until)));
    line(fmt::format("        verdict.Failed = {};", Either("verdict.State", w.failed)));
    line("        if (verdict.Failed) {");
    // Replaces the first {state} with the state met; a later one stays as plain text.
    const std::size_t state = w.failure.find("{state}");
    if (state == std::string::npos) {
      line(fmt::format("          verdict.FailureReason = {};", CppString(w.failure)));
    } else {
      std::string text;
      if (state > 0) text = CppString(w.failure.substr(0, state)) + " + ";
      text += "verdict.State";
      // The 7 is the length of {state}. In "Ended in {state}." it starts at 9, and 16 is less than
      // the length of 17, so "." is added and the result is "Ended in " + verdict.State + ".".
      // Text that ends with {state} gets no empty tail.
      if (state + 7 < w.failure.size()) text += " + " + CppString(w.failure.substr(state + 7));
      line(fmt::format("          verdict.FailureReason = {};", text));
    }
    if (w.no_reason) {
      line(fmt::format("          verdict.FailureReason += \": \" + r.{}.value_or({});", w.reason,
                       CppString(*w.no_reason)));
    } else if (!w.reason.empty()) {
      line(fmt::format("          if (r.{0} && !r.{0}->empty()) verdict.FailureReason += \": \" + *r.{0};", w.reason));
    }
    line("        }");
    line("        return verdict;");
    line("      },");
    line("      options, t.clock);");
    if (w.gone.empty()) {
      line("  return reached;");
    } else {
      // Must precede the test of `reached`, which holds an error in this case too; the other order
      // would report a gone object as a failure.
      line(fmt::format("  if (gone) return std::optional<{}>();", record));
      line("  if (!reached) return std::unexpected(std::move(reached.error()));");
      line(fmt::format("  return std::optional<{}>(std::move(*reached));", record));
    }
    line("}");
  }
  return o;
}

std::string AwaitSettleLine(const Resource& r, const ApiCall& c) {
  const ApiCall& read = *r.api->read;
  std::string args;
  // Stops before the last part, whose place made.Id takes. Writing i + 1 < size avoids the
  // unsigned wrap that size - 1 would have on an empty path.
  for (std::size_t i = 0; i + 1 < read.path.size(); ++i) args += fmt::format(", m.{}", read.path[i]);
  // The arguments follow the emitted signature: tools, context, path parts with the id last, then
  // the poll options that settle_poll names.
  return fmt::format("          return Await{}(t, ctx{}, made.Id, velmoraclient::waits::{});", UpperCamel(c.settle_await),
                     args, c.settle_poll);
}

}  // namespace tfgen
