/*
 * Tests the request function that a key's log name adds to the generated header. Descriptions are
 * loaded from text, then either emitted and searched for the exact function, or expected to fail
 * while loading.
 */
#include "tools/tfgen/forms.h"

#include <gtest/gtest.h>

#include <string>

#include "tools/tfgen/emitter.h"
#include "tools/tfgen/loader.h"

namespace tfgen {
namespace {

// A description of the type velmora_thing whose keys are `keys` (the lines
// under `keys:`).
base::Result<Resource> LoadKeyed(const std::string& keys) {
  std::string text =
      "type: velmora_thing\napi:\n  file: things\n  record: Thing\n  bodies: {create: CreateThingRequest}\n";
  // The lines of `keys` must be indented by four spaces to fall under `keys:`.
  text += "  keys:\n" + keys;
  text += R"(attributes:
  id: {kind: string, computed: true, api: id}
  name: {kind: string, required: true, api: name}
  size: {kind: int64, optional: true, api: size}
)";
  return LoadResource({.file = "thing.yaml", .text = text});
}

TEST(TfgenKeyedRequest, EachKeyWithItsLogNameGivesItsRequest) {
  auto r = LoadKeyed(
      "    create: {scope: \"velmora_thing/{name}\", fingerprint: [name], what: velmora_thing create}\n"
      "    update: {scope: \"velmora_thing/update/{id}\", fingerprint: [size], what: velmora_thing update}\n");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string h = Emit(*r, "codegen/thing.yaml").at("resource_thing_api.h");
  // Both functions are compared whole, which fixes comment, signature and body together. They
  // differ in the revision: the create has no such parameter and returns {}, while the update
  // passes its own on.
  for (const char* want : {
           "#include \"internal/velmoraclient/replay.h\"\n",
           "// The create's idempotent request: the inputs of CreateKey under the log name \"velmora_thing create\".\n"
           "inline velmoraclient::IdempotentRequest CreateRequest(const ThingModel& m) {\n"
           "  common::IdempotencyInputs key = CreateKey(m);\n"
           "  return {.what = \"velmora_thing create\", .scope = key.scope, .fingerprint = key.fingerprint, "
           ".revision = {}};\n"
           "}\n",
           "// The update's idempotent request: the inputs of UpdateKey under the log name \"velmora_thing update\", "
           "at the object's `revision`.\n"
           "inline velmoraclient::IdempotentRequest UpdateRequest(const ThingModel& m, std::string revision) {\n"
           "  common::IdempotencyInputs key = UpdateKey(m);\n"
           "  return {.what = \"velmora_thing update\", .scope = key.scope, .fingerprint = key.fingerprint, "
           ".revision = revision};\n"
           "}\n",
       }) {
    EXPECT_NE(h.find(want), std::string::npos) << want << "\n" << h;
  }
  // The same create key without `what` must leave out both the function and the header it needs.
  auto plain = LoadKeyed("    create: {scope: \"velmora_thing/{name}\", fingerprint: [name]}\n");
  ASSERT_TRUE(plain.has_value()) << plain.error().Text();
  const std::string without = Emit(*plain, "codegen/thing.yaml").at("resource_thing_api.h");
  EXPECT_EQ(without.find("IdempotentRequest"), std::string::npos) << without;
  EXPECT_EQ(without.find("replay.h"), std::string::npos) << without;
}

TEST(TfgenKeyedRequest, ALogNameThatIsNoTextIsRefusedWithTheFileAndTheKey) {
  // The values miss in different ways: an empty scalar, a list and a map. The first is still a
  // scalar, so only the empty() test in ReadKeyedRequest catches it.
  for (const char* what : {"\"\"", "[a, b]", "{a: b}"}) {
    auto r = LoadKeyed(std::string("    create: {scope: \"velmora_thing/{name}\", fingerprint: [name], what: ") + what +
                       "}\n");
    ASSERT_FALSE(r.has_value()) << what;
    // The expected text runs from the file to the key's step, so it also checks that `where`
    // reaches the message.
    EXPECT_NE(r.error().Text().find("thing.yaml: api: keys: create: what is the request's log name"),
              std::string::npos)
        << r.error().Text();
  }
}

}  // namespace
}  // namespace tfgen
