/*
 * Reads the waiting forms of a delete, an update and a create from a description and writes the
 * C++ of the Frame's functions for them. ReadWaits fills one ApiCall at a time and expects the
 * step's plain keys to be in it already; CheckWaits then tests what needs the whole resource.
 * WaitedCall comes last and uses the read call without testing for it, so it relies on both having
 * passed; WaitIncludes names the headers its text needs. Waits ties the halves together: it tells
 * from the filled fields alone whether a step has one of these forms.
 */
#include "tools/tfgen/forms.h"

#include <map>

#include <fmt/format.h>

#include "tools/tfgen/call_args.h"
#include "tools/tfgen/naming.h"
#include "tools/tfgen/yaml_text.h"

namespace tfgen {

namespace {

// The common predicates of a delete's answer that began the delete
// (internal/resources/common/waited_delete.h), by their names.
const std::map<std::string, std::string> kWaitAccepted = {{"typed", "common::kAcceptedTyped"},
                                                      {"status_202", "common::kAccepted202"},
                                                      {"below_300", "common::kAcceptedBelow300"},
                                                      {"ok_accepted_or_no_content", "common::kAcceptedOkOrNoContent"}};

// A wait in its own time: the statuses (by name) that begin the delete and
// are waited on, and those that, with a 404, then leave it done.
struct timedAccepted {
  std::string accepted, gone;
};
// Two acceptances share one `gone`; typed and below_300 have no entry, so a wait with a timeout
// refuses them.
const std::map<std::string, timedAccepted> kTimedAccepted = {
    {"status_202", {"common::Accepted", "common::GoneAcceptedOrNoContent"}},
    {"accepted_or_no_content", {"common::AcceptedOrNoContent", "common::GoneAcceptedOrNoContent"}},
    {"ok_accepted_or_no_content", {"common::OkAcceptedOrNoContent", "common::GoneOrTaken"}}};

// A wait's late text as C++: "{timeout}" becomes `timeout` as a duration.
std::string LateText(const std::string& late, const std::string& timeout) {
  const std::size_t at = late.find("{timeout}");
  if (at == std::string::npos) return CppString(late);
  // 9 is the length of "{timeout}". In "still being deleted after {timeout}; it will finish on its
  // own" the mark is at 26, so the text splits into the first 26 characters and those from 35 on,
  // with the formatted duration between them. Only the first mark is replaced.
  return fmt::format("{} + base::FormatDuration({}) + {}", CppString(late.substr(0, at)), timeout,
                     CppString(late.substr(at + 9)));
}

}  // namespace

std::optional<std::string> ReadWaits(const YAML::Node& n, const std::string& step, ApiCall& c) {
  // These two forms have readers of their own and end here, so none of the checks below apply to
  // them.
  if (IsTextedDelete(n)) return ReadTextedDelete(n, step, c);
  if (IsSettledCreate(n)) return ReadSettledCreate(n, step, c);
  // Read before `wait` because the form with a timeout returns from inside its block; any later,
  // `params: none` would be lost there.
  if (const YAML::Node params = n["params"]) {
    if (ScalarText(params) != "none") return "params is none (a nullptr for the call's optional parameters)";
    c.null_params = true;
  }
  if (const YAML::Node wait = n["wait"]) {
    if (step != "delete") return "wait is a delete's";
    if (!wait.IsMap()) return "wait is a mapping of noun and accepted";
    // A timeout picks the form with its own times and texts, which takes other keys than the short
    // form: `noun` is unknown here, as `interval` is there.
    if (wait["timeout"]) {
      if (auto key = UnknownKey(wait, {"accepted", "timeout", "interval", "first", "late", "judge"})) {
        return fmt::format("wait: unknown key {:?}", *key);
      }
      c.wait_timeout = ScalarText(wait["timeout"]);
      c.wait_interval = ScalarText(wait["interval"]);
      c.wait_late = ScalarText(wait["late"]);
      c.wait_judge = ScalarText(wait["judge"]);
      const std::string first = ScalarText(wait["first"]);
      // Both are pasted into the generated code as C++ names, so a value such as 20m is refused
      // and things::kDeleteTimeout is taken.
      if (!IsAreaFunction(c.wait_timeout) || !IsAreaFunction(c.wait_interval)) {
        return "wait: timeout and interval name the area's constants (db::kDeleteTimeout)";
      }
      if (first != "pause" && first != "read") return "wait: first is pause or read";
      c.wait_pause_first = first == "pause";
      if (c.wait_late.empty()) return "wait: late gives the error once the time passed";
      if (wait["judge"] && !IsAreaFunction(c.wait_judge)) return "wait: judge names the area's function";
      auto timed = kTimedAccepted.find(ScalarText(wait["accepted"]));
      if (timed == kTimedAccepted.end()) {
        return "wait: accepted is status_202, accepted_or_no_content or ok_accepted_or_no_content";
      }
      c.wait_accepted = timed->second.accepted;
      c.wait_gone = timed->second.gone;
      // The order matters: the next line fills the same field, so a `gone` set earlier for this
      // step has to be refused first.
      if (!c.gone.empty()) return "a delete that waits takes the frame's gone";
      c.gone = c.wait_gone;
      return std::nullopt;
    }
    if (auto key = UnknownKey(wait, {"noun", "accepted"})) return fmt::format("wait: unknown key {:?}", *key);
    c.wait_noun = ScalarText(wait["noun"]);
    auto it = kWaitAccepted.find(ScalarText(wait["accepted"]));
    if (c.wait_noun.empty() || it == kWaitAccepted.end()) {
      return "wait names its noun and accepted (typed, status_202, below_300 or ok_accepted_or_no_content)";
    }
    c.wait_accepted = it->second;
    if (!c.gone.empty()) return "a delete that waits takes the frame's gone";
  }
  if (const YAML::Node at = n["at"]) {
    if (step != "update") return "at is an update's";
    if (ScalarText(at) != "update_time") return "at is update_time";
    c.at = "update_time";
    // `what` and `inputs` must have been read into `c` before this call: UpdateAt writes the first
    // into the request and calls the second for its key.
    if (c.what.empty() || c.inputs.empty()) return "an update at its update time names what and inputs";
  }
  if (const YAML::Node before = n["before"]) {
    // `at` has to be read by now: UpdateAt is what writes the call of the area's function, and it
    // serves the updates that have an `at`.
    if (c.at.empty()) return "before is an update's that is sent at its update time or revision";
    c.before = ScalarText(before);
    if (!IsAreaFunction(c.before)) return "before names the area's function (storage::growVolume)";
  }
  if (const YAML::Node settle = n["settle"]; settle && settle.IsMap()) {
    if (step != "create") return "settle is a create's";
    if (auto key = UnknownKey(settle, {"wait", "helper"})) return fmt::format("settle: unknown key {:?}", *key);
    c.settle_wait = ScalarText(settle["wait"]);
    c.settle_helper = ScalarText(settle["helper"]);
    if (!IsIdentifier(c.settle_wait)) return "settle: wait names the velmoraclient::waits options (kVPC)";
    if (!IsAreaFunction(c.settle_helper)) return "settle: helper names the area's wait helper (network::createAwaited)";
    // The helper is handed `what` and the create's key inputs, so a create under another key, such
    // as client_random, does not fit this form.
    if (c.keyed != "kDeterministic" || c.what.empty()) return "a create that waits goes under a deterministic key and names what";
    // The generated Create leaves the answer to the helper and has no place for these, so writing
    // them is an error instead of being ignored.
    if (c.status != 0 || !c.noun.empty() || !c.gone_text.empty() || c.settle_failed) {
      return "a create that waits takes its status, noun and texts from its helper";
    }
  }
  // Last because Waits looks at the fields filled above: an update with `params: none` passes with
  // `at: update_time` and is refused without it.
  if (c.null_params && !Waits(c) && step != "delete") return "params is for a delete or a step that waits";
  return std::nullopt;
}

std::optional<std::string> CheckWaits(const Resource& r) {
  const Api& api = *r.api;
  // A create settled by the area's own step reads by that step alone.
  const bool any = (api.del && Waits(*api.del)) || (api.update && Waits(*api.update)) ||
                   (api.create && Waits(*api.create) && api.create->settle_by.empty());
  if (!any) return std::nullopt;
  // UpdateAt and AwaitedCreate dereference api.read, and the deletes written here poll through
  // Get, so a wait without a read call has to stop at this point.
  if (!api.read) return "a step that waits reads by the read call";
  // A wait in texts of its own waits on the delete's last path part.
  if (api.del && Waits(*api.del) && api.del->wait_poll_summary.empty()) {
    bool id = false;
    // Both the name and the kind count, since the short form writes `m.Id.ValueString()`.
    for (const auto& a : r.attributes) id = id || (a.name == "id" && a.kind == Kind::kString);
    if (!id) return "delete: a delete that waits waits on the string attribute id";
  }
  return std::nullopt;
}

// One filled field is enough: wait_accepted for a delete, at for an update, the settle fields for
// a create. A new form needs its field here, or WaitedCall and WaitIncludes pass it over.
bool Waits(const ApiCall& c) {
  return !c.wait_accepted.empty() || !c.at.empty() || !c.settle_helper.empty() || !c.settle_by.empty() ||
         !c.settle_await.empty();
}

namespace {

std::vector<std::string> WaitedDelete(const Resource& r) {
  const ApiCall& d = *r.api->del;
  // The order picks the form: first texts of its own, then times of its own, and the common wait
  // when neither is set.
  if (!d.wait_poll_summary.empty()) return TextedDeleteLines(r);
  if (!d.wait_timeout.empty()) {
    // The delete call is an argument and the wait a lambda, so the request has been answered
    // before common::WaitedDelete can start the wait. Get is called with the wait's context `c`,
    // not the delete's `ctx`.
    return {
        "  // Done once the object reads 404, in the delete's own time; the wait's error",
        "  // is the delete's.",
        "  template <class Tools>",
        "  static auto Delete(const Tools& t, const base::Context& ctx, const Model& m) {",
        fmt::format("    return common::WaitedDelete({}{}WithResponse(ctx{}), {}, [&] {{", ClientView(*r.api), d.call,
                    CallArgs(d, "m"), d.wait_accepted),
        "      return common::WaitNotFound(",
        fmt::format("          ctx, t.clock, {{.interval = {}, .timeout = {}, .pause_first = {},", d.wait_interval,
                    d.wait_timeout, d.wait_pause_first ? "true" : "false"),
        fmt::format("                        .late = {}}},", LateText(d.wait_late, d.wait_timeout)),
        fmt::format("          [&](const base::Context& c) {{ return Get(t, c, m); }}, {});",
                    d.wait_judge.empty() ? "common::kNoTerminalState" : d.wait_judge),
        "    });",
        "  }",
    };
  }
  return {
      "  // Done once the object reads 404; the wait's error is the delete's.",
      "  template <class Tools>",
      "  static auto Delete(const Tools& t, const base::Context& ctx, const Model& m) {",
      fmt::format("    return common::DeletedAndGone(ctx, t, {}, m.Id.ValueString(), {},", CppString(d.wait_noun),
                  d.wait_accepted),
      fmt::format("                                  {}{}WithResponse(ctx{}),", ClientView(*r.api), d.call, CallArgs(d, "m")),
      "                                  [&](const base::Context& c) { return Get(t, c, m); });",
      "  }",
  };
}

std::vector<std::string> UpdateAt(const Resource& r) {
  const Api& api = *r.api;
  const ApiCall& u = *api.update;
  const ApiBody& body = BodyNamed(api, u.body);
  const std::string view = ClientView(*r.api);
  std::vector<std::string> out = {"  // Keyed also to the object's update time as read now, so that a change made"};
  out.emplace_back("  // once before (A to B, back to A, then B again) is a new request and never");
  out.emplace_back("  // gets the earlier answer replayed.");
  // `prior` is named only when the body or the area's step uses it; otherwise the generated
  // parameter stays unnamed, so that no unused one is left.
  for (std::string l : {
           std::string("  template <class Tools>"),
           fmt::format("  static auto Update(const Tools& t, const base::Context& ctx, const Model& plan, const Model&{},",
                       body.with_prior || !u.before.empty() ? " prior" : ""),
           std::string("                     tf::diag::Diagnostics& diags) {"),
       }) {
    out.push_back(std::move(l));
  }
  if (!u.before.empty()) {
    // The area's step comes first, and an error it adds ends the update before anything else is made or sent.
    out.push_back(fmt::format("    {}(t, ctx, plan, prior, diags);", u.before));
    // The return type is spelled out because `Answer` is declared further down, from a body not
    // made yet. Update returns `auto`, so this return has to have the same type as the ones below
    // it.
    out.push_back(fmt::format("    if (diags.HasError()) return base::Result<::gen::{}Response>(base::Fail(\"the update's "
                              "first step failed\"));",
                              u.call));
  }
  // The body is made and checked before the key and the sending, so an attribute that does not
  // convert ends the update before its request. `Answer` takes its type from the update call
  // inside decltype, which does not run it.
  for (std::string l : {
           fmt::format("    const ::gen::{} body = {}(plan{}, diags);", body.type, body.function,
                       body.with_prior ? ", prior" : ""),
           fmt::format("    using Answer = decltype({}{}WithResponse(ctx{}, body));", view, u.call, CallArgs(u, "plan")),
           std::string("    if (diags.HasError()) return Answer(base::Fail(\"the update's body does not convert\"));"),
           fmt::format("    const common::IdempotencyInputs key = {}({}plan);", u.inputs, u.inputs_sealed ? "t.client, " : ""),
           std::string("    return velmoraclient::SendAtUpdateTime("),
           fmt::format("        {{.what = {}, .scope = key.scope, .fingerprint = key.fingerprint}}, t.logger,",
                       CppString(u.what)),
           fmt::format("        [&] {{ return {}{}WithResponse(ctx{}); }},", view, api.read->call,
                       CallArgs(*api.read, "plan")),
           std::string("        [&](const auto& r) { return t.client.HTTPError(r.StatusCode(), r.Body).Text(); },"),
       }) {
    out.push_back(std::move(l));
  }
  out.emplace_back("        [&](const ::gen::RequestEditorFn& editor) {");
  out.push_back(fmt::format("          return {}{}WithResponse(ctx{}, body, {{editor}});", view, u.call, CallArgs(u, "plan")));
  out.emplace_back("        });");
  out.emplace_back("  }");
  return out;
}

std::vector<std::string> AwaitedCreate(const Resource& r) {
  const Api& api = *r.api;
  const ApiCall& c = *api.create;
  if (!c.settle_by.empty() || !c.settle_await.empty()) return SettledCreateLines(r);
  const ApiBody& body = BodyNamed(api, c.body);
  const std::string view = ClientView(*r.api);
  std::vector<std::string> out;
  // The read takes the id from the lambda's parameter instead of `m`: CallArgs puts "id" there,
  // giving `GetThingWithResponse(c, m.ProjectId.ValueString(), id)`. A body that does not convert
  // returns an empty CreatedObject before anything is sent.
  for (std::string l : {
           std::string("  template <class Tools>"),
           std::string("  static auto Create(const Tools& t, const base::Context& ctx, Model& m, tf::diag::Diagnostics& "
                       "diags) {"),
           fmt::format("    const ::gen::{} body = {}(m, diags);", body.type, body.function),
           fmt::format("    if (diags.HasError()) return common::CreatedObject<::gen::{}>{{}};", api.record),
           fmt::format("    return {}(", c.settle_helper),
           fmt::format("        t, ctx, {}, {}(m), velmoraclient::waits::{},", CppString(c.what), c.inputs,
                       c.settle_wait),
           std::string("        [&](const ::gen::RequestEditorFn& editor) {"),
           fmt::format("          return {}{}WithResponse(ctx{}, body, {{editor}});", view, c.call, CallArgs(c, "m")),
           std::string("        },"),
           fmt::format("        &::gen::{}Response::{},", c.call, c.answer),
           std::string("        [&](const base::Context& c, const std::string& id) {"),
           fmt::format("          return {}{}WithResponse(c{});", view, api.read->call,
                       CallArgs(*api.read, "m", "id")),
           std::string("        });"),
           std::string("  }"),
       }) {
    out.push_back(std::move(l));
  }
  return out;
}

}  // namespace

// Gives an empty string for a step that does not wait, and ends each line it does give with a
// newline.
std::string WaitedCall(const Resource& r, std::string_view step) {
  const Api& api = *r.api;
  std::vector<std::string> lines;
  if (step == "delete" && api.del && Waits(*api.del)) lines = WaitedDelete(r);
  if (step == "update" && api.update && Waits(*api.update)) lines = UpdateAt(r);
  if (step == "create" && api.create && Waits(*api.create)) lines = AwaitedCreate(r);
  std::string o;
  for (const auto& l : lines) o += l + '\n';
  return o;
}

std::vector<std::string> WaitIncludes(const Resource& r) {
  const Api& api = *r.api;
  std::vector<std::string> out;
  if (api.update && Waits(*api.update)) out.emplace_back("internal/resources/common/idempotency_inputs.h");
  if (api.del && Waits(*api.del)) out.emplace_back("internal/resources/common/waited_delete.h");
  if (api.del && !api.del->wait_poll_summary.empty()) out.emplace_back("internal/resources/common/gone_wait.h");
  // The same test as in LateText: base::FormatDuration is written only for a late text with the
  // mark.
  if (api.del && !api.del->wait_timeout.empty() && api.del->wait_late.find("{timeout}") != std::string::npos) {
    out.emplace_back("base/text.h");
  }
  if ((api.update && Waits(*api.update)) || (api.create && Waits(*api.create))) {
    out.emplace_back("internal/velmoraclient/poll.h");
    out.emplace_back("internal/velmoraclient/replay_create.h");
  }
  return out;
}

}  // namespace tfgen
