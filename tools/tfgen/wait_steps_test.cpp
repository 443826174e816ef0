/*
 * Loads small descriptions and compares the C++ emitted for their waiting steps with the expected
 * text, or the error with its expected part. LoadSteps wraps the step's lines in a fixed resource
 * whose attributes give the ids that the calls take, and Header emits the one header that the
 * tests search. The comparisons are on exact text, line breaks and indentation included, so a
 * change of layout in the emitter has to be made here as well. A refused description never reaches
 * the emitter, as there is no resource to emit.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "tools/tfgen/emitter.h"
#include "tools/tfgen/loader.h"

namespace tfgen {
namespace {

// A description whose steps are `steps` (each a line of the api section).
base::Result<Resource> LoadSteps(const std::string& steps) {
  // The steps follow the read call inside `api:`, so each line needs its indent of two spaces and
  // its newline; without the newline `attributes:` would join the step's line. The read call is
  // always there, which is why the test of a missing one builds its description itself.
  return LoadResource({.file = "thing.yaml", .text = "type: velmora_thing\napi:\n  file: things\n  record: Thing\n"
                                                     "  include: [internal/resources/things/thing.h]\n"
                                                     "  bodies: {create: CreateThingRequest, update: UpdateThingRequest}\n"
                                                     "  read: {call: GetThing, path: [project_id, id], summary: Read thing}\n" +
                                                         steps +
                                                         "attributes:\n"
                                                         "  id: {kind: string, computed: true, api: id}\n"
                                                         "  project_id: {kind: string, optional: true, computed: true}\n"
                                                         "  note: {kind: string, optional: true, api: note}\n"});
}

std::string Header(const Resource& r) { return Emit(r, "codegen/thing.yaml").at("resource_thing_api.h"); }

TEST(TfgenWaits, ADeleteThatWaitsCallsTheCommonWaitWithItsNounAndAcceptance) {
  // One case for each name the short form accepts, with the predicate that must be pasted in its
  // place.
  const struct {
    std::string accepted;
    std::string predicate;
  } cases[] = {
      {"typed", "common::kAcceptedTyped"},
      {"status_202", "common::kAccepted202"},
      {"below_300", "common::kAcceptedBelow300"},
      {"ok_accepted_or_no_content", "common::kAcceptedOkOrNoContent"},
  };
  for (const auto& c : cases) {
    // `params: none` is what puts the nullptr at the end of the expected call, and the noun has a
    // space in it to show that it is quoted as text and not pasted as a name.
    auto r = LoadSteps("  delete: {call: DeleteThing, path: [project_id, id], params: none, summary: Delete thing, "
                       "wait: {noun: big thing, accepted: " +
                       c.accepted + "}}\n");
    ASSERT_TRUE(r.has_value()) << r.error().Text();
    const std::string h = Header(*r);
    EXPECT_NE(h.find("#include \"internal/resources/common/waited_delete.h\""), std::string::npos) << h;
    // kDelete stands in the wanted text so that Delete is seen to follow it directly, with nothing
    // emitted between them.
    EXPECT_NE(h.find("  static constexpr const char* kDelete = \"Delete thing\";\n"
                     "  // Done once the object reads 404; the wait's error is the delete's.\n"
                     "  template <class Tools>\n"
                     "  static auto Delete(const Tools& t, const base::Context& ctx, const Model& m) {\n"
                     "    return common::DeletedAndGone(ctx, t, \"big thing\", m.Id.ValueString(), " +
                     c.predicate +
                     ",\n"
                     "                                  t.client.things->DeleteThingWithResponse(ctx, "
                     "m.ProjectId.ValueString(), m.Id.ValueString(), nullptr),\n"
                     "                                  [&](const base::Context& c) { return Get(t, c, m); });\n"
                     "  }\n"),
              std::string::npos)
        << h;
    // The short form leaves `gone` empty, so no Gone may be written; the form with a timeout must
    // have one.
    EXPECT_EQ(h.find("static constexpr auto Gone"), std::string::npos) << h;
  }
}

TEST(TfgenWaits, ADeleteWaitInItsOwnTimeCallsWaitNotFoundWithItsTimesTextsAndJudge) {
  // The cases cover the names of kTimedAccepted and, between them, both values of `first`, a late
  // text with and without the mark, and a wait with and without a judge.
  const struct {
    std::string wait;
    std::string accepted, gone, pause_first, late, judge;
  } cases[] = {
      {"accepted: status_202, timeout: things::kDeleteTimeout, interval: things::kPoll, first: pause, "
       "late: \"still being deleted after {timeout}; it will finish on its own\"",
       "common::Accepted", "common::GoneAcceptedOrNoContent", "true",
       "\"still being deleted after \" + base::FormatDuration(things::kDeleteTimeout) + \"; it will finish on its "
       "own\"",
       "common::kNoTerminalState"},
      {"accepted: accepted_or_no_content, timeout: things::kDeleteTimeout, interval: things::kPoll, first: read, "
       "late: still there, judge: things::failedThing",
       "common::AcceptedOrNoContent", "common::GoneAcceptedOrNoContent", "false", "\"still there\"",
       "things::failedThing"},
      {"accepted: ok_accepted_or_no_content, timeout: things::kDeleteTimeout, interval: things::kPoll, first: read, "
       "late: still there",
       "common::OkAcceptedOrNoContent", "common::GoneOrTaken", "false", "\"still there\"", "common::kNoTerminalState"},
  };
  // Without `params` the call ends at its last path argument, with no nullptr.
  for (const auto& c : cases) {
    auto r = LoadSteps("  delete: {call: DeleteThing, path: [project_id, id], summary: Delete thing, wait: {" + c.wait +
                       "}}\n");
    ASSERT_TRUE(r.has_value()) << r.error().Text();
    const std::string h = Header(*r);
    // The first case shows the whole way: `first: pause` becomes `.pause_first = true`, and
    // "{timeout}" becomes `base::FormatDuration(things::kDeleteTimeout)` between the two quoted
    // halves of the text.
    EXPECT_NE(h.find("  static constexpr const char* kDelete = \"Delete thing\";\n"
                     "  // Done once the object reads 404, in the delete's own time; the wait's error\n"
                     "  // is the delete's.\n"
                     "  template <class Tools>\n"
                     "  static auto Delete(const Tools& t, const base::Context& ctx, const Model& m) {\n"
                     "    return common::WaitedDelete(t.client.things->DeleteThingWithResponse(ctx, "
                     "m.ProjectId.ValueString(), m.Id.ValueString()), " +
                         c.accepted +
                         ", [&] {\n"
                         "      return common::WaitNotFound(\n"
                         "          ctx, t.clock, {.interval = things::kPoll, .timeout = things::kDeleteTimeout, "
                         ".pause_first = " +
                         c.pause_first +
                         ",\n"
                         "                        .late = " +
                         c.late +
                         "},\n"
                         "          [&](const base::Context& c) { return Get(t, c, m); }, " +
                         c.judge +
                         ");\n"
                         "    });\n"
                         "  }\n"),
              std::string::npos)
        << h;
    // Gone comes from the same entry as the acceptance, so the pair is checked together:
    // status_202 and accepted_or_no_content share one, ok_accepted_or_no_content has its own.
    EXPECT_NE(h.find("  static constexpr auto Gone = " + c.gone + ";\n"), std::string::npos) << h;
  }
  // Each text breaks one rule and keeps the others, since ReadWaits returns at the first broken
  // one it meets. The first case uses typed, which only the form without a timeout knows; the last
  // adds `noun`, which only that form takes.
  for (const auto& [wait, error] : std::initializer_list<std::pair<std::string, std::string>>{
           {"accepted: typed, timeout: things::kT, interval: things::kP, first: read, late: x",
            "wait: accepted is status_202, accepted_or_no_content or ok_accepted_or_no_content"},
           {"accepted: status_202, timeout: 20m, interval: things::kP, first: read, late: x",
            "wait: timeout and interval name the area's constants"},
           {"accepted: status_202, timeout: things::kT, interval: things::kP, first: soon, late: x",
            "wait: first is pause or read"},
           {"accepted: status_202, timeout: things::kT, interval: things::kP, first: read",
            "wait: late gives the error once the time passed"},
           {"accepted: status_202, timeout: things::kT, interval: things::kP, first: read, late: x, noun: n",
            "wait: unknown key \"noun\""},
       }) {
    auto r = LoadSteps("  delete: {call: DeleteThing, path: [project_id, id], summary: Delete thing, wait: {" + wait +
                       "}}\n");
    ASSERT_FALSE(r.has_value()) << wait;
    EXPECT_NE(r.error().Text().find(error), std::string::npos) << r.error().Text();
  }
}

TEST(TfgenWaits, AnUpdateAtItsUpdateTimeSendsThroughSendAtUpdateTime) {
  // The `keys` entry gives the update its inputs, seen below as `UpdateKey(plan)`; with no inputs
  // or no `what`, ReadWaits refuses `at`.
  auto r = LoadSteps("  keys: {update: {scope: \"velmora_thing/update/{id}\", fingerprint: [note]}}\n"
                     "  update: {call: UpdateThing, path: [project_id, id], body: update, summary: Update thing, "
                     "at: update_time, what: velmora_thing update}\n");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string h = Header(*r);
  // The wanted pieces are looked for one by one, so this pins each text but not the order between
  // them. The last runs from the signature to the end of the call, so the order inside Update is
  // pinned: body, check of `diags`, key, read, send. The second `const Model&` has no name, as
  // neither the body nor a `before` step uses the prior state.
  for (const char* want : {
           "#include \"internal/resources/common/idempotency_inputs.h\"",
           "#include \"internal/velmoraclient/replay_create.h\"",
           "  static constexpr const char* kUpdate = \"Update thing\";",
           "  static auto Update(const Tools& t, const base::Context& ctx, const Model& plan, const Model&,\n"
           "                     tf::diag::Diagnostics& diags) {\n"
           "    const ::gen::UpdateThingRequest body = UpdateBody(plan, diags);\n"
           "    using Answer = decltype(t.client.things->UpdateThingWithResponse(ctx, plan.ProjectId.ValueString(), "
           "plan.Id.ValueString(), body));\n"
           "    if (diags.HasError()) return Answer(base::Fail(\"the update's body does not convert\"));\n"
           "    const common::IdempotencyInputs key = UpdateKey(plan);\n"
           "    return velmoraclient::SendAtUpdateTime(\n"
           "        {.what = \"velmora_thing update\", .scope = key.scope, .fingerprint = key.fingerprint}, t.logger,\n"
           "        [&] { return t.client.things->GetThingWithResponse(ctx, plan.ProjectId.ValueString(), "
           "plan.Id.ValueString()); },\n"
           "        [&](const auto& r) { return t.client.HTTPError(r.StatusCode(), r.Body).Text(); },\n"
           "        [&](const ::gen::RequestEditorFn& editor) {\n"
           "          return t.client.things->UpdateThingWithResponse(ctx, plan.ProjectId.ValueString(), "
           "plan.Id.ValueString(), body, {editor});\n"
           "        });\n",
       }) {
    EXPECT_NE(h.find(want), std::string::npos) << want << "\n---\n" << h;
  }
}

TEST(TfgenWaits, ACreateThatSettlesByAWaitCallsTheAreasHelper) {
  // JSON202 reaches the helper as a pointer to a member, and kThing as a name in
  // velmoraclient::waits. No noun or status is given, as both would be refused beside a helper.
  auto r = LoadSteps(
      "  keys: {create: {scope: \"velmora_thing/{project_id}\", fingerprint: [note]}}\n"
      "  create: {call: CreateThing, path: [project_id], body: create, summary: Create thing, key: deterministic,\n"
      "           what: velmora_thing create, answer: JSON202,\n"
      "           settle: {wait: kThing, helper: things::createAwaited}, project: project_id}\n");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string h = Header(*r);
  // The read at the end takes `id` from its own parameter and not `m.Id.ValueString()`, while the
  // project still comes from the model.
  EXPECT_NE(h.find("  static constexpr const char* kCreate = \"Create thing\";\n"
                   "  static constexpr auto kProject = &Model::ProjectId;\n"
                   "  template <class Tools>\n"
                   "  static auto Create(const Tools& t, const base::Context& ctx, Model& m, tf::diag::Diagnostics& "
                   "diags) {\n"
                   "    const ::gen::CreateThingRequest body = CreateBody(m, diags);\n"
                   "    if (diags.HasError()) return common::CreatedObject<::gen::Thing>{};\n"
                   "    return things::createAwaited(\n"
                   "        t, ctx, \"velmora_thing create\", CreateKey(m), velmoraclient::waits::kThing,\n"
                   "        [&](const ::gen::RequestEditorFn& editor) {\n"
                   "          return t.client.things->CreateThingWithResponse(ctx, m.ProjectId.ValueString(), body, "
                   "{editor});\n"
                   "        },\n"
                   "        &::gen::CreateThingResponse::JSON202,\n"
                   "        [&](const base::Context& c, const std::string& id) {\n"
                   "          return t.client.things->GetThingWithResponse(c, m.ProjectId.ValueString(), id);\n"
                   "        });\n"
                   "  }\n"),
            std::string::npos)
      << h;
}

TEST(TfgenWaits, APlainDeleteWithoutParamsPassesANullptrForThem) {
  // `params` does not make a step wait: Waits is false here, so WaitedCall gives nothing and the
  // Delete searched for below is the plain one, with the nullptr as its last argument.
  auto r = LoadSteps("  delete: {call: DeleteThing, path: [project_id, id], params: none, summary: Delete thing}\n");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string h = Header(*r);
  EXPECT_NE(h.find("  static constexpr const char* kDelete = \"Delete thing\";\n"
                   "  template <class Tools>\n"
                   "  static auto Delete(const Tools& t, const base::Context& ctx, const Model& m) {\n"
                   "    return t.client.things->DeleteThingWithResponse(ctx, m.ProjectId.ValueString(), "
                   "m.Id.ValueString(), nullptr);\n"
                   "  }\n"),
            std::string::npos)
      << h;
  // This include in a Frame without a wait would mean that WaitIncludes took the step for a
  // waiting one.
  EXPECT_EQ(h.find("waited_delete.h"), std::string::npos) << h;
}

TEST(TfgenWaits, RefusesAWaitThatDoesNotFitItsStep) {
  // The steps come close to valid ones, so that the check meant is the one that answers. For
  // example, `gone: no_content` fills a field that a waiting delete must leave empty, `params:
  // none` on an update is refused at the very end of ReadWaits for want of a wait, and `before` on
  // a delete fails because it has no `at`.
  const struct {
    std::string steps;
    std::string error;
  } cases[] = {
      {"  delete: {call: DeleteThing, path: [id], summary: S, wait: {noun: thing, accepted: sometimes}}\n",
       "wait names its noun and accepted"},
      {"  delete: {call: DeleteThing, path: [id], summary: S, wait: {accepted: typed}}\n",
       "wait names its noun and accepted"},
      {"  delete: {call: DeleteThing, path: [id], summary: S, wait: {noun: n, accepted: typed, every: 2s}}\n",
       "wait: unknown key \"every\""},
      {"  delete: {call: DeleteThing, path: [id], summary: S, gone: no_content, wait: {noun: n, accepted: typed}}\n",
       "a delete that waits takes the frame's gone"},
      {"  update: {call: UpdateThing, path: [id], body: update, summary: S, params: none}\n",
       "params is for a delete or a step that waits"},
      {"  delete: {call: DeleteThing, path: [id], summary: S, params: some, wait: {noun: n, accepted: typed}}\n",
       "params is none"},
      {"  update: {call: UpdateThing, path: [id], body: update, summary: S, wait: {noun: n, accepted: typed}}\n",
       "wait is a delete's"},
      {"  update: {call: UpdateThing, path: [id], body: update, summary: S, at: revision, what: w}\n",
       "at is update_time"},
      {"  update: {call: UpdateThing, path: [id], body: update, summary: S, at: update_time}\n",
       "an update at its update time names what and inputs"},
      {"  keys: {create: {scope: t, fingerprint: [note]}}\n"
       "  create: {call: CreateThing, body: create, summary: S, key: deterministic, what: w,\n"
       "           answer: JSON202, settle: {wait: kThing, helper: createAwaited}}\n",
       "settle: helper names the area's wait helper"},
      {"  keys: {create: {scope: t, fingerprint: [note]}}\n"
       "  create: {call: CreateThing, body: create, summary: S, key: deterministic, what: w,\n"
       "           answer: JSON202, settle: {wait: \"kThing; evil()\", helper: a::c}}\n",
       "settle: wait names the velmoraclient::waits options"},
      {"  create: {call: CreateThing, body: create, summary: S, key: client_random, what: w,\n"
       "           answer: JSON202, settle: {wait: kThing, helper: a::c}}\n",
       "a create that waits goes under a deterministic key"},
      {"  keys: {create: {scope: t, fingerprint: [note]}}\n"
       "  create: {call: CreateThing, body: create, summary: S, key: deterministic, what: w, noun: n,\n"
       "           answer: JSON202, settle: {wait: kThing, helper: a::c}}\n",
       "takes its status, noun and texts from its helper"},
      {"  update: {call: UpdateThing, path: [id], body: update, summary: S, before: things::growThing}\n",
       "before is an update's that is sent at its update time or revision"},
      {"  delete: {call: DeleteThing, path: [id], summary: S, before: things::growThing}\n", "before is an update's"},
      {"  keys: {update: {scope: t, fingerprint: [note]}}\n"
       "  update: {call: UpdateThing, path: [id], body: update, summary: S, at: update_time, what: w, "
       "before: \"grow(); evil\"}\n",
       "before names the area's function"},
  };
  // The values with a semicolon show why the names are checked at all: `wait`, `helper` and
  // `before` are pasted into the header as code, so anything but a name has to be refused while
  // loading.
  for (const auto& c : cases) {
    auto r = LoadSteps(c.steps);
    // An accepted step stops the test here, before an error that its result does not hold is read.
    ASSERT_FALSE(r.has_value()) << c.steps;
    EXPECT_NE(r.error().Text().find(c.error), std::string::npos) << r.error().Text();
  }
  // The wait itself is well formed and `id` is a string, so ReadWaits and the test on `id` have
  // nothing to refuse; CheckWaits stops the description for the read call alone.
  auto unread = LoadResource({.file = "thing.yaml", .text = R"(type: velmora_thing
api:
  file: things
  record: Thing
  delete: {call: DeleteThing, path: [id], summary: S, wait: {noun: n, accepted: typed}}
attributes:
  id: {kind: string, computed: true, api: id}
)"});
  ASSERT_FALSE(unread.has_value());
  EXPECT_NE(unread.error().Text().find("a step that waits reads by the read call"), std::string::npos)
      << unread.error().Text();
}

TEST(TfgenWaits, AnUpdateWithAStepBeforeItRunsTheAreasStepFirst) {
  // The same update as in the test of SendAtUpdateTime, with `before` added: it gives the `prior`
  // parameter its name, since the area's function takes it, and puts that call ahead of the body.
  auto r = LoadSteps("  keys: {update: {scope: \"velmora_thing/update/{id}\", fingerprint: [note]}}\n"
                     "  update: {call: UpdateThing, path: [project_id, id], body: update, summary: Update thing, "
                     "at: update_time, what: velmora_thing update, before: things::growThing}\n");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string h = Header(*r);
  // The check of `diags` directly after the area's step is part of the wanted text: without it the
  // update would go on to make its body after that step failed. Its return spells the type out,
  // `Answer` being declared later.
  const std::string want =
      "  static auto Update(const Tools& t, const base::Context& ctx, const Model& plan, const Model& prior,\n"
      "                     tf::diag::Diagnostics& diags) {\n"
      "    things::growThing(t, ctx, plan, prior, diags);\n"
      "    if (diags.HasError()) return base::Result<::gen::UpdateThingResponse>(base::Fail(\"the update's first step "
      "failed\"));\n"
      "    const ::gen::UpdateThingRequest body = UpdateBody(plan, diags);\n";
  EXPECT_NE(h.find(want), std::string::npos) << h;
}

}  // namespace
}  // namespace tfgen
