// A create whose call answers no record.
#include "tools/tfgen/recordless_create.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "tools/tfgen/emitter.h"
#include "tools/tfgen/loader.h"
#include "tools/tfgen/thing_description_test_support.h"

namespace tfgen {
namespace {

TEST(TfgenRecordlessCreate, TheCallAloneIsSentAndAnEmptyRecordStandsForTheObject) {
  // Two path attributes and neither body nor key: the generated call should hold ctx followed by
  // the two values read from the model, in the order of the path.
  auto r = LoadThingWith("  create: {call: AddThing, path: [project_id, name], summary: Create thing, answer: none}\n");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string h = Emit(*r, "codegen/thing.yaml").at("resource_thing_api.h");
  // The search starts at the kCreate line, so it also fixes where the function stands in the
  // Frame. Its diagnostics parameter has no name because the body does not use it.
  EXPECT_NE(h.find("  static constexpr const char* kCreate = \"Create thing\";\n"
                   "  // The call answers no record: an empty one stands for the object made.\n"
                   "  template <class Tools>\n"
                   "  static auto Create(const Tools& t, const base::Context& ctx, Model& m, tf::diag::Diagnostics&) {\n"
                   "    return common::CreatedWithoutRecord<::gen::Thing>(t.client, "
                   "t.client.things->AddThingWithResponse(ctx, m.ProjectId.ValueString(), m.Name.ValueString()));\n"
                   "  }\n"),
            std::string::npos)
      << h;
  // The call goes out without a key, so the header must not mention the keyed form of a create.
  EXPECT_EQ(h.find("CreateUnderKey"), std::string::npos) << h;
}

TEST(TfgenRecordlessCreate, AWrongUseIsRefusedWithTheFileAndTheStep) {
  struct Case {
    std::string api, error;
  };
  // The first three cases add a body, a noun and a key in turn and meet the same refusal; the
  // first spells the message out in full, the others just its start. The fourth has a Create hook
  // and no call, either of which is enough for its error, and that check runs before the one on
  // the extras.
  for (const Case& c : std::initializer_list<Case>{
           {"  create: {call: AddThing, path: [project_id], body: create, summary: Create thing, answer: none}\n",
            "thing.yaml: api: create: answer: none sends the call alone: no body, key, noun, settle or wait beside it"},
           {"  create: {call: AddThing, path: [project_id], summary: Create thing, noun: thing, answer: none}\n",
            "thing.yaml: api: create: answer: none sends the call alone"},
           {"  create: {call: AddThing, path: [project_id], summary: Create thing, key: client_random, answer: none}\n",
            "thing.yaml: api: create: answer: none sends the call alone"},
           {"  create: {summary: Create thing, answer: none}\n  area: area\n"
            "  include: [internal/resources/area/thing.h]\n  hooks: {Create: area::createThing}\n",
            "thing.yaml: api: create: answer: none is the frame's own create's: name its call"},
       }) {
    auto r = LoadThingWith(c.api);
    // Stops the test here, since the next line reads an error that a loaded description would not
    // have.
    ASSERT_FALSE(r.has_value()) << c.api;
    EXPECT_NE(r.error().Text().find(c.error), std::string::npos) << r.error().Text();
  }
  // Without a record there is nothing to stand for the object made.
  auto bare = LoadResource({.file = "thing.yaml",
                            .text = "type: velmora_thing\napi:\n  file: things\n"
                                    "  keys: {create: {scope: \"velmora_thing/{name}\", fingerprint: [name]}}\n"
                                    "  create: {call: AddThing, path: [name], summary: Create thing, answer: none}\n"
                                    "attributes:\n  name: {kind: string, required: true}\n"});
  // This description is written out in full because it must lack `record`. The create itself names
  // its call and nothing that is refused beside it, so it passes the earlier checks and reaches
  // the one on the record.
  ASSERT_FALSE(bare.has_value());
  EXPECT_NE(bare.error().Text().find("thing.yaml: api: create: answer: none: the created object is the record's copy: "
                                     "name the record"),
            std::string::npos)
      << bare.error().Text();
}

}  // namespace
}  // namespace tfgen
