/*
 * Loads small descriptions of one type through LoadResource and checks what becomes of their
 * `keys:`. Accepted ones are compared as the expressions stored in `r->api->keys` or as the source
 * text Emit writes to `resource_thing_api.h`, refused ones by a fragment of their error. Three
 * loaders wrap the YAML a test supplies in a fixed frame, and differ in the bodies and attributes
 * they declare. The pieces are joined as they are, so a test has to bring the right indentation
 * and the closing newline itself.
 */
#include <gtest/gtest.h>

#include <string>

#include "tools/tfgen/emitter.h"
#include "tools/tfgen/loader.h"

namespace tfgen {
namespace {

// A description of the type velmora_thing with `keys` under its `api:`
// section and `create` as its create step, when given.
base::Result<Resource> LoadKeys(const std::string& keys, const std::string& create = "") {
  // `keys` lands below `  keys:`, so its lines start with four spaces. The only body declared is
  // the create's, which is why an update's key in these tests may leave out project_id without a
  // not_in_key entry.
  std::string text =
      "type: velmora_thing\napi:\n  file: things\n  record: Thing\n  bodies: {create: CreateThingRequest}\n";
  text += "  keys:\n" + keys;
  if (!create.empty()) text += "  create: " + create + "\n";
  // The attributes cover the cases the reader tells apart: ratio, counts and spec have no text for
  // their kind, password is a secret and spec.size is nested, while the plain strings, enabled,
  // size, tags, zones and names can be used as they stand.
  text += R"(attributes:
  id: {kind: string, computed: true, api: id}
  project_id: {kind: string, required: true, api: projectId}
  name: {kind: string, required: true, api: name}
  enabled: {kind: bool, optional: true, api: enabled}
  size: {kind: int64, optional: true, api: size}
  ratio: {kind: float64, optional: true, api: ratio}
  tags: {kind: map, element: string, optional: true, api: tags}
  zones: {kind: list, element: string, optional: true, api: zones}
  names: {kind: set, element: string, optional: true, api: names}
  counts: {kind: list, element: int64, optional: true, api: counts}
  password: {kind: string, optional: true, sensitive: true, api: password}
  spec:
    kind: single_nested
    optional: true
    attributes:
      size: {kind: int64, optional: true}
)";
  return LoadResource({.file = "thing.yaml", .text = text});
}

TEST(TfgenKeys, ReadsTheScopeAndEachInputByItsKind) {
  auto r = LoadKeys(R"(    create: {scope: "velmora_thing/{project_id}/{name}", fingerprint: [name, enabled, size]}
    update:
      scope: "velmora_thing/update/{id}"
      fingerprint: [name]
      extras: [size, enabled, tags, zones, names]
)");
  // The streamed error is evaluated only when the assertion fails, so a Resource that loaded is
  // not asked for an error it does not hold.
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const auto& keys = r->api->keys;
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys[0].function, "CreateKey");
  // The scope splits at its braces into four parts: the literal up to the first `{`, project_id,
  // the `/` between, and name. No empty literal follows, since the text ends with `{name}`.
  EXPECT_EQ(keys[0].scope, (std::vector<std::string>{"\"velmora_thing/\"", "velmoraclient::StringOrEmpty(m.ProjectId)",
                                                     "\"/\"", "velmoraclient::StringOrEmpty(m.Name)"}));
  EXPECT_EQ(keys[0].fingerprint,
            (std::vector<std::string>{"velmoraclient::StringOrEmpty(m.Name)", "velmoraclient::BoolToStr(m.Enabled)",
                                      "velmoraclient::Int64OrZero(m.Size)"}));
  EXPECT_TRUE(keys[0].extras.empty());
  EXPECT_EQ(keys[1].function, "UpdateKey");
  // The scalars pass their field alone; the map, the list and the set add a text, each through its
  // own function. The order is the one the key lists, size before enabled, and not the one in
  // which the attributes are declared.
  EXPECT_EQ(keys[1].extras, (std::vector<std::string>{
                                "velmoraclient::Extra(\"size\", m.Size)",
                                "velmoraclient::Extra(\"enabled\", m.Enabled)",
                                "velmoraclient::Extra(\"tags\", m.Tags, common::TagsFingerprint(m.Tags))",
                                "velmoraclient::Extra(\"zones\", m.Zones, common::ListText(m.Zones))",
                                "velmoraclient::Extra(\"names\", m.Names, common::SetText(m.Names))",
                            }));
}

