/*
 * Checks that the SyncAnswer hook turns into the frame's Sync, SyncCreated and SyncUpdated, and
 * that descriptions it cannot serve are refused. LoadAnswered puts the varying api lines into a
 * fixed thing.yaml; the accepted one is followed into the generated header, the others only as far
 * as LoadResource's error.
 */
#include "tools/tfgen/forms.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "tools/tfgen/emitter.h"
#include "tools/tfgen/loader.h"

namespace tfgen {
namespace {

// A unit's description whose api section also holds `extra` (its lines),
// `id` read from the record when `id_api` is its mapping.
base::Result<Resource> LoadAnswered(const std::string& extra, const std::string& id_api = ", api: id") {
  // `id_api` continues the flow mapping of `id`, so it starts with a comma or is empty; `extra`
  // sits among the section's keys and needs their two-space indent and a final newline.
  return LoadResource({.file = "thing.yaml",
                       .text = "type: velmora_thing\napi:\n  file: things\n  area: things\n"
                               "  include: [internal/resources/things/values.h]\n" +
                               extra +
                               "attributes:\n"
                               "  id: {kind: string, computed: true" +
                               id_api + "}\n"
                               "  note: {kind: string, optional: true}\n"});
}

TEST(TfgenAnswerSync, OneFunctionIsTheCopyAfterAReadAndAfterAWrite) {
  auto r = LoadAnswered("  record: Thing\n  hooks: {SyncAnswer: things::syncThing}\n");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string h = Emit(*r, "codegen/thing.yaml").at("resource_thing_api.h");
  // The usual alias to the module's own Sync has to give way, as the struct cannot declare the
  // same name twice.
  EXPECT_EQ(h.find("static constexpr auto Sync = "), std::string::npos) << h;
  // No attribute here is read by a rule that depends on the kind of answer, so the emitter's own
  // SyncAnswer is not written either and the word must not appear at all.
  EXPECT_EQ(h.find("SyncAnswer"), std::string::npos) << "no static of its own: " << h;
  EXPECT_NE(h.find("  // The area's one copy of the answer, after a read and after a write.\n"
                   "  static void Sync(Model& m, const ::gen::Thing& r, tf::diag::Diagnostics& diags) {\n"
                   "    ::things::syncThing(m, r, common::AnswerTo::kRead, diags);\n"
                   "  }\n"
                   "  static void SyncCreated(Model& m, const ::gen::Thing& r, tf::diag::Diagnostics& diags) {\n"
                   "    ::things::syncThing(m, r, common::AnswerTo::kWrite, diags);\n"
                   "  }\n"
                   "  static void SyncUpdated(Model& m, const ::gen::Thing& r, tf::diag::Diagnostics& diags) {\n"
                   "    ::things::syncThing(m, r, common::AnswerTo::kWrite, diags);\n"
                   "  }\n"),
            std::string::npos)
      << h;
}

TEST(TfgenAnswerSync, RefusesACopyWithoutItsRecordOrBesideAnotherCopy) {
  struct Case {
    const char* extra;
    const char* error;
    // The case without a record empties this, since `api: id` would have no record to be read
    // from.
    const char* id_api = ", api: id";
  };
  for (const Case& c : std::initializer_list<Case>{
           {"  bodies: {create: CreateThingRequest}\n  hooks: {SyncAnswer: things::syncThing}\n",
            "thing.yaml: api: hooks: SyncAnswer copies the record: name it", ""},
           {"  record: Thing\n  hooks: {SyncAnswer: things::syncThing, Sync: things::readThing}\n",
            "thing.yaml: api: hooks: SyncAnswer is the Sync, SyncCreated and SyncUpdated"},
           {"  record: Thing\n  hooks: {SyncAnswer: things::syncThing, SyncUpdated: things::updatedThing}\n",
            "thing.yaml: api: hooks: SyncAnswer is the Sync, SyncCreated and SyncUpdated"},
       }) {
    auto r = LoadAnswered(c.extra, c.id_api);
    ASSERT_FALSE(r.has_value()) << c.extra;
    EXPECT_NE(r.error().Text().find(c.error), std::string::npos) << r.error().Text();
  }
}

}  // namespace
}  // namespace tfgen
