/*
 * Turns the extra options of a loop wait into lines of C++ for the generated header.
 * ReadLoopWaitOptions stores them in the StateWait, which LoopDoneLine and LoopReasonLambdas
 * consult afterwards, so reading must come before emitting. A returned text is an error, nullopt
 * means success.
 */
#include "tools/tfgen/loop_wait_options.h"

#include <algorithm>

#include <fmt/format.h>

#include "tools/tfgen/naming.h"
#include "tools/tfgen/yaml_text.h"

namespace tfgen {

namespace {

// The braces belong to the placeholder, so a search for {reason} does not match {(reason)}.
bool Names(const StateWait& w, const std::string& placeholder) {
  const auto in = [&](const std::string& text) { return text.find(placeholder) != std::string::npos; };
  return in(w.gone_text) || in(w.late) ||
         std::ranges::any_of(w.failed_texts, [&](const auto& f) { return in(f.second); });
}

}  // namespace

std::optional<std::string> ReadLoopWaitOptions(const YAML::Node& m, const std::string& where, StateWait& w) {
  if (const YAML::Node pending = m["pending"]) {
    w.pending = ScalarText(pending);
    if (!IsAreaFunction(w.pending)) return where + ": pending names the area's test of the record (db::hasPending)";
    if (w.done.empty()) return where + ": pending holds back a status of done: a wait for the object to go has none";
  }
  if (const YAML::Node empty = m["empty_reason"]) {
    if (ScalarText(empty) != "none") return where + ": empty_reason is none (an empty reason stands for none)";
    w.empty_reason_none = true;
  }
  return std::nullopt;
}

std::string LoopDoneLine(const StateWait& w, const std::string& done) {
  // With pending db::hasPending the condition gains "&& !::db::hasPending(r)"; the leading ::
  // makes the lookup start at the global namespace.
  if (w.pending.empty()) return fmt::format("        if (status == {}) return true;\n", CppString(done));
  return fmt::format("        if (status == {} && !::{}(r)) return true;\n", CppString(done), w.pending);
}

std::string LoopReasonLambdas(const std::string& record, const StateWait& w) {
  // Presence is tested before the dereference; the empty test keeps a bare ": " or " ()" out of
  // the texts.
  const std::string has = w.empty_reason_none ? "r.StatusReason && !r.StatusReason->empty()" : "r.StatusReason";
  std::string o;
  if (Names(w, "{reason}")) {
    o += fmt::format("  const auto reason = [](const ::gen::{}& r) {{\n", record);
    o += fmt::format("    return {} ? \": \" + *r.StatusReason : std::string();\n", has);
    o += "  };\n";
  }
  if (Names(w, "{(reason)}")) {
    o += fmt::format("  const auto parenthesized_reason = [](const ::gen::{}& r) {{\n", record);
    o += fmt::format("    return {} ? \" (\" + *r.StatusReason + \")\" : std::string();\n", has);
    o += "  };\n";
  }
  return o;
}

}  // namespace tfgen
