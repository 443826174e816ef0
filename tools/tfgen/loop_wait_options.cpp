#include "tools/tfgen/loop_wait_options.h"

#include <algorithm>

#include <fmt/format.h>

#include "tools/tfgen/area_waited_delete.h"
#include "tools/tfgen/naming.h"
#include "tools/tfgen/yaml_text.h"

namespace tfgen {

namespace {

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
  if (w.pending.empty()) return fmt::format("        if (status == {}) return true;\n", CppString(done));
  return fmt::format("        if (status == {} && !::{}(r)) return true;\n", CppString(done), w.pending);
}

std::string LoopReasonLambdas(const std::string& record, const StateWait& w) {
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

std::optional<std::string> ReadUntilGoneWait(const YAML::Node& wait, ApiCall& c) {
  if (wait["by"]) return "wait: until_gone is the description's wait, by the area's own: name one of them";
  c.wait_by = ScalarText(wait["until_gone"]);
  if (!IsUpperCamelName(c.wait_by)) return "wait: until_gone names a wait of waits: by its function (WaitGone)";
  c.wait_by_timeout = ScalarText(wait["timeout"]);
  if (!IsAreaFunction(c.wait_by_timeout)) return "wait: until_gone waits its timeout, the area's constant (db::kDeleteTimeout)";
  return std::nullopt;
}

std::optional<std::string> CheckUntilGoneWait(const Resource& r) {
  const Api& api = *r.api;
  if (!api.del || api.del->wait_by_timeout.empty()) return std::nullopt;
  const auto w = std::ranges::find_if(api.state_waits, [&](const StateWait& s) {
    return !s.by.empty() && s.function == api.del->wait_by;
  });
  if (w == api.state_waits.end() || !w->done.empty()) {
    return fmt::format("delete: wait: until_gone names a wait of waits: for the object to go (no done): {:?}",
                       api.del->wait_by);
  }
  return std::nullopt;
}

std::vector<std::string> UntilGoneLines(const ApiCall& d, const std::string& path) {
  return {
      fmt::format("      const auto waited = {}(ctx, t.client, t.clock{}, ::{});", d.wait_by, path, d.wait_by_timeout),
      "      // The 404 this wait ends with is what the delete waits for.",
      "      if (waited.gone || !waited.error) return base::Status();",
      "      return base::Status(std::unexpected(*waited.error));",
  };
}

}  // namespace tfgen