TEST(TfgenKeys, RefusesWhatAKeyCannotHold) {
  // Each key is wrong in one way, so the fragment shows which check answered. `spec.size` is not
  // found among the top-level names, whereas `spec` is found but has no text. In `t/{name` the
  // search for the closing brace finds none, and in `t/name}` the brace turns up outside a pair.
  // `salt` is refused before the scope is read, and `delete` before its mapping is looked at.
  const struct {
    std::string keys;
    std::string error;
  } cases[] = {
      {"    create: {scope: \"t/{nope}\", fingerprint: [name]}\n", "api: keys: create: scope: no attribute \"nope\""},
      {"    create: {scope: \"t/{name}\", fingerprint: [nope]}\n", "api: keys: create: fingerprint: no attribute"},
      {"    create: {scope: \"t/{name}\", fingerprint: [spec.size]}\n", "spec.size is nested"},
      {"    create: {scope: \"t/{name}\", fingerprint: [spec]}\n", "spec has no fingerprint text for its kind"},
      {"    create: {scope: \"t/{name}\", fingerprint: [ratio]}\n", "ratio has no fingerprint text"},
      {"    create: {scope: \"t/{name}\", fingerprint: [counts]}\n", "counts has no fingerprint text"},
      {"    update: {scope: \"t/{id}\", fingerprint: [name], extras: [password]}\n", "password is a secret"},
      {"    create: {scope: \"t/{size}\", fingerprint: [name]}\n", "scope: size is not a string"},
      {"    create: {scope: \"t/{name\", fingerprint: [name]}\n", "a '{' without its '}'"},
      {"    create: {scope: \"t/name}\", fingerprint: [name]}\n", "a '}' without its '{'"},
      {"    create: {scope: \"t/{name}\"}\n", "fingerprint lists the attributes"},
      {"    create: {fingerprint: [name]}\n", "scope is a text"},
      {"    create: {scope: \"t\", fingerprint: [name], salt: x}\n", "unknown key \"salt\""},
      {"    delete: {scope: \"t\", fingerprint: [name]}\n", "a key is the create's or the update's"},
  };
  for (const auto& c : cases) {
    auto r = LoadKeys(c.keys);
    // This has to be an assertion, because r.error() may be read only when the load failed. It
    // also ends the test at the first key that loads, so the cases after it do not run.
    ASSERT_FALSE(r.has_value()) << c.keys;
    // The prefix is tested apart from the fragment: KeyReader's own text starts at `keys: `, and
    // the file and section are put in front of it afterwards.
    EXPECT_TRUE(r.error().Text().starts_with("thing.yaml: api: keys: ")) << r.error().Text();
    EXPECT_NE(r.error().Text().find(c.error), std::string::npos) << c.keys << ": " << r.error().Text();
  }
}

TEST(TfgenKeys, WritesEachKeyAsAFunctionOfTheModel) {
  // The create has no extras and the update has some, which covers both layouts of KeyFunctions: a
  // single list opened on the line of the call, or two lists that start on lines of their own.
  auto r = LoadKeys(R"(    create: {scope: "velmora_thing/{project_id}/{name}", fingerprint: [project_id, name]}
    update: {scope: "velmora_thing/update/{id}", fingerprint: [name], extras: [enabled, tags]}
)");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string h = Emit(*r, "codegen/thing.yaml").at("resource_thing_api.h");
  // Each text has to match as one unbroken run, so the first also fixes the order of the headers
  // and that nothing stands between them. model_values.h is there because the update's tags go
  // through common::TagsFingerprint.
  for (const char* want : {
           "#include \"internal/resources/common/idempotency_inputs.h\"\n"
           "#include \"internal/resources/common/model_values.h\"\n"
           "#include \"internal/velmoraclient/idempotency.h\"\n",
           "// The create's idempotency inputs: the scope \"velmora_thing/{project_id}/{name}\" and the fingerprint of "
           "its inputs.\n"
           "inline common::IdempotencyInputs CreateKey(const ThingModel& m) {\n"
           "  return {\n"
           "      .scope = \"velmora_thing/\" + velmoraclient::StringOrEmpty(m.ProjectId) + \"/\" + "
           "velmoraclient::StringOrEmpty(m.Name),\n"
           "      .fingerprint = velmoraclient::Fingerprint({\n"
           "              velmoraclient::StringOrEmpty(m.ProjectId),\n"
           "              velmoraclient::StringOrEmpty(m.Name),\n"
           "          }),\n"
           "  };\n"
           "}\n",
           "inline common::IdempotencyInputs UpdateKey(const ThingModel& m) {\n"
           "  return {\n"
           "      .scope = \"velmora_thing/update/\" + velmoraclient::StringOrEmpty(m.Id),\n"
           "      .fingerprint = velmoraclient::Fingerprint(\n"
           "          {\n"
           "              velmoraclient::StringOrEmpty(m.Name),\n"
           "          },\n"
           "          {\n"
           "              velmoraclient::Extra(\"enabled\", m.Enabled),\n"
           "              velmoraclient::Extra(\"tags\", m.Tags, common::TagsFingerprint(m.Tags)),\n"
           "          }),\n"
           "  };\n"
           "}\n",
       }) {
    EXPECT_NE(h.find(want), std::string::npos) << want << "\n---\n" << h;
  }
  // No input is a list or a set, so the header for ListText and SetText must stay out.
  EXPECT_EQ(h.find("list_text.h"), std::string::npos) << h;
}

