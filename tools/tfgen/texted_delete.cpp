/*
 * Handles the delete whose `wait` carries `texts`. IsTextedDelete recognises the form,
 * ReadTextedDelete checks the step and stores its parts in the ApiCall, and TextedDeleteLines
 * later prints them as the generated DeleteStep. The reader stores names and texts ready for
 * printing, so the writer repeats none of its checks.
 */
#include "tools/tfgen/forms.h"

#include <map>

#include <fmt/format.h>

#include "tools/tfgen/naming.h"
#include "tools/tfgen/yaml_text.h"

namespace tfgen {

namespace {


// How the answer of a delete the platform took reads: its typed 202, or a 202.
const std::map<std::string, std::string> kTextedAccepted = {{"typed", "common::kAcceptedTyped"},
                                                            {"status_202", "common::kAccepted202"}};

}  // namespace

// The map check comes before the second index because yaml-cpp throws when a scalar is indexed by
// a key. `texts` of a wrong shape still counts, which lets ReadTextedDelete name the mistake.
bool IsTextedDelete(const YAML::Node& n) { return n["wait"] && n["wait"].IsMap() && n["wait"]["texts"]; }

std::optional<std::string> ReadTextedDelete(const YAML::Node& n, const std::string& step, ApiCall& c) {
  if (step != "delete") return "wait is a delete's";
  const YAML::Node wait = n["wait"];
  if (auto key = UnknownKey(wait, {"accepted", "timeout", "interval", "texts", "judge"})) {
    return fmt::format("wait: unknown key {:?}", *key);
  }
  auto accepted = kTextedAccepted.find(ScalarText(wait["accepted"]));
  if (accepted == kTextedAccepted.end()) return "wait: accepted is typed or status_202";
  // The C++ constant is stored, not the YAML word: `typed` is kept as `common::kAcceptedTyped`.
  c.wait_accepted = accepted->second;
  c.wait_timeout = ScalarText(wait["timeout"]);
  c.wait_interval = ScalarText(wait["interval"]);
  if (!IsAreaFunction(c.wait_timeout) || !IsAreaFunction(c.wait_interval)) {
    return "wait: timeout and interval name the area's constants (storage::kVolumeWaitTimeout)";
  }
  const YAML::Node texts = wait["texts"];
  if (!texts.IsMap()) return "wait: texts is a mapping of poll and late";
  if (auto key = UnknownKey(texts, {"poll", "late"})) return fmt::format("wait: texts: unknown key {:?}", *key);
  c.wait_poll_summary = ScalarText(texts["poll"]);
  c.wait_late = ScalarText(texts["late"]);
  if (c.wait_poll_summary.empty() || c.wait_late.empty()) {
    return "wait: texts give poll (a failed read's summary) and late (the time-out's error)";
  }
  if (const YAML::Node judge = wait["judge"]) {
    c.wait_judge = ScalarText(judge);
    if (!IsAreaFunction(c.wait_judge)) return "wait: judge names the area's judge of a record";
  }
  if (const YAML::Node params = n["params"]) {
    c.params_step = ScalarText(params);
    if (!IsAreaFunction(c.params_step)) {
      return "params names the area's step giving the call's parameters (objectstorage::bucketDeleteParams)";
    }
  }
  // This needs `c.gone` to be filled in before the call.
  if (!c.gone.empty()) return "a delete that waits takes the frame's gone";
  return std::nullopt;
}

std::vector<std::string> TextedDeleteLines(const Resource& r) {
  const ApiCall& d = *r.api->del;
  std::string path;
  // Each part brings its own leading comma, as it follows `ctx`: a path of project and name gives
  // `, m.ProjectId.ValueString(), m.Name.ValueString()`.
  for (const auto& p : d.path) path += fmt::format(", m.{}", p);
  std::vector<std::string> out = {
      "  // Once the platform took the delete, reads until the object answers 404;",
      "  // each error, the wait's too, under a summary of its own.",
      "  template <class Tools>",
      "  static void DeleteStep(const Tools& t, const base::Context& ctx, const Model& m, "
      "tf::diag::Diagnostics& diags) {",
  };
  std::string params;
  if (!d.params_step.empty()) {
    // The generated step returns on an empty result before the call is sent; otherwise the
    // parameters go in last, as a pointer.
    out.push_back(fmt::format("    auto params = ::{}(t, ctx, m, diags);", d.params_step));
    out.emplace_back("    if (!params) return;");
    params = ", &*params";
  }
  out.push_back(
      fmt::format("    auto answer = t.client.{}->{}WithResponse(ctx{}{});", r.api->file, d.call, path, params));
  out.push_back(
      fmt::format("    if (!common::DeleteBegun(t.client, answer, kDelete, {}, diags)) return;", d.wait_accepted));
  out.emplace_back("    common::AwaitGoneInTexts(");
  // Doubled braces come out as single ones. Placeholders such as `{id}` in the late text survive
  // because the text is an argument and not part of the format string.
  out.push_back(fmt::format("        ctx, t.clock, {{.summary = kDelete, .poll = {}, .late = {},",
                            CppString(d.wait_poll_summary), CppString(d.wait_late)));
  // The last path element names the object in the texts, so the path must not be empty.
  out.push_back(fmt::format("                       .id = m.{}, .interval = {}, .timeout = {}}},", d.path.back(),
                            d.wait_interval, d.wait_timeout));
  // The lambda reads with the context the wait hands it, not with the step's own `ctx`.
  out.push_back(fmt::format("        [&](const base::Context& c) {{ return Get(t, c, m); }}, {}, diags);",
                            d.wait_judge.empty() ? "common::kNoTerminalState" : "::" + d.wait_judge));
  out.emplace_back("  }");
  return out;
}

}  // namespace tfgen
