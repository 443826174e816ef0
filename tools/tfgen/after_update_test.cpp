/*
 * Checks which descriptions may hook a step around the frame's own update. Accepted ones are
 * loaded, emitted and searched for the hook's binding and for the frame's update beside it.
 * Refused ones must give the error that names the hook and what it needs.
 */
#include "tools/tfgen/forms.h"

#include <gtest/gtest.h>

#include <string>

#include "tools/tfgen/emitter.h"
#include "tools/tfgen/loader.h"

namespace tfgen {
namespace {

// A description with the lines `steps` in its api section.
base::Result<Resource> LoadWithSteps(const std::string& steps) {
  // `steps` sits between the read and the attributes, so it must be whole lines indented by two
  // spaces. The base text has a read and an update body but no update, which leaves each test to
  // say whether the frame has one.
  return LoadResource({.file = "thing.yaml",
                       .text = "type: velmora_thing\napi:\n  file: things\n  record: Thing\n"
                               "  bodies: {update: UpdateThingRequest}\n"
                               "  read: {call: GetThing, path: [project_id, id], summary: Read thing}\n" +
                               steps +
                               "attributes:\n"
                               "  id: {kind: string, computed: true, api: id}\n"
                               "  note: {kind: string, optional: true, api: note}\n"
                               "  project_id: {kind: string, optional: true, computed: true}\n"});
}

// The update that makes both hooks acceptable: it names its call, and the base description names
// the record.
constexpr const char* kUpdate =
    "  update: {call: UpdateThing, path: [project_id, id], body: update, summary: Update thing}\n";

TEST(TfgenAfterUpdate, TheFrameTakesTheStepAfterItsUpdate) {
  // The first literal is wrapped in std::string because two character pointers cannot be added.
  auto r = LoadWithSteps(std::string("  area: things\n  include: [internal/resources/things/thing.h]\n"
                                     "  hooks: {AfterUpdate: things::afterUpdate}\n") +
                         kUpdate);
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string h = Emit(*r, "codegen/thing.yaml").at("resource_thing_api.h");
  EXPECT_NE(h.find("  static constexpr auto AfterUpdate = ::things::afterUpdate;\n"), std::string::npos) << h;
  // The hook adds a step and replaces nothing, so the frame's own update must still be there with
  // its summary.
  EXPECT_NE(h.find("  static constexpr const char* kUpdate = \"Update thing\";\n"), std::string::npos) << h;
}

TEST(TfgenAfterUpdate, TheFrameTakesTheSettleOfItsUpdatesRecordAndRefusesItWithoutTheFramesUpdate) {
  auto r = LoadWithSteps(std::string("  area: things\n  include: [internal/resources/things/thing.h]\n"
                                     "  hooks: {SettleUpdated: things::settleUpdated}\n") +
                         kUpdate);
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string h = Emit(*r, "codegen/thing.yaml").at("resource_thing_api.h");
  EXPECT_NE(h.find("  static constexpr auto SettleUpdated = ::things::settleUpdated;\n"), std::string::npos) << h;
  // SettleUpdated runs on the answer of this function, so the frame has to keep generating it.
  EXPECT_NE(h.find("  static auto Update(const Tools& t,"), std::string::npos) << h;
  // In the first row the update is a plain word without a call; in the second there is no update
  // and UpdateStep takes its place. Either way no answer of the frame's is left to settle.
  for (const std::string& steps : {
           std::string("  hooks: {SettleUpdated: things::settleUpdated}\n  update: writes_plan\n"),
           std::string("  hooks: {SettleUpdated: things::settleUpdated, UpdateStep: things::updateThing}\n"),
       }) {
    auto refused = LoadWithSteps(steps);
    ASSERT_FALSE(refused.has_value()) << steps;
    EXPECT_NE(refused.error().Text().find("thing.yaml: api: hooks: SettleUpdated follows the frame's update and its "
                                          "copy"),
              std::string::npos)
        << refused.error().Text();
  }
}

TEST(TfgenAfterUpdate, RefusesAStepAfterNoUpdateOfTheFrame) {
  // Nearly the whole message is expected here, since it tells the user each condition to meet.
  const std::string error =
      "thing.yaml: api: hooks: AfterUpdate follows the frame's update and its copy; name update with its call and "
      "the record, and no Update or UpdateStep hook";
  // Four ways to have no update of the frame's: none at all, a plain word without a call, a
  // summary served by an Update hook, and an UpdateStep hook.
  for (const std::string& steps : {
           std::string("  hooks: {AfterUpdate: things::afterUpdate}\n"),
           std::string("  hooks: {AfterUpdate: things::afterUpdate}\n  update: writes_plan\n"),
           std::string("  hooks: {AfterUpdate: things::afterUpdate, Update: things::updateThing}\n"
                       "  update: {summary: Update thing}\n"),
           std::string("  hooks: {AfterUpdate: things::afterUpdate, UpdateStep: things::updateThing}\n"),
       }) {
    auto r = LoadWithSteps(steps);
    ASSERT_FALSE(r.has_value()) << steps;
    EXPECT_NE(r.error().Text().find(error), std::string::npos) << r.error().Text();
  }
}

}  // namespace
}  // namespace tfgen
