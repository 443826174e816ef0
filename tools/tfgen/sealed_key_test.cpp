/*
 * Checks the sealed form of a description's idempotency key from the YAML to the generated code.
 * The first tests give only a key under `keys:` and look at the functions written for it; the
 * later ones add a create or update step and look at which key function the step calls. The secret
 * is `boot` throughout, and sealed_when naming it is what brings the sealed function about.
 * Refusals are checked by their error text.
 */
#include <gtest/gtest.h>

#include <string>

#include "tools/tfgen/emitter.h"
#include "tools/tfgen/loader.h"

namespace tfgen {
namespace {

// A description of the type velmora_thing whose create key is `key`.
base::Result<Resource> LoadSealedKey(const std::string& key) {
  std::string text =
      "type: velmora_thing\napi:\n  file: things\n  record: Thing\n  bodies: {create: CreateThingRequest}\n";
  // `key` is a flow mapping on one line, so it can follow `create: ` without an indent of its own.
  text += "  keys:\n    create: " + key + "\n";
  // `boot` is the one sensitive string and so the one attribute that sealed_when accepts. `pin` is
  // sensitive but an int64, and `size` is an int64 that is not sensitive.
  text += R"(attributes:
  id: {kind: string, computed: true, api: id}
  name: {kind: string, required: true, api: name}
  size: {kind: int64, optional: true, api: size}
  boot: {kind: string, optional: true, sensitive: true, api: boot}
  pin: {kind: int64, optional: true, sensitive: true, api: pin}
)";
  return LoadResource({.file = "thing.yaml", .text = text});
}

// The plain CreateKey stays and still takes the secret as an extra. SealedCreateKey calls it and
// replaces the fingerprint alone, and only while boot is set; the key's other inputs pass through
// unchanged.
TEST(TfgenSealedKey, AKeyHoldingItsSecretIsWrittenPlainAndSealed) {
  auto r = LoadSealedKey("{scope: \"velmora_thing/{name}\", fingerprint: [name], extras: [boot, size], "
                         "sealed_when: boot}");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string h = Emit(*r, "codegen/thing.yaml").at("resource_thing_api.h");
  // Each text is searched for by itself, so their order in the header is not checked. The two
  // includes form one text and must therefore be adjacent.
  for (const char* want : {
           "#include \"internal/resources/common/client_base.h\"\n"
           "#include \"internal/resources/common/idempotency_inputs.h\"\n",
           "inline common::IdempotencyInputs CreateKey(const ThingModel& m) {\n",
           "              velmoraclient::Extra(\"boot\", m.Boot),\n",
           "// The create's idempotency inputs as sent: the fingerprint sealed under the provider's key while\n"
           "// boot is set, a secret that a plain fingerprint would let whoever sees the key test guesses of.\n"
           "inline common::IdempotencyInputs SealedCreateKey(const common::clientBase& client, const ThingModel& m) "
           "{\n"
           "  common::IdempotencyInputs key = CreateKey(m);\n"
           "  if (!velmoraclient::StringOrEmpty(m.Boot).empty()) {\n"
           "    key.fingerprint = client.SealedFingerprint(key.fingerprint);\n"
           "  }\n"
           "  return key;\n"
           "}\n",
       }) {
    EXPECT_NE(h.find(want), std::string::npos) << want << "\n---\n" << h;
  }
}

TEST(TfgenSealedKey, AKeyWithoutItWritesNoSealedForm) {
  auto r = LoadSealedKey("{scope: \"velmora_thing/{name}\", fingerprint: [name]}");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string h = Emit(*r, "codegen/thing.yaml").at("resource_thing_api.h");
  EXPECT_EQ(h.find("SealedCreateKey"), std::string::npos) << h;
  // The client header is needed for the clientBase parameter of the sealed form, so it must go
  // when that form does.
  EXPECT_EQ(h.find("client_base.h"), std::string::npos) << h;
}

// ReadSealedWhen refuses an unknown attribute, two that are no sensitive string, and a list in
// place of a name. In the last case sealed_when itself is valid, but the fingerprint takes `pin`,
// a second secret.
TEST(TfgenSealedKey, RefusesASealThatDoesNotFit) {
  const struct {
    std::string key;
    std::string error;
  } cases[] = {
      {"{scope: \"t/{name}\", fingerprint: [name], sealed_when: nope}", "sealed_when: no attribute \"nope\""},
      {"{scope: \"t/{name}\", fingerprint: [name], sealed_when: size}", "sealed_when: size is no secret text"},
      {"{scope: \"t/{name}\", fingerprint: [name], sealed_when: pin}", "sealed_when: pin is no secret text"},
      {"{scope: \"t/{name}\", fingerprint: [name], sealed_when: [boot]}", "sealed_when names the secret attribute"},
      // Only the secret it names is sealed; another stays refused.
      {"{scope: \"t/{name}\", fingerprint: [name, pin], sealed_when: boot}", "pin is a secret"},
  };
  for (const auto& c : cases) {
    auto r = LoadSealedKey(c.key);
    ASSERT_FALSE(r.has_value()) << c.key;
    // The file and the key's step must come first, so that the reader is led to the entry under
    // `keys:` whichever check refused it.
    EXPECT_TRUE(r.error().Text().starts_with("thing.yaml: api: keys: create: ")) << r.error().Text();
    EXPECT_NE(r.error().Text().find(c.error), std::string::npos) << c.key << ": " << r.error().Text();
  }
}

// The key under `keys:` is valid by itself. The refusal comes from `key: deterministic` in the
// create, which does not ask for the sealed form although sealed_when is set; `key: sealed`,
// tested further down, is what the create has to say.
TEST(TfgenSealedKey, RefusesAFrameCreateUnderTheSealedKey) {
  std::string text =
      "type: velmora_thing\napi:\n  file: things\n  record: Thing\n  bodies: {create: CreateThingRequest}\n"
      "  keys:\n    create: {scope: \"t/{name}\", fingerprint: [name, boot], sealed_when: boot}\n"
      "  create: {call: CreateThing, body: create, summary: Create thing, noun: thing, key: deterministic, "
      "what: velmora_thing create, answer: JSON201}\n"
      "attributes:\n  id: {kind: string, computed: true, api: id}\n"
      "  name: {kind: string, required: true, api: name}\n"
      "  boot: {kind: string, optional: true, sensitive: true, api: boot}\n";
  auto r = LoadResource({.file = "thing.yaml", .text = text});
  ASSERT_FALSE(r.has_value());
  EXPECT_NE(r.error().Text().find("thing.yaml: api: create: its key is sealed while it holds a secret"),
            std::string::npos)
      << r.error().Text();
}


// The update step names no key: the one under `keys: update` is taken, and its sealed_when is
// enough to choose SealedUpdateKey. A create differs in that it has to say `key: sealed` itself.
TEST(TfgenSealedKey, AFrameUpdateAtItsUpdateTimeSendsUnderTheSealedKey) {
  std::string text =
      "type: velmora_thing\napi:\n  file: things\n  record: Thing\n  area: things\n"
      "  bodies: {update: UpdateThingRequest}\n"
      "  keys:\n    update: {scope: \"t/update/{id}\", fingerprint: [name, boot], sealed_when: boot}\n"
      "  read: {call: GetThing, path: [id], summary: Read thing}\n"
      "  update: {call: UpdateThing, path: [id], body: update, summary: Update thing, at: update_time, "
      "what: velmora_thing update}\n"
      "attributes:\n  id: {kind: string, computed: true, api: id}\n"
      "  name: {kind: string, required: true, api: name}\n"
      "  boot: {kind: string, optional: true, sensitive: true, api: boot}\n";
  auto r = LoadResource({.file = "thing.yaml", .text = text});
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  // All the emitted files are joined, so the test does not depend on which of them holds the
  // update.
  std::string all;
  for (const auto& [name, code] : Emit(*r, "codegen/thing.yaml")) all += code;
  EXPECT_NE(all.find("    const common::IdempotencyInputs key = SealedUpdateKey(t.client, plan);\n"),
            std::string::npos)
      << all;
}

// The head, the create and the attributes stay the same for all three descriptions and only the
// `keys:` section changes, so that section alone decides between acceptance and refusal.
TEST(TfgenSealedKey, ASealedFrameCreateSendsUnderTheDescriptionsSealedKey) {
  const std::string head =
      "type: velmora_thing\napi:\n  file: things\n  record: Thing\n  area: things\n"
      "  bodies: {create: CreateThingRequest}\n";
  const std::string create =
      "  create: {call: CreateThing, body: create, summary: Create thing, noun: thing, key: sealed, "
      "what: velmora_thing create, answer: JSON201}\n";
  const std::string attributes =
      "attributes:\n  id: {kind: string, computed: true, api: id}\n"
      "  name: {kind: string, required: true, api: name}\n"
      "  boot: {kind: string, optional: true, sensitive: true, api: boot}\n";
  auto r = LoadResource({.file = "thing.yaml",
                         .text = head + "  keys:\n    create: {scope: \"t/{name}\", fingerprint: [name, boot], "
                                        "sealed_when: boot}\n" + create + attributes});
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  std::string all;
  for (const auto& [name, code] : Emit(*r, "codegen/thing.yaml")) all += code;
  EXPECT_NE(all.find(".key = SealedCreateKey(t.client, m)"), std::string::npos) << all;

  // Without a key of the description sealed_when its secret, the create names its own.
  for (const std::string& keys : {std::string(), std::string("  keys:\n    create: {scope: \"t/{name}\", "
                                                            "fingerprint: [name]}\n")}) {
    // The first round has no `keys:` section, the second a create key without sealed_when. In
    // neither is there a SealedCreateKey to call, as SealedKeyFunction writes nothing for a key
    // without sealed_when.
    auto refused = LoadResource({.file = "thing.yaml", .text = head + keys + create + attributes});
    ASSERT_FALSE(refused.has_value()) << keys;
    EXPECT_NE(refused.error().Text().find("thing.yaml: api: create: key: sealed names the area's inputs or request, "
                                          "or keys: gives the create's key sealed_when its secret"),
              std::string::npos)
        << refused.error().Text();
  }
}

}  // namespace
}  // namespace tfgen
