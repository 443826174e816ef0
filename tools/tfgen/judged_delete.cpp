/*
 * Turns a delete whose wait has both a poll and a judge into the Frame's kDelete and Delete.
 * IsJudgedDelete recognises the form, ReadJudgedDelete checks it and fills the ApiCall, and
 * JudgedDeleteLines later prints from that ApiCall without checking again. The judge is either a
 * function the area names or a lambda built from the description's states, and gone_judge holds
 * the text of whichever it is. Names that end up in generated code are checked for their shape
 * while reading, so a bad one is an error of the description.
 */
#include "tools/tfgen/judged_delete.h"

#include <cctype>
#include <map>

#include <fmt/format.h>

#include "tools/tfgen/area_waited_delete.h"
#include "tools/tfgen/call_args.h"
#include "tools/tfgen/naming.h"
#include "tools/tfgen/state_waits.h"
#include "tools/tfgen/yaml_text.h"

namespace tfgen {

namespace {


// How an accepted delete's answer reads: its typed 202 (the answer carries
// the object), or a 202.
const std::map<std::string, std::string> kJudgedAccepted = {{"typed", "common::kAcceptedTyped"},
                                                            {"status_202", "common::kAccepted202"}};

// A velmoraclient::waits options' name ("kImageGone").
bool IsOptionsName(const std::string& name) {
  // kImageGone passes, while k is too short, thing_gone has the wrong first letter and kThing_gone
  // fails on its underscore. The cast matters because isupper and isalnum are undefined for
  // negative char values.
  if (name.size() < 2 || name.front() != 'k' || !std::isupper(static_cast<unsigned char>(name[1]))) return false;
  for (char c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

}  // namespace

bool IsJudgedDelete(const YAML::Node& n) {
  return n["wait"] && n["wait"].IsMap() && n["wait"]["judge"] && n["wait"]["poll"];
}

std::optional<std::string> ReadJudgedDelete(const YAML::Node& n, const std::string& step, ApiCall& c) {
  // IsJudgedDelete does not look at the step, so a wait of this form on an update gets this far
  // and is refused here.
  if (step != "delete") return "wait is a delete's";
  const YAML::Node wait = n["wait"];
  for (const auto& kv : wait) {
    const std::string key = kv.first.Scalar();
    if (key != "accepted" && key != "poll" && key != "judge") return fmt::format("wait: unknown key {:?}", key);
  }
  auto accepted = kJudgedAccepted.find(ScalarText(wait["accepted"]));
  if (accepted == kJudgedAccepted.end()) return "wait: accepted is typed or status_202";
  c.wait_accepted = accepted->second;
  c.wait_poll = ScalarText(wait["poll"]);
  if (!IsOptionsName(c.wait_poll)) return "wait: poll names the velmoraclient::waits options (kImageGone)";
  if (wait["judge"].IsMap()) {
    // The description's judge of the record's state.
    if (auto refused = ReadStateJudge(wait["judge"], c)) return refused;
    // gone_judge is filled in both branches so that the printing need not choose;
    // gone_judge_inline stays the mark of a lambda.
    c.gone_judge = c.gone_judge_inline;
  } else {
    c.gone_judge = ScalarText(wait["judge"]);
    if (!IsAreaFunction(c.gone_judge)) return "wait: judge names the area's judge of a record (images::imageDeleted)";
  }
  // Three outcomes follow: none passes a null pointer, a qualified name passes the function's
  // result, and no params at all leaves the argument out.
  if (const YAML::Node params = n["params"]; params && ScalarText(params) == "none") {
    c.null_params = true;
  } else if (params) {
    c.params_from = ScalarText(params);
    if (!IsAreaFunction(c.params_from)) {
      return "params names the area's function of the model (images::imageDeleteParams)";
    }
  }
  // The delete's own gone must have been read into c before this call, or the check would miss it
  // and the next line would overwrite it.
  if (!c.gone.empty()) return "a delete that waits takes the frame's gone";
  c.gone = "common::GoneOrAccepted";
  return std::nullopt;
}

std::vector<std::string> JudgedDeleteLines(const Resource& r) {
  // Both r.api and its del are dereferenced unchecked, so the resource must have a delete.
  const ApiCall& d = *r.api->del;
  const std::string path = PathArgs(d, "m");
  std::vector<std::string> out = {
      fmt::format("  static constexpr const char* kDelete = {};", CppString(d.summary)),
      "  // Accepted, the delete is followed by reads until the object is gone as the",
      d.gone_judge_inline.empty() ? "  // area judges it; the wait's error is the delete's."
                                  : "  // description judges it; the wait's error is the delete's.",
      "  template <class Tools>",
      "  static auto Delete(const Tools& t, const base::Context& ctx, const Model& m) {",
  };
  // The path's text brings its own leading comma, which is why ctx and the placeholder touch.
  std::string call = fmt::format("t.client.{}->{}WithResponse(ctx{})", r.api->file, d.call, path);
  if (d.null_params) call = fmt::format("t.client.{}->{}WithResponse(ctx{}, nullptr)", r.api->file, d.call, path);
  if (!d.params_from.empty()) {
    // The parameters get a local variable in the generated code because the call takes their
    // address.
    out.push_back(fmt::format("    auto params = ::{}(m);", d.params_from));
    call = fmt::format("t.client.{}->{}WithResponse(ctx{}, &params)", r.api->file, d.call, path);
  }
  out.push_back(fmt::format("    return common::DeletedAndWaited(t, {}, {}, [&] {{", call, d.wait_accepted));
  out.push_back(fmt::format(
      "      return common::WaitJudgedGone(ctx, t.clock, velmoraclient::waits::{}, m.Id.ValueString(),", d.wait_poll));
  // A named judge is qualified from the global namespace with ::, which a lambda cannot take.
  out.push_back(fmt::format(
      "                                    [&](const base::Context& c) {{ return Get(t, c, m); }}, {}{});",
      d.gone_judge_inline.empty() ? "::" : "", d.gone_judge));
  out.push_back("    });");
  out.push_back("  }");
  return out;
}

}  // namespace tfgen
