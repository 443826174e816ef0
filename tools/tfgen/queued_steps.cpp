/*
 * Generates the create and delete of an API that may answer 202 with a queued intent instead of
 * the finished result. ReadQueuedStep takes the `queued:` form of one step into its ApiCall, as
 * the name of a wait function and of its pace. CheckQueuedSteps then compares the steps with the
 * rest of the section, and QueuedStepLines writes the members. The check has to pass before the
 * lines are asked for, because they use the read call, the body and the answer without testing
 * them.
 */
#include "tools/tfgen/queued_steps.h"

#include <fmt/format.h>

#include "tools/tfgen/call_args.h"
#include "tools/tfgen/naming.h"
#include "tools/tfgen/unit_emitter.h"
#include "tools/tfgen/wait_steps.h"
#include "tools/tfgen/yaml_text.h"

namespace tfgen {
namespace {

// "area::kName": the area's constant of the wait's pace.
bool IsQualifiedName(const std::string& s) {
  // One `::` with text on both sides: `storage::kPace` passes, while `kPace`, `::kPace`,
  // `storage::` and `a::b::kPace` do not.
  const std::size_t at = s.find("::");
  return at != std::string::npos && at > 0 && at + 2 < s.size() && s.find("::", at + 2) == std::string::npos;
}

// The gone text as a C++ expression, "{id}" the name the body sent.
std::string GoneExpression(const std::string& text, const std::string& name) {
  // `Dial {id} is gone` with the name `Name` becomes `"Dial " + body.Name + " is gone"`. The first
  // `{id}` alone is replaced, and 4 is its length; a text without one is a plain literal.
  const std::size_t at = text.find("{id}");
  if (at == std::string::npos) return CppString(text);
  return fmt::format("{} + body.{} + {}", CppString(text.substr(0, at)), name, CppString(text.substr(at + 4)));
}

std::vector<std::string> QueuedCreateLines(const Resource& r) {
  const Api& api = *r.api;
  const ApiCall& c = *api.create;
  const std::string view = "t.client." + api.file + "->";
  // The object is named by the last entry of the read's path, cut at its first dot; without a dot,
  // find gives npos and substr keeps it whole. The result has to be a field of both the body and
  // the record, as the generated code copies it from one to the other. back() needs a path that is
  // not empty, which CheckQueuedSteps ensures.
  const std::string& last = api.read->path.back();
  const std::string name = last.substr(0, last.find('.'));
  const ApiBody& body = BodyNamed(api, c.body);
  // These are designated initializers, which C++ accepts only in the order the fields are
  // declared, so a new one has to go in its declared place. The key comes from `CreateKey(m)`
  // unless `inputs` names another function.
  std::string call = fmt::format("{{.what = {}, .key = {}(m), .noun = {}", CppString(c.what),
                                 c.inputs.empty() ? "CreateKey" : c.inputs, CppString(c.noun));
  if (c.status != 0) call += fmt::format(", .status = {}", c.status);
  if (!c.gone_text.empty()) call += ", .gone = " + GoneExpression(c.gone_text, name);
  if (c.settle_failed) call += ", .settle_failed = " + CppString(*c.settle_failed);
  if (c.gone_tracked) call += ", .gone_answer = common::GoneAnswer::kTracked";
  call += "}";
  const std::string record = "::gen::" + api.record;
  // In the generated create, `intent` is reset at each sending, so a second attempt never waits on
  // the first one's intent. A 202 carries no record, so one holding just the name is put where the
  // answer's would be, and the settle step, after waiting for the intent, reads the object back by
  // that name. When there is an object and also an error, the result carries an empty record
  // beside the error; SyncCreated skips an empty record, which leaves the model as planned.
  return {
      "  // A create the platform queued (202) names its intent alone: the object",
      "  // is named by the name it was sent under, and made once the intent is",
      "  // done. One that reads as gone once the create is done was an earlier",
      "  // create's answer (or intent), replayed for the same key: it is sent",
      "  // once more under a fresh key. One that exists but did not settle stays",
      "  // tracked with what the plan held.",
      "  template <class Tools>",
      fmt::format("  static common::CreatedObject<std::optional<{}>> Create(const Tools& t, const base::Context& ctx,",
                  record),
      "                                                               Model& m, tf::diag::Diagnostics& diags) {",
      fmt::format("    const ::gen::{} body = {}(m, diags);", body.type, body.function),
      "    if (diags.HasError()) return {};",
      "    std::optional<std::string> intent;  // the attempt's queued intent, if any",
      fmt::format("    const auto read_back = common::ReadBackBy(t.client, &{}::{}, [&](const std::string& id) {{",
                  record, name),
      fmt::format("      return {}{}WithResponse(ctx{});", view, api.read->call, PathArgs(*api.read, "m", "id")),
      "    });",
      "    auto got = common::CreateUnderKey(",
      "        t.client, t.logger, " + call + ",",
      "        [&](const ::gen::RequestEditorFn& editor) {",
      "          intent.reset();",
      fmt::format("          auto answer = {}{}WithResponse(ctx{}, body, {{editor}});", view, c.call,
                  PathArgs(c, "m")),
      "          if (answer && answer->JSON202) {",
      "            intent = answer->JSON202->Id;",
      fmt::format("            answer->{}.emplace().{} = body.{};", c.answer, name, name),
      "          }",
      "          return answer;",
      "        },",
      fmt::format("        &::gen::{}Response::{},", c.call, c.answer),
      fmt::format("        [&](const {}& made) -> common::Settled<{}> {{", record, record),
      "          if (intent) {",
      fmt::format("            if (auto done = {}(t, ctx, *intent, {}); !done) {{", c.queued_wait, c.queued_poll),
      "              return std::unexpected(std::move(done.error()));",
      "            }",
      "          }",
      "          return read_back(made);",
      "        });",
      "    if (!got.object) return {.gone = got.gone, .error = std::move(got.error)};",
      "    if (!got.error.empty()) {",
      fmt::format("      return {{.object = std::optional<{}>(), .error = std::move(got.error)}};", record),
      "    }",
      "    return {.object = std::move(got.object)};",
      "  }",
      "  // The create's copy: the object as it settled; the plan stands for one",
      "  // that did not.",
      fmt::format("  static void SyncCreated(const base::Context& ctx, Model& m, const std::optional<{}>& r,", record),
      "                          tf::diag::Diagnostics& diags) {",
      "    if (r) common::SyncModel(ctx, Sync, m, *r, diags);",
      "  }",
  };
}

std::vector<std::string> QueuedDeleteLines(const Resource& r) {
  const Api& api = *r.api;
  const ApiCall& d = *api.del;
  // An answer that is missing or not a 202 is returned untouched. A failed wait is converted to
  // the answer's own type, because a function returning `auto` must return the same type
  // everywhere. Lines that pass through fmt::format double their braces; the plain ones do not.
  return {
      "  // The delete; one the platform queued (202) is followed through its",
      "  // intent, whose failure is the delete's error.",
      "  template <class Tools>",
      "  static auto Delete(const Tools& t, const base::Context& ctx, const Model& m) {",
      fmt::format("    auto answer = t.client.{}->{}WithResponse(ctx{});", api.file, d.call, PathArgs(d, "m")),
      "    if (!answer || !answer->JSON202) return answer;",
      fmt::format("    if (auto done = {}(t, ctx, answer->JSON202->Id, {}); !done) {{", d.queued_wait, d.queued_poll),
      "      return decltype(answer)(std::unexpected(std::move(done.error())));",
      "    }",
      "    return answer;",
      "  }",
  };
}

}  // namespace

std::optional<std::string> ReadQueuedStep(const YAML::Node& n, const std::string& step, ApiCall& c) {
  const YAML::Node q = n["queued"];
  if (!q) return std::nullopt;
  if (step != "create" && step != "delete") return "queued is a create's or a delete's";
  // A size of two with both keys present leaves no room for an unknown key.
  if (!q.IsMap() || q.size() != 2 || !q["wait"] || !q["poll"]) {
    return "queued: a mapping of the wait's state and the area's pace, {wait: done, poll: area::kPace}";
  }
  const std::string wait = ScalarText(q["wait"]);
  if (!IsAttributeName(wait)) return "queued: wait names the state of a wait of waits: (done)";
  // Makes the wait's function name from its state: `done` gives `AwaitDone`. CheckQueuedSteps
  // builds the same name from `waits:` to compare them, so the two must change together.
  c.queued_wait = "Await" + UpperCamel(wait);
  c.queued_poll = ScalarText(q["poll"]);
  if (!IsQualifiedName(c.queued_poll)) return "queued: poll names the area's pace (storage::kStorageIntentWait)";
  return std::nullopt;
}

// Looks at the hooks, waits and read call as well as the steps, so the whole section has to be
// read before it runs.
std::optional<std::string> CheckQueuedSteps(const Resource& r) {
  const Api& api = *r.api;
  for (const auto* step : {&api.create, &api.del}) {
    // `step` points at an optional: the first star gives the optional, the second the call in it.
    // A step that is absent or not queued is passed over.
    if (!*step || (*step)->queued_wait.empty()) continue;
    const char* name = step == &api.create ? "create" : "delete";
    bool found = false;
    for (const auto& w : api.state_waits) found = found || "Await" + UpperCamel(w.until) == (*step)->queued_wait;
    if (!found) return fmt::format("{}: queued: the wait is one of waits:", name);
    if (Waits(**step)) return fmt::format("{}: queued: a queued step takes no wait or settle of its own", name);
  }
  if (api.create && !api.create->queued_wait.empty()) {
    const ApiCall& c = *api.create;
    // The form writes members of these two names itself.
    if (Hooked(api, "Create") || Hooked(api, "SyncCreated")) {
      return "create: queued: the create and its copy are the form's; hooks name no Create or SyncCreated";
    }
    // QueuedCreateLines uses these without testing them; an empty body or answer would leave a
    // hole in a generated type or member name.
    if (c.body.empty() || c.answer.empty() || c.noun.empty() || c.keyed != "kDeterministic" || c.what.empty()) {
      return "create: queued: the create names its body, answer, noun and what, under key: deterministic";
    }
    // The last entry of this path names the object, so there must be one.
    if (!api.read || api.read->path.empty()) return "create: queued: the object is read back by the read call";
  }
  if (api.del && !api.del->queued_wait.empty() && (Hooked(api, "Delete") || Hooked(api, "DeleteStep"))) {
    return "delete: queued: the delete is the form's; hooks name no Delete or DeleteStep";
  }
  return std::nullopt;
}

// The create's members come before the delete's, and the result is empty when neither step is
// queued. `r.api` must be set.
std::vector<std::string> QueuedStepLines(const Resource& r) {
  const Api& api = *r.api;
  std::vector<std::string> out;
  if (api.create && !api.create->queued_wait.empty()) out = QueuedCreateLines(r);
  if (api.del && !api.del->queued_wait.empty()) {
    // The loop keeps the returned vector alive while it runs, so its lines can be moved out.
    for (auto& l : QueuedDeleteLines(r)) out.push_back(std::move(l));
  }
  return out;
}

}  // namespace tfgen