// A type created from one of two sources, each its body, with a list of
// nested mappings.
base::Result<Resource> LoadSourcedKeys(const std::string& keys) {
  // No body here is called create. The creates send from_copy or from_scratch, so their keys go by
  // those names.
  return LoadResource({.file = "thing.yaml",
                       .text = "type: velmora_thing\napi:\n  file: things\n  record: Thing\n"
                               "  bodies: {from_copy: CopyThingRequest, from_scratch: CreateThingRequest, "
                               "update: UpdateThingRequest}\n  keys:\n" +
                               keys + R"(attributes:
  id: {kind: string, computed: true, api: id}
  name: {kind: string, required: true, api: name}
  source_id: {kind: string, optional: true}
  mapping:
    kind: list_nested
    optional: true
    attributes:
      index: {kind: int64, required: true}
      volume_id: {kind: string, required: true}
      keep: {kind: bool, optional: true}
      weight: {kind: float64, optional: true}
  secret_mapping:
    kind: list_nested
    optional: true
    sensitive: true
    attributes:
      index: {kind: int64, required: true}
)"});
}

TEST(TfgenKeys, EachCreateBodyHasAKey) {
  // source_id has no `api` mapping and still serves as an input, since a key asks only for a
  // top-level attribute with a text. Its place in the scope needs a string as well, which it is.
  auto r = LoadSourcedKeys(R"(    from_copy:
      scope: "velmora_thing/{source_id}/{name}"
      fingerprint: [name, source_id]
    from_scratch: {scope: "velmora_thing/{name}", fingerprint: [name]}
)");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string h = Emit(*r, "codegen/thing.yaml").at("resource_thing_api.h");
  // For a body's key the generated comment reads `The from_copy create's`, where a plain create's
  // reads `The create's`. The function's name is the body's in camel case with `Key` added.
  for (const char* want : {
           "// The from_copy create's idempotency inputs: the scope \"velmora_thing/{source_id}/{name}\" and the "
           "fingerprint of its inputs.\n"
           "inline common::IdempotencyInputs FromCopyKey(const ThingModel& m) {\n",
           "inline common::IdempotencyInputs FromScratchKey(const ThingModel& m) {\n",
       }) {
    EXPECT_NE(h.find(want), std::string::npos) << want << "\n---\n" << h;
  }

  // The name is neither create, update nor a declared body, so the refusal comes from Read, before
  // the scope and fingerprint are looked at.
  const struct {
    std::string keys;
    std::string error;
  } refused[] = {
      {"    from_elsewhere: {scope: t, fingerprint: [name]}\n",
       "api: keys: \"from_elsewhere\": a key is the create's or the update's"},
  };
  for (const auto& c : refused) {
    auto bad = LoadSourcedKeys(c.keys);
    ASSERT_FALSE(bad.has_value()) << c.keys;
    EXPECT_NE(bad.error().Text().find("thing.yaml: " + c.error), std::string::npos) << bad.error().Text();
  }
}

TEST(TfgenKeys, ACreateUnderAGivenKeyTakesItFromCreateKey) {
  const std::string key = "    create: {scope: \"velmora_thing/{name}\", fingerprint: [name]}\n";
  // With a create's key given, `key: deterministic` makes ReadStepKey set the step's inputs to
  // CreateKey, and the emitted step then calls `CreateKey(m)`.
  auto r = LoadKeys(key,
                    "{call: CreateThing, body: create, summary: Create thing, noun: thing, key: deterministic, "
                    "what: velmora_thing create, answer: JSON201}");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string h = Emit(*r, "codegen/thing.yaml").at("resource_thing_api.h");
  EXPECT_NE(h.find("{.what = \"velmora_thing create\", .key = CreateKey(m), .noun = \"thing\"}"), std::string::npos)
      << h;
  // The key comes before the frame that calls it.
  EXPECT_LT(h.find("CreateKey(const ThingModel& m)"), h.find("struct Frame"));
  // A deterministic create takes its key from keys: alone.
  auto none = LoadResource({.file = "thing.yaml",
                            .text = "type: velmora_thing\napi:\n  file: things\n  record: Thing\n"
                                    "  bodies: {create: CreateThingRequest}\n"
                                    "  create: {call: CreateThing, body: create, summary: S, noun: n, "
                                    "key: deterministic, answer: JSON201}\n"
                                    "attributes:\n  name: {kind: string, required: true, api: name}\n"});
  // Without `keys:` the step's inputs stay empty while its choice is deterministic, which is the
  // mismatch ReadStepKey refuses.
  ASSERT_FALSE(none.has_value());
  EXPECT_NE(none.error().Text().find("a deterministic key is given under keys"), std::string::npos)
      << none.error().Text();
}

TEST(TfgenKeys, AResourceWhoseStepsAreItsOwnMayGiveItsKeysAlone) {
  // There is no record, no body and no `api` mapping on an attribute, so the keys are all that the
  // `api:` section offers.
  auto r = LoadResource({.file = "thing.yaml", .text = R"(type: velmora_thing
api:
  file: things
  keys:
    create: {scope: "velmora_thing/{project_id}/{name}", fingerprint: [name]}
attributes:
  project_id: {kind: string, required: true}
  name: {kind: string, required: true}
)"});
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string h = Emit(*r, "codegen/thing.yaml").at("resource_thing_api.h");
  EXPECT_NE(h.find("inline common::IdempotencyInputs CreateKey(const ThingModel& m) {"), std::string::npos) << h;
  // Both spellings of Sync are looked for, as neither may be written for a section that holds keys
  // alone.
  EXPECT_EQ(h.find("inline void Sync("), std::string::npos) << h;
  EXPECT_EQ(h.find("static constexpr auto Sync"), std::string::npos) << h;
  // With the keys gone too, the section names only its file, and the loader refuses it.
  auto bare = LoadResource({.file = "thing.yaml", .text = "type: velmora_thing\napi:\n  file: things\n"
                                                          "attributes:\n  name: {kind: string, required: true}\n"});
  ASSERT_FALSE(bare.has_value());
  EXPECT_NE(bare.error().Text().find("name a record, a body or keys"), std::string::npos) << bare.error().Text();
}

TEST(TfgenKeys, AnInputsTextMayBeTheAreasFunctionOfTheModel) {
  // name is used in the scope and the fingerprint, size in the fingerprint and spec as an extra,
  // so an area's function is tried in each part. project_id and enabled have no entry under
  // `texts:` and keep the form of their kind.
  auto r = LoadKeys(R"(    create:
      scope: "velmora_thing/{project_id}/{name}"
      fingerprint: [name, size]
      extras: [enabled, spec]
      texts: {name: things::keyName, size: things::keySize, spec: things::keySpec}
)");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const auto& key = r->api->keys[0];
  // The one text stands wherever its input does: the scope and the fingerprint.
  EXPECT_EQ(key.scope, (std::vector<std::string>{"\"velmora_thing/\"", "velmoraclient::StringOrEmpty(m.ProjectId)",
                                                 "\"/\"", "::things::keyName(m)"}));
  EXPECT_EQ(key.fingerprint, (std::vector<std::string>{"::things::keyName(m)", "::things::keySize(m)"}));
  // An extra keeps its label and is written while its value is set; an
  // object, which has no text of its kind, takes the area's.
  EXPECT_EQ(key.extras, (std::vector<std::string>{"velmoraclient::Extra(\"enabled\", m.Enabled)",
                                                  "velmoraclient::Extra(\"spec\", m.Spec, ::things::keySpec(m))"}));
  // The key these go into has name and size as inputs. tags is a real attribute but not one of
  // them, so its function would go unused. password is refused as a secret although its function
  // is well formed, and `keySize` names no area.
  const struct {
    std::string texts;
    std::string error;
  } refused[] = {
      {"{nope: things::f}", "api: keys: create: texts: no attribute \"nope\""},
      {"{password: things::f}", "api: keys: create: texts: password is a secret"},
      {"{size: keySize}", "api: keys: create: texts: size names the area's function"},
      {"{tags: things::f}", "api: keys: create: texts: tags is no input of the key"},
      {"[name]", "api: keys: create: texts: maps inputs to the area's functions"},
  };
  for (const auto& c : refused) {
    auto bad = LoadKeys("    create: {scope: \"t/{name}\", fingerprint: [name, size], texts: " + c.texts + "}\n");
    ASSERT_FALSE(bad.has_value()) << c.texts;
    EXPECT_NE(bad.error().Text().find(c.error), std::string::npos) << c.texts << ": " << bad.error().Text();
  }
}

// A description of velmora_thing whose update sends `update`'s body, under
// the update's key `key` (the lines under `update:` of `keys:`).
base::Result<Resource> LoadUpdateKey(const std::string& key) {
  // `key` goes below `update:`, so its lines start with six spaces. name is limited to the create
  // by `send: [create]`, while description, size and spec reach the update as well. spec has a
  // mapping of its own, so SentIn answers for it without looking at its member.
  return LoadResource({.file = "thing.yaml", .text = R"(type: velmora_thing
api:
  file: things
  record: Thing
  bodies: {create: CreateThingRequest, update: UpdateThingRequest}
  keys:
    update:
)" + key + R"(attributes:
  id: {kind: string, computed: true, api: id}
  name: {kind: string, required: true, api: {field: name, send: [create]}}
  description: {kind: string, optional: true, api: description}
  size: {kind: int64, optional: true, api: size}
  spec:
    kind: single_nested
    optional: true
    api: spec
    attributes:
      size: {kind: int64, optional: true, api: size}
)"});
}

TEST(TfgenKeys, AnUpdatesKeyHoldsEachInputItsBodySendsOrNamesItLeftOut) {
  // No key here holds name, and the first cases load all the same because the update does not send
  // it; excusing it under not_in_key is refused for that very reason. The key with description
  // alone in its fingerprint shows that the names left out are gathered into one message, in the
  // order of the attributes. spec needs a function under `texts:` wherever it is an input, being
  // an object.
  const struct {
    std::string key;
    std::string error;  // "" when the description loads
  } cases[] = {
      // Each input the update sends is in the key: its fingerprint, extras or
      // scope; the create's name is no update's input.
      {"      {scope: \"t/{id}\", fingerprint: [description, spec], extras: [size], texts: {spec: t::specText}}\n", ""},
      {"      {scope: \"t/{id}/{description}\", fingerprint: [size, spec], texts: {spec: t::specText}}\n", ""},
      // A description the update sends and its key leaves out: a replay of an
      // update that changed only it would answer the earlier one.
      {"      {scope: \"t/{id}\", fingerprint: [size, spec], texts: {spec: t::specText}}\n",
       "api: keys: update: the update's body \"update\" sends description, which its key leaves out"},
      {"      {scope: \"t/{id}\", fingerprint: [description]}\n", "sends size, spec, which its key leaves out"},
      // Left out on purpose, by name and with the reason.
      {"      scope: \"t/{id}\"\n      fingerprint: [description, size]\n"
       "      not_in_key: {spec: the platform takes the spec once; a changed one is refused before the call}\n",
       ""},
      {"      {scope: \"t/{id}\", fingerprint: [description, size], not_in_key: {spec: \"\"}}\n",
       "not_in_key: spec: the reason it is left out is a text"},
      {"      {scope: \"t/{id}\", fingerprint: [description, size], not_in_key: [spec]}\n",
       "not_in_key: maps each input left out to the reason"},
      {"      {scope: \"t/{id}\", fingerprint: [description, size, spec], texts: {spec: t::specText},\n"
       "       not_in_key: {size: x}}\n",
       "not_in_key: size is in the key"},
      {"      {scope: \"t/{id}\", fingerprint: [description, size, spec], texts: {spec: t::specText},\n"
       "       not_in_key: {name: x}}\n",
       "not_in_key: the update sends no name"},
      {"      {scope: \"t/{id}\", fingerprint: [description, size, spec], texts: {spec: t::specText},\n"
       "       not_in_key: {nope: x}}\n",
       "not_in_key: no attribute \"nope\""},
  };
  for (const auto& c : cases) {
    auto r = LoadUpdateKey(c.key);
    // A case that should load ends here, since the checks below read the error of a failed load.
    if (c.error.empty()) {
      EXPECT_TRUE(r.has_value()) << c.key << ": " << r.error().Text();
      continue;
    }
    ASSERT_FALSE(r.has_value()) << c.key;
    EXPECT_NE(r.error().Text().find(c.error), std::string::npos) << c.key << ": " << r.error().Text();
  }
  // A create's key names no inputs left out: it holds what the create decides.
  auto create = LoadKeys("    create: {scope: \"t/{name}\", fingerprint: [name], not_in_key: {size: x}}\n");
  ASSERT_FALSE(create.has_value());
  EXPECT_NE(create.error().Text().find("api: keys: create: not_in_key: an update's key names"), std::string::npos)
      << create.error().Text();
}

}  // namespace
}  // namespace tfgen
