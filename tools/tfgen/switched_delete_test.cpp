/*
 * Builds small YAML descriptions of one resource and checks what the generator makes of the
 * switched_off_before_delete key. The text goes from LoadSwitched through LoadResource, which
 * parses and checks it, and an accepted resource goes on to Emit, whose result is looked up by
 * file name for resource_thing_api.h. The first test compares the start of the generated Delete
 * with and without the key. The second ends at the loader, since a wrong use has to be refused
 * before anything is emitted.
 */
#include "tools/tfgen/switched_delete.h"

#include <gtest/gtest.h>

#include <string>

#include "tools/tfgen/emitter.h"
#include "tools/tfgen/loader.h"

namespace tfgen {
namespace {

// A thing with a flag its update sends, deleted and waited out, with `api`
// the lines of the section after its steps and `flag` the flag's api
// mapping.
base::Result<Resource> LoadSwitched(const std::string& api,
                                    const std::string& flag = "{field: open, send: [create, update]}") {
  // `api` lands between the steps and `attributes:`, so its lines need a two-space indent and a
  // closing newline to stay inside the section; "" leaves the key out. The attributes serve the
  // cases below: open is the optional bool the form takes, name a string it must refuse.
  return LoadResource(
      {.file = "thing.yaml",
       .text = "type: velmora_thing\napi:\n  file: things\n  record: Thing\n"
               "  bodies: {create: CreateThingRequest, update: UpdateThingRequest}\n"
               "  read: {call: GetThing, path: [project_id, id], summary: Read thing}\n"
               "  update: {call: UpdateThing, path: [project_id, id], body: update, summary: Update thing}\n"
               "  delete: {call: DeleteThing, path: [project_id, id], params: none, summary: Delete thing,\n"
               "           wait: {noun: thing, accepted: typed}}\n" +
               api +
               "attributes:\n"
               "  id: {kind: string, computed: true, api: id}\n"
               "  open: {kind: bool, optional: true, computed: true, api: " +
               flag +
               "}\n"
               "  name: {kind: string, optional: true, api: name}\n"
               "  project_id: {kind: string, optional: true, computed: true}\n"});
}

TEST(TfgenSwitchedDelete, TheDeleteSwitchesAHeldFlagOffFirstAndOnlyWarnsOfAFailure) {
  auto r = LoadSwitched(
      "  switched_off_before_delete: {attribute: open, warn: closing the thing failed, log_id: thingId}\n");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string h = Emit(*r, "codegen/thing.yaml").at("resource_thing_api.h");
  // One literal covers the whole opening, so the order is checked along with the words. A null,
  // unknown or false open skips the update. The block holds no return, so a failed update falls
  // through to DeletedAndGone.
  EXPECT_NE(h.find("  static auto Delete(const Tools& t, const base::Context& ctx, const Model& m) {\n"
                   "    // A held open is switched off first; whatever that answers, the delete decides.\n"
                   "    if (tf::types::Known(m.Open) && m.Open.ValueBool()) {\n"
                   "      ::gen::UpdateThingRequest off;\n"
                   "      off.Open = false;\n"
                   "      auto switched = t.client.things->UpdateThingWithResponse(ctx, m.ProjectId.ValueString(), "
                   "m.Id.ValueString(), off);\n"
                   "      if (!switched && t.logger != nullptr) {\n"
                   "        t.logger->Warn(\"closing the thing failed\",\n"
                   "                       {{\"thingId\", m.Id.ValueString()}, {\"err\", switched.error().Text()}});\n"
                   "      }\n"
                   "    }\n"
                   "    return common::DeletedAndGone(ctx, t, \"thing\", m.Id.ValueString(), common::kAcceptedTyped,\n"),
            std::string::npos)
      << h;
  EXPECT_NE(h.find("#include \"framework/log/logger.h\""), std::string::npos) << h;

  // The same description without the key must leave no trace of the switch: the word "switched"
  // may not occur anywhere in the header.
  auto plain = LoadSwitched("");
  ASSERT_TRUE(plain.has_value()) << plain.error().Text();
  EXPECT_EQ(Emit(*plain, "codegen/thing.yaml").at("resource_thing_api.h").find("switched"), std::string::npos);
}

TEST(TfgenSwitchedDelete, AWrongUseIsRefusedWithTheFileAndTheKey) {
  // Each row breaks one rule. In the second, `send: [create]` still makes open a mapped bool, but
  // takes it out of the update's body, which is the call that would have to carry the false.
  const struct {
    std::string api;
    std::string flag;
    std::string error;
  } cases[] = {
      {"  switched_off_before_delete: {attribute: name, warn: w, log_id: l}\n", "",
       "thing.yaml: api: switched_off_before_delete: \"name\" is not a top-level bool attribute of an API field"},
      {"  switched_off_before_delete: {attribute: open, warn: w, log_id: l}\n", "{field: open, send: [create]}",
       "thing.yaml: api: switched_off_before_delete: open is sent by the update's body"},
      {"  switched_off_before_delete: {attribute: open, warn: w}\n", "",
       "thing.yaml: api: switched_off_before_delete: warn and log_id are texts"},
      {"  switched_off_before_delete: {attribute: open, warn: w, log_id: l, by: x}\n", "",
       "thing.yaml: api: switched_off_before_delete: unknown key \"by\""},
      {"  switched_off_before_delete: open\n", "",
       "thing.yaml: api: switched_off_before_delete: a mapping of attribute, warn and log_id"},
  };
  for (const auto& c : cases) {
    // An empty flag stands for the default argument. Passing "" on would replace that default and
    // leave open with an empty `api:`.
    auto r = c.flag.empty() ? LoadSwitched(c.api) : LoadSwitched(c.api, c.flag);
    ASSERT_FALSE(r.has_value()) << c.api;
    EXPECT_NE(r.error().Text().find(c.error), std::string::npos) << r.error().Text();
  }
}

}  // namespace
}  // namespace tfgen
