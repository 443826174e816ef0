/*
 * Loads small descriptions with a judged delete and compares the generated header, or the loader's
 * error, with exact text. LoadJudgedDelete puts the delete under test into an otherwise fixed
 * description, and JudgedHeader emits the API header of the result. The accepted forms cover a
 * judge named by the area and one described by states, with parameters from a function, null or
 * left out. The refusals go through the whole loader, so they also check that an error names the
 * file and the step.
 */
#include "tools/tfgen/judged_delete.h"

#include <gtest/gtest.h>

#include <string>

#include "tools/tfgen/emitter.h"
#include "tools/tfgen/loader.h"

namespace tfgen {
namespace {

// A description whose delete is `del` (lines of the api section).
base::Result<Resource> LoadJudgedDelete(const std::string& del) {
  // The delete's lines sit between the read call and the attributes key, so they have to be
  // indented as part of api and end with a newline. The read call is part of the fixed text
  // because the generated wait polls through Get.
  return LoadResource({.file = "thing.yaml",
                       .text = "type: velmora_thing\napi:\n  file: things\n  record: Thing\n"
                               "  read: {call: GetThing, path: [project_id, id], summary: Read thing}\n" +
                               del +
                               "attributes:\n"
                               "  id: {kind: string, computed: true, api: id}\n"
                               "  project_id: {kind: string, optional: true, computed: true}\n"});
}

// A header missing from the emitted files throws at this lookup, so the searches that follow
// always have a text to work on.
std::string JudgedHeader(const Resource& r) { return Emit(r, "codegen/thing.yaml").at("resource_thing_api.h"); }

// Both the parameters and the judge are functions of the area here, so each appears in the output
// with a leading :: in front of its qualified name.
TEST(TfgenJudgedDelete, SendsTheModelsParametersAndWaitsJudgingTheRecords) {
  auto r = LoadJudgedDelete(
      "  delete: {call: DeleteThing, path: [project_id, id], summary: Delete thing, params: area::thingDeleteParams,\n"
      "           wait: {accepted: typed, poll: kThingGone, judge: area::thingDeleted}}\n");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string h = JudgedHeader(*r);
  // The block is one uninterrupted run from kDelete to Gone. The parameters must be declared
  // before the call that takes their address, and Gone must follow Delete directly, set to the
  // value that ReadJudgedDelete gives the call's gone.
  EXPECT_NE(h.find("  static constexpr const char* kDelete = \"Delete thing\";\n"
                   "  // Accepted, the delete is followed by reads until the object is gone as the\n"
                   "  // area judges it; the wait's error is the delete's.\n"
                   "  template <class Tools>\n"
                   "  static auto Delete(const Tools& t, const base::Context& ctx, const Model& m) {\n"
                   "    auto params = ::area::thingDeleteParams(m);\n"
                   "    return common::DeletedAndWaited(t, t.client.things->DeleteThingWithResponse(ctx, "
                   "m.ProjectId.ValueString(), m.Id.ValueString(), &params), common::kAcceptedTyped, [&] {\n"
                   "      return common::WaitJudgedGone(ctx, t.clock, velmoraclient::waits::kThingGone, "
                   "m.Id.ValueString(),\n"
                   "                                    [&](const base::Context& c) { return Get(t, c, m); }, "
                   "::area::thingDeleted);\n"
                   "    });\n"
                   "  }\n"
                   "  static constexpr auto Gone = common::GoneOrAccepted;\n"),
            std::string::npos)
      << h;
  // The generated code needs both headers, so each include is checked separately and their order
  // is left free.
  EXPECT_NE(h.find("#include \"internal/resources/common/judged_delete.h\""), std::string::npos) << h;
  EXPECT_NE(h.find("#include \"internal/resources/common/waited_delete.h\""), std::string::npos) << h;
}

// A mapping under judge replaces the area's function with a generated lambda, and params: none
// gives a literal nullptr.
TEST(TfgenJudgedDelete, TheDescriptionJudgesTheRecordsStateAndANullParameterGoes) {
  auto r = LoadJudgedDelete(
      "  delete: {call: DeleteThing, path: [project_id, id], summary: Delete thing, params: none,\n"
      "           wait: {accepted: typed, poll: kThingGone,\n"
      "                  judge: {gone: [deleted, purged], failed: [error], reason: stateReason, no_reason: none given,\n"
      "                          failure: \"thing {id} is stuck: {reason}\"}}}\n");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string h = JudgedHeader(*r);
  // The generated comment changes with the judge: it says description here where the previous test
  // expects area.
  EXPECT_NE(h.find("  // description judges it; the wait's error is the delete's.\n"), std::string::npos) << h;
  EXPECT_NE(h.find("DeleteThingWithResponse(ctx, m.ProjectId.ValueString(), m.Id.ValueString(), nullptr), "
                   "common::kAcceptedTyped, [&] {\n"),
            std::string::npos)
      << h;
  // The failure text is cut at its parts: "thing {id} is stuck: {reason}" becomes "thing ", r.Id,
  // " is stuck: " and the reason, with "none given" standing in when the record has no reason or
  // an empty one. The failed states are tested before the gone ones, and the two gone states are
  // joined with an or.
  EXPECT_NE(h.find("[&](const base::Context& c) { return Get(t, c, m); }, [](const auto& r) -> base::Result<bool> { "
                   "if (r.State.Value() == \"error\") return base::Fail(std::string() + \"thing \" + r.Id + "
                   "\" is stuck: \" + (r.StateReason && !r.StateReason->empty() ? *r.StateReason : "
                   "std::string(\"none given\"))); return r.State.Value() == \"deleted\" || "
                   "r.State.Value() == \"purged\"; });\n"),
            std::string::npos)
      << h;
  // Without gone the judge never calls the object gone and ends with return false. A failed state
  // still ends the wait with an error, and this text starts with {id}, so nothing stands between
  // the empty string and r.Id.
  auto without = LoadJudgedDelete(
      "  delete: {call: DeleteThing, path: [project_id, id], summary: Delete thing,\n"
      "           wait: {accepted: typed, poll: kThingGone, judge: {failed: [error], failure: \"{id} is stuck\"}}}\n");
  ASSERT_TRUE(without.has_value()) << without.error().Text();
  EXPECT_NE(JudgedHeader(*without).find("if (r.State.Value() == \"error\") return base::Fail(std::string() + r.Id + "
                                        "\" is stuck\"); return false; }"),
            std::string::npos)
      << JudgedHeader(*without);
}

// The eight judges each break one rule of the mapping. Leaving gone out is allowed, as the test
// above shows, but an empty list is not; reason and no_reason must come together; and {reason} in
// the failure text needs a reason to be named.
TEST(TfgenJudgedDelete, AJudgeOfTheStateThatDoesNotFitIsRefused) {
  const struct {
    std::string judge, error;
  } cases[] = {
      {"{gone: [deleted], failure: x}", "thing.yaml: api: delete: wait: judge: failed lists the states it never leaves"},
      {"{gone: [], failed: [error], failure: x}",
       "thing.yaml: api: delete: wait: judge: gone lists the states of an object gone"},
      {"{failed: [error]}", "thing.yaml: api: delete: wait: judge: failure is the text of a failed state"},
      {"{failed: [error], failure: x, reason: why}",
       "thing.yaml: api: delete: wait: judge: reason names the record's reason, and no_reason what stands for none"},
      {"{failed: [error], failure: x, no_reason: none}",
       "thing.yaml: api: delete: wait: judge: no_reason stands for a reason: name the reason"},
      {"{failed: [error], failure: \"{reason}\"}",
       "thing.yaml: api: delete: wait: judge: failure's parts are {id} and, with a reason, {reason}"},
      {"{failed: [error], failure: \"{id\"}",
       "thing.yaml: api: delete: wait: judge: failure's parts are {id} and, with a reason, {reason}"},
      {"{failed: [error], failure: x, after: 5}", "thing.yaml: api: delete: wait: judge: unknown key \"after\""},
  };
  for (const auto& c : cases) {
    // The rest of the delete is valid, so the judge put in here is the only thing that can be
    // refused.
    auto r = LoadJudgedDelete("  delete: {call: DeleteThing, path: [project_id, id], summary: Delete thing,\n"
                              "           wait: {accepted: typed, poll: kThingGone, judge: " +
                              c.judge + "}}\n");
    ASSERT_FALSE(r.has_value()) << c.judge;
    EXPECT_NE(r.error().Text().find(c.error), std::string::npos) << r.error().Text();
  }
}

// With no params key the call ends after the path, with neither nullptr nor an address behind it.
// The same description uses status_202, which must come out as kAccepted202.
TEST(TfgenJudgedDelete, WithoutParamsTheCallTakesThePathAlone) {
  auto r = LoadJudgedDelete("  delete: {call: DeleteThing, path: [project_id, id], summary: Delete thing,\n"
                            "           wait: {accepted: status_202, poll: kThingGone, judge: area::thingDeleted}}\n");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  EXPECT_NE(JudgedHeader(*r).find("    return common::DeletedAndWaited(t, t.client.things->DeleteThingWithResponse("
                                  "ctx, m.ProjectId.ValueString(), m.Id.ValueString()), common::kAccepted202, [&] {\n"),
            std::string::npos);
}

// Each case spoils one part of a delete that would load otherwise: the accepted answer, the
// options' name, the judge's name, the parameters' name, a gone of its own, or a key the wait does
// not know. The judge and the parameters fail for want of an area in front of the name.
TEST(TfgenJudgedDelete, RefusesADeleteThatDoesNotFit) {
  const struct {
    std::string del;
    std::string error;
  } cases[] = {
      {"  delete: {call: DeleteThing, path: [project_id, id], summary: Delete thing,\n"
       "           wait: {accepted: below_300, poll: kThingGone, judge: area::thingDeleted}}\n",
       "wait: accepted is typed or status_202"},
      {"  delete: {call: DeleteThing, path: [project_id, id], summary: Delete thing,\n"
       "           wait: {accepted: typed, poll: thing_gone, judge: area::thingDeleted}}\n",
       "wait: poll names the velmoraclient::waits options"},
      {"  delete: {call: DeleteThing, path: [project_id, id], summary: Delete thing,\n"
       "           wait: {accepted: typed, poll: kThingGone, judge: thingDeleted}}\n",
       "wait: judge names the area's judge of a record"},
      {"  delete: {call: DeleteThing, path: [project_id, id], summary: Delete thing, params: params,\n"
       "           wait: {accepted: typed, poll: kThingGone, judge: area::thingDeleted}}\n",
       "params names the area's function of the model"},
      {"  delete: {call: DeleteThing, path: [project_id, id], summary: Delete thing, gone: no_content,\n"
       "           wait: {accepted: typed, poll: kThingGone, judge: area::thingDeleted}}\n",
       "a delete that waits takes the frame's gone"},
      {"  delete: {call: DeleteThing, path: [project_id, id], summary: Delete thing,\n"
       "           wait: {accepted: typed, poll: kThingGone, judge: area::thingDeleted, noun: thing}}\n",
       "wait: unknown key \"noun\""},
  };
  for (const auto& c : cases) {
    auto r = LoadJudgedDelete(c.del);
    ASSERT_FALSE(r.has_value()) << c.del;
    // The place and the reason are searched for separately, as the table's texts leave out the
    // prefix common to all cases.
    EXPECT_NE(r.error().Text().find("thing.yaml: api: delete: "), std::string::npos) << r.error().Text();
    EXPECT_NE(r.error().Text().find(c.error), std::string::npos) << r.error().Text();
  }
}

// The wait on this update is well formed in itself, so the step is the only ground for refusing
// it, and the error has to name update as the place.
TEST(TfgenJudgedDelete, AWaitIsADeletes) {
  auto r = LoadResource({.file = "thing.yaml",
                         .text = "type: velmora_thing\napi:\n  file: things\n  record: Thing\n"
                                 "  bodies: {update: ThingUpdateRequest}\n"
                                 "  read: {call: GetThing, path: [project_id, id], summary: Read thing}\n"
                                 "  update: {call: UpdateThing, path: [project_id, id], body: update, summary: U,\n"
                                 "           wait: {accepted: typed, poll: kThingGone, judge: area::thingDeleted}}\n"
                                 "attributes:\n"
                                 "  id: {kind: string, computed: true, api: id}\n"
                                 "  project_id: {kind: string, optional: true, computed: true}\n"});
  ASSERT_FALSE(r.has_value());
  EXPECT_NE(r.error().Text().find("thing.yaml: api: update: wait is a delete's"), std::string::npos)
      << r.error().Text();
}

}  // namespace
}  // namespace tfgen
