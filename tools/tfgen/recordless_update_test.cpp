/*
 * Checks an update with `answer: none` from the description to the generated Frame, next to an
 * ordinary update and two refused ones. The descriptions differ in their update line alone, which
 * LoadUpdate sets between the read and the attributes.
 */
#include "tools/tfgen/recordless_update.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "tools/tfgen/emitter.h"
#include "tools/tfgen/loader.h"

namespace tfgen {
namespace {

// A description whose api section also holds `extra` (its lines).
base::Result<Resource> LoadUpdate(const std::string& extra) {
  // `extra` continues the `api:` mapping, so it needs the two-space indent and a final newline.
  return LoadResource({.file = "thing.yaml",
                       .text = "type: velmora_thing\napi:\n  file: things\n  record: Thing\n"
                               "  bodies: {update: SetThingNamesRequest}\n"
                               "  read: {call: GetThing, path: [project_id, id], summary: Read thing}\n" +
                               extra +
                               "attributes:\n"
                               "  id: {kind: string, computed: true, api: id}\n"
                               "  project_id: {kind: string, optional: true, computed: true}\n"
                               "  names: {kind: list, element: string, optional: true, api: names}\n"});
}

TEST(TfgenRecordlessUpdate, TheFrameSendsThePlanAndWritesItOnceTheCallSucceeded) {
  auto r = LoadUpdate("  update: {call: SetThingNames, path: [project_id, id], body: update, summary: Update thing "
                      "names, answer: none}\n");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string h = Emit(*r, "codegen/thing.yaml").at("resource_thing_api.h");
  // The constant has to stand among the Frame's members, here between the summary and the Update
  // function.
  EXPECT_NE(h.find("  static constexpr const char* kUpdate = \"Update thing names\";\n"
                   "  static constexpr bool kUpdateAnswersNothing = true;\n"
                   "  template <class Tools>\n"
                   "  static auto Update(const Tools& t, const base::Context& ctx, const Model& plan, const Model& "
                   "prior,\n"),
            std::string::npos)
      << h;
  // The path values come from the prior state and not from the plan, where the computed `id` and
  // `project_id` may still be unknown.
  EXPECT_NE(h.find("    return t.client.things->SetThingNamesWithResponse(ctx, prior.ProjectId.ValueString(), "
                   "prior.Id.ValueString(), body);\n"),
            std::string::npos)
      << h;
}

TEST(TfgenRecordlessUpdate, AnyOtherUpdateHasARecord) {
  auto r = LoadUpdate("  update: {call: SetThingNames, path: [project_id, id], body: update, summary: Update thing}\n");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  // Asks the function directly: an update without the key gives the empty string, so no line is
  // added to the Frame.
  EXPECT_EQ(RecordlessUpdateLine(*r->api), "");
}

TEST(TfgenRecordlessUpdate, RefusesAnAnswerItDoesNotTake) {
  struct Case {
    const char* extra;
    const char* error;
  };
  // The first case names an answer other than `none`. The second has the right answer but is sent
  // at an update time, so it passes the check on the word and is stopped by the one on waiting.
  for (const Case& c : std::initializer_list<Case>{
           {"  update: {call: SetThingNames, path: [project_id, id], body: update, summary: Update thing, answer: "
            "JSON200}\n",
            "thing.yaml: api: update: answer is none, for an answer without a record"},
           {"  update: {call: SetThingNames, path: [project_id, id], params: none, body: update, summary: Update "
            "thing, at: update_time, what: velmora_thing update, inputs: things::thingKey, answer: none}\n",
            "thing.yaml: api: update: answer: none is an update sent at no update time or revision"},
       }) {
    auto r = LoadUpdate(c.extra);
    ASSERT_FALSE(r.has_value()) << c.extra;
    // The whole text is compared, so the prefix with file, section and step is checked along with
    // the reason.
    EXPECT_EQ(r.error().Text(), c.error);
  }
}

}  // namespace
}  // namespace tfgen
