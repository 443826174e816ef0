/*
 * Loads small descriptions whose create body is given in its mapping form, a record plus fixed
 * texts, and checks both outcomes. The accepted description goes through LoadResource and Emit,
 * and the generated header is searched for the body functions. The refused ones stop at the
 * loader, and their error text is searched for the file, the body and the reason.
 */
#include "tools/tfgen/body_constants.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/tfgen/emitter.h"
#include "tools/tfgen/loader.h"

namespace tfgen {
namespace {

// A description whose create body is `create` (a flow mapping's value).
base::Result<Resource> LoadBody(const std::string& create) {
  // The update body is named by its record alone and no attribute is sent by it, since target
  // lists only create. That leaves one description with a body that has fixed texts and one that
  // has none.
  return LoadResource({.file = "thing.yaml",
                       .text = "type: velmora_thing\napi:\n  file: things\n  record: Thing\n"
                               "  bodies: {create: " + create + ", update: UpdateThingRequest}\n"
                               "attributes:\n"
                               "  id: {kind: string, computed: true, api: id}\n"
                               "  target: {kind: string, required: true, api: {field: action.targetId, send: [create]}}\n"});
}

TEST(TfgenBodyConstants, TheBodySendsEachFixedTextAfterItsAttributes) {
  // The mode text passes two layers of quoting: YAML reads it as a "b", and the generated line has
  // to escape the quotes again to be a C++ literal.
  auto r = LoadBody("{record: CreateThingRequest, sets: {action.type: forward, mode: \"a \\\"b\\\"\"}}");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string h = Emit(*r, "codegen/thing.yaml").at("resource_thing_api.h");
  EXPECT_NE(h.find("inline ::gen::CreateThingRequest CreateBody(const ThingModel& plan, tf::diag::Diagnostics& diags) {\n"
                   "  ::gen::CreateThingRequest body;\n"
                   "  common::fields::Send<common::fields::SendRule::kAsPlanned>(plan.Target, plan.Target, "
                   "body.Action.TargetId, diags);\n"
                   "  body.Action.Type = \"forward\";\n"
                   "  body.Mode = \"a \\\"b\\\"\";\n"
                   "  return body;\n"),
            std::string::npos)
      << h;
  // A body named by its record alone sends no fixed text.
  EXPECT_NE(h.find("  ::gen::UpdateThingRequest body;\n"
                   "  (void)plan, (void)diags;\n"
                   "  return body;\n"),
            std::string::npos)
      << h;
}

TEST(TfgenBodyConstants, AWrongUseIsRefusedWithTheFileAndTheBody) {
  struct Case {
    std::string create, error;
  };
  // The mapping form needs both keys: without sets it is refused, although the plain record name
  // is accepted for update. An absent and an empty sets give the same error.
  const std::vector<Case> cases = {
      {"{record: CreateThingRequest, sets: {action.type: forward}, other: 1}",
       "thing.yaml: api: body create: unknown key \"other\""},
      {"{sets: {action.type: forward}}", "thing.yaml: api: body create: names its record"},
      {"{record: CreateThingRequest}", "thing.yaml: api: body create: sets: at least one field and its text"},
      {"{record: CreateThingRequest, sets: {}}", "thing.yaml: api: body create: sets: at least one field and its text"},
      {"{record: CreateThingRequest, sets: {action..type: forward}}",
       "thing.yaml: api: body create: sets: \"action..type\" is not a JSON path"},
      {"{record: CreateThingRequest, sets: {action.type: [forward]}}",
       "thing.yaml: api: body create: sets: action.type: a text"},
  };
  for (const auto& c : cases) {
    auto r = LoadBody(c.create);
    ASSERT_FALSE(r.has_value()) << c.error;
    EXPECT_NE(r.error().Text().find(c.error), std::string::npos) << r.error().Text();
  }
}

}  // namespace
}  // namespace tfgen
