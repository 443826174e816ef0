// The inputs of an update's key that the area seals with the provider's key.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "tools/tfgen/emitter.h"
#include "tools/tfgen/loader.h"

namespace tfgen {
namespace {

// Stops inside the api mapping, so the `update:` line that a test appends, indented by two spaces,
// becomes another key of api.
constexpr const char* kSealedThing = R"(type: velmora_thing
api:
  file: things
  record: Thing
  include: [internal/resources/things/thing.h]
  bodies: {update: UpdateThingRequest}
  read: {call: GetThing, path: [id], summary: Read thing}
)";
constexpr const char* kSealedAttributes = R"(attributes:
  id: {kind: string, computed: true, api: id}
  secret: {kind: string, optional: true, sensitive: true, api: secret}
)";

// `update` must end with a line break, or `attributes:` would run on from it. It also makes the +
// work, being the std::string between two C strings.
base::Result<Resource> LoadSealed(const std::string& update) {
  return LoadResource({.file = "thing.yaml", .text = kSealedThing + update + kSealedAttributes});
}

TEST(TfgenSealedInputs, TheUpdatesKeyIsTheAreasOfTheClientAndTheModel) {
  // An update time and a revision must both lead to the same call, with the client before the
  // model.
  for (const char* at : {"update_time", "{revision: things::thingRevision}"}) {
    auto r = LoadSealed(std::string("  update: {call: UpdateThing, path: [id], body: update, summary: Update thing, at: ") +
                        at + ", what: velmora_thing update, sealed_inputs: things::thingUpdateKey}\n");
    ASSERT_TRUE(r.has_value()) << r.error().Text();
    const std::string h = Emit(*r, "codegen/thing.yaml").at("resource_thing_api.h");
    EXPECT_NE(h.find("    const common::IdempotencyInputs key = things::thingUpdateKey(t.client, plan);\n"),
              std::string::npos)
        << at << "\n" << h;
  }
}

// The first case is an update without `at`, the second gives a name without `::`, the third puts
// `inputs` beside a valid name. The last two carry `at: update_time` because ReadSealedInputs
// tests for `at` first and would otherwise stop there.
TEST(TfgenSealedInputs, RefusesAnotherStepAPlainNameAndInputsBesideIt) {
  struct Case {
    std::string update, error;
  };
  // The type is spelled out because nested braces alone give the loop nothing to deduce Case from.
  for (const Case& c : std::initializer_list<Case>{
           {"  update: {call: UpdateThing, path: [id], body: update, summary: Update thing, "
            "sealed_inputs: things::thingUpdateKey}\n",
            "thing.yaml: api: update: sealed_inputs is an update's at its update time or revision"},
           {"  update: {call: UpdateThing, path: [id], body: update, summary: Update thing, at: update_time, "
            "what: velmora_thing update, sealed_inputs: thingUpdateKey}\n",
            "thing.yaml: api: update: sealed_inputs names the area's function"},
           {"  update: {call: UpdateThing, path: [id], body: update, summary: Update thing, at: update_time, "
            "what: velmora_thing update, inputs: things::plainKey, sealed_inputs: things::thingUpdateKey}\n",
            "thing.yaml: api: update: an update names inputs or sealed_inputs, not both"},
       }) {
    auto r = LoadSealed(c.update);
    ASSERT_FALSE(r.has_value()) << c.update;
    EXPECT_NE(r.error().Text().find(c.error), std::string::npos) << c.update << "\n" << r.error().Text();
  }
}

}  // namespace
}  // namespace tfgen
