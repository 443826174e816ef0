/*
 * Handles a create whose answered object still has to settle, by a function of the area (`by`) or
 * by a wait of the description (`await`). IsSettledCreate recognises such a step,
 * ReadSettledCreate checks it and fills the settle fields of the ApiCall, and SettledCreateLines
 * writes the C++ from them. An empty settle_await is what tells the writer that the area's
 * function is meant.
 */
#include "tools/tfgen/forms.h"

#include <fmt/format.h>

#include "tools/tfgen/call_args.h"
#include "tools/tfgen/naming.h"
#include "tools/tfgen/yaml_text.h"

namespace tfgen {

// IsMap comes first because yaml-cpp throws when a scalar is subscripted. A mapping with only
// `failure` or `poll` does not count.
bool IsSettledCreate(const YAML::Node& n) {
  return n["settle"] && n["settle"].IsMap() && (n["settle"]["by"] || n["settle"]["await"]);
}

// The noun, key and answer are tested here but not read, so they must be in `c` before the call.
// On an error some settle fields may already be written.
std::optional<std::string> ReadSettledCreate(const YAML::Node& n, const std::string& step, ApiCall& c) {
  if (step != "create") return "settle is a create's";
  const YAML::Node settle = n["settle"];
  if (auto key = UnknownKey(settle, {"by", "failure", "await", "poll"})) {
    return fmt::format("settle: unknown key {:?}", *key);
  }
  if (settle["await"]) {
    // The description's own wait on the record's state (state_waits.cpp).
    c.settle_await = ScalarText(settle["await"]);
    c.settle_poll = ScalarText(settle["poll"]);
    if (c.settle_await.empty() || settle["by"]) return "settle: await names a state of waits:, in place of by";
    if (c.settle_poll.empty()) return "settle: await waits as the velmoraclient::waits options poll names (kSnapshot)";
  } else {
    c.settle_by = ScalarText(settle["by"]);
    if (!IsAreaFunction(c.settle_by)) return "settle: by names the area's wait (storage::volumeSettled)";
    if (settle["poll"]) return "settle: poll goes with await";
  }
  if (const YAML::Node failure = settle["failure"]) {
    c.settle_failure = ScalarText(failure);
    if (!IsAreaFunction(c.settle_failure)) {
      return "settle: failure names the area's text of an answer without its record";
    }
  }
  if (c.noun.empty() || c.keyed.empty() || c.answer.empty()) {
    return "a create settled by the area names its noun, key and answer";
  }
  if (n["params"] || n["wait"] || n["at"]) return "a create settled by the area takes no params, wait or at";
  if (!n["body"]) return "a create settled by the area sends its body";
  return std::nullopt;
}

// The api and its create must be present, as both are dereferenced without a test.
std::vector<std::string> SettledCreateLines(const Resource& r) {
  const Api& api = *r.api;
  const ApiCall& c = *api.create;
  const std::string path = PathArgs(c, "m");
  std::vector<std::string> out;
  out.emplace_back(c.settle_await.empty() ? "  // The answered object is settled by the area's wait."
                                          : "  // The answered object is settled by the description's wait.");
  // `path` follows ctx with no separator, so the text from PathArgs has to bring its own leading
  // comma.
  const std::string send = fmt::format("t.client.{}->{}WithResponse(ctx{}, body, {{editor}})", api.file, c.call, path);
  for (auto& l : CreateHeadLines(api, send)) out.push_back(std::move(l));
  out.push_back(fmt::format("        &::gen::{}Response::{}, [&](const ::gen::{}& made) {{", c.call, c.answer,
                            api.record));
  // The leading `::` looks the function up from the global namespace, so `by` must give its full
  // name.
  out.push_back(c.settle_await.empty()
                    ? fmt::format("          return ::{}(t, ctx, static_cast<const Model&>(m), made);", c.settle_by)
                    : AwaitSettleLine(r, c));
  // Without a failure function the lambda is the last argument and closes the call; with one, a
  // comma follows the brace and the function closes it.
  if (c.settle_failure.empty()) {
    out.emplace_back("        });");
  } else {
    out.emplace_back("        },");
    out.push_back(fmt::format("        ::{});", c.settle_failure));
  }
  out.emplace_back("  }");
  return out;
}

}  // namespace tfgen
