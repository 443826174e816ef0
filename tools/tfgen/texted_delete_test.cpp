/*
 * Runs deletes with a `wait` in `texts` through the loader and, when accepted, through the
 * emitter. LoadTextedDelete puts a read step in front of the given lines and TextedHeader returns
 * the generated API header. Two tests compare the generated DeleteStep, with and without the
 * optional parts; the other two expect the loader to refuse the description and check which step
 * and rule the error names.
 */
#include "tools/tfgen/forms.h"

#include <gtest/gtest.h>

#include <string>

#include "tools/tfgen/emitter.h"
#include "tools/tfgen/loader.h"
#include "tools/tfgen/thing_description_test_support.h"

namespace tfgen {
namespace {

// The thing whose delete is `del` (lines of the api section), its object
// named by its `name` in its project.
base::Result<Resource> LoadTextedDelete(const std::string& del) {
  // The read step comes with every description because the generated wait polls through `Get`. Its
  // path matches the one the deletes below use, so the poll looks for the same object.
  return LoadThingWith("  read: {call: GetThing, path: [project_id, name], summary: Read thing}\n" + del);
}

std::string TextedHeader(const Resource& r) { return Emit(r, "codegen/thing.yaml").at("resource_thing_api.h"); }

TEST(TfgenTextedDelete, SendsTheAreasParametersAndWaitsInItsOwnTexts) {
  // All optional parts are given here. `late` is quoted since its braces would otherwise be at
  // odds with the flow mapping around it.
  auto r = LoadTextedDelete(
      "  delete:\n"
      "    call: DeleteThing\n"
      "    path: [project_id, name]\n"
      "    summary: Delete thing\n"
      "    params: area::thingDeleteParams\n"
      "    wait:\n"
      "      accepted: status_202\n"
      "      timeout: area::kThingTimeout\n"
      "      interval: area::kThingInterval\n"
      "      texts: {poll: Delete thing (poll), late: \"thing {id} was not removed within {timeout}\"}\n"
      "      judge: area::thingStuck\n");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string h = TextedHeader(*r);
  // The long literal fixes the order of the step: parameters, early return, call, DeleteBegun,
  // wait. The placeholders in the late text must arrive unchanged, for the generator does not fill
  // them in. `.id` is the name, the last element of `[project_id, name]`, and the function names
  // given for params and judge gain a leading `::`.
  EXPECT_NE(h.find("  static constexpr const char* kDelete = \"Delete thing\";\n"
                   "  // Once the platform took the delete, reads until the object answers 404;\n"
                   "  // each error, the wait's too, under a summary of its own.\n"
                   "  template <class Tools>\n"
                   "  static void DeleteStep(const Tools& t, const base::Context& ctx, const Model& m, "
                   "tf::diag::Diagnostics& diags) {\n"
                   "    auto params = ::area::thingDeleteParams(t, ctx, m, diags);\n"
                   "    if (!params) return;\n"
                   "    auto answer = t.client.things->DeleteThingWithResponse(ctx, m.ProjectId.ValueString(), "
                   "m.Name.ValueString(), &*params);\n"
                   "    if (!common::DeleteBegun(t.client, answer, kDelete, common::kAccepted202, diags)) return;\n"
                   "    common::AwaitGoneInTexts(\n"
                   "        ctx, t.clock, {.summary = kDelete, .poll = \"Delete thing (poll)\", "
                   ".late = \"thing {id} was not removed within {timeout}\",\n"
                   "                       .id = m.Name.ValueString(), .interval = area::kThingInterval, "
                   ".timeout = area::kThingTimeout},\n"
                   "        [&](const base::Context& c) { return Get(t, c, m); }, ::area::thingStuck, diags);\n"
                   "  }\n"),
            std::string::npos)
      << h;
  // DeleteStep calls helpers from common, so the header has to include what declares them.
  EXPECT_NE(h.find("#include \"internal/resources/common/gone_wait.h\""), std::string::npos) << h;
  EXPECT_NE(h.find("#include \"internal/resources/common/waited_delete.h\""), std::string::npos) << h;
}

TEST(TfgenTextedDelete, WithoutParamsOrJudgeTheCallTakesThePathAlone) {
  // Leaving out `params` and `judge` is allowed; `accepted: typed` also covers the other of the
  // two accepted words.
  auto r = LoadTextedDelete(
      "  delete: {call: DeleteThing, path: [project_id, name], summary: Delete thing,\n"
      "           wait: {accepted: typed, timeout: area::kT, interval: area::kI,\n"
      "                  texts: {poll: P, late: L}}}\n");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string h = TextedHeader(*r);
  // The call closes right after the path, and the DeleteBegun line follows at once, so no
  // parameter step or null check may be left between them.
  EXPECT_NE(h.find("    auto answer = t.client.things->DeleteThingWithResponse(ctx, m.ProjectId.ValueString(), "
                   "m.Name.ValueString());\n"
                   "    if (!common::DeleteBegun(t.client, answer, kDelete, common::kAcceptedTyped, diags)) return;\n"),
            std::string::npos)
      << h;
  // The wait takes a judge argument in either case; kNoTerminalState fills the place when none is
  // named.
  EXPECT_NE(h.find("[&](const base::Context& c) { return Get(t, c, m); }, common::kNoTerminalState, diags);\n"),
            std::string::npos)
      << h;
}

TEST(TfgenTextedDelete, RefusesADeleteThatDoesNotFit) {
  // `head` opens the flow mapping and ends in a comma, so each row adds its remaining keys, the
  // closing brace and the newline.
  const std::string head = "  delete: {call: DeleteThing, path: [project_id, name], summary: Delete thing,";
  // Each row departs from a fitting delete in one point. For example `timeout: kT` fails where
  // `a::kT` passes, because the name must be qualified, and `texts: [P, L]` is still taken for
  // this form and then refused for its shape. The last row uses `noun`, a key that a wait without
  // `texts` may have.
  const struct {
    std::string del;
    std::string error;
  } cases[] = {
      {head + "\n wait: {accepted: below_300, timeout: a::kT, interval: a::kI, texts: {poll: P, late: L}}}\n",
       "wait: accepted is typed or status_202"},
      {head + "\n wait: {accepted: typed, timeout: kT, interval: a::kI, texts: {poll: P, late: L}}}\n",
       "wait: timeout and interval name the area's constants"},
      {head + "\n wait: {accepted: typed, timeout: a::kT, interval: a::kI, texts: {poll: P}}}\n",
       "wait: texts give poll (a failed read's summary) and late (the time-out's error)"},
      {head + "\n wait: {accepted: typed, timeout: a::kT, interval: a::kI, texts: {poll: P, late: L, x: y}}}\n",
       "wait: texts: unknown key \"x\""},
      {head + "\n wait: {accepted: typed, timeout: a::kT, interval: a::kI, texts: [P, L]}}\n",
       "wait: texts is a mapping of poll and late"},
      {head + "\n wait: {accepted: typed, timeout: a::kT, interval: a::kI, texts: {poll: P, late: L}, judge: j}}\n",
       "wait: judge names the area's judge of a record"},
      {head + " params: p,\n wait: {accepted: typed, timeout: a::kT, interval: a::kI, texts: {poll: P, late: L}}}\n",
       "params names the area's step giving the call's parameters"},
      {head + " gone: no_content,\n"
              " wait: {accepted: typed, timeout: a::kT, interval: a::kI, texts: {poll: P, late: L}}}\n",
       "a delete that waits takes the frame's gone"},
      {head + "\n wait: {accepted: typed, timeout: a::kT, interval: a::kI, texts: {poll: P, late: L}, noun: n}}\n",
       "wait: unknown key \"noun\""},
  };
  for (const auto& c : cases) {
    auto r = LoadTextedDelete(c.del);
    ASSERT_FALSE(r.has_value()) << c.del;
    // The prefix tells which step failed and is checked apart from the rule's text, which some
    // rows give only in part.
    EXPECT_NE(r.error().Text().find("thing.yaml: api: delete: "), std::string::npos) << r.error().Text();
    EXPECT_NE(r.error().Text().find(c.error), std::string::npos) << r.error().Text();
  }
}

TEST(TfgenTextedDelete, AWaitInTextsIsADeletes) {
  // The wait itself would fit a delete. IsTextedDelete looks at `wait` alone and not at the step,
  // so it is ReadTextedDelete's first check, on the step's name, that turns the update away.
  auto r = LoadTextedDelete("  update: {call: UpdateThing, path: [project_id, id], body: create, summary: U,\n"
                            "           wait: {accepted: typed, timeout: a::kT, interval: a::kI,\n"
                            "                  texts: {poll: P, late: L}}}\n");
  ASSERT_FALSE(r.has_value());
  EXPECT_NE(r.error().Text().find("thing.yaml: api: update: wait is a delete's"), std::string::npos)
      << r.error().Text();
}

}  // namespace
}  // namespace tfgen
