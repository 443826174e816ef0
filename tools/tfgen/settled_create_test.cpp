/*
 * Loads small YAML descriptions whose create is settled by a named function, then checks that they
 * load, what header text Emit writes, or which error comes back. Generated source is compared
 * character for character, so a change of spacing or line breaks in the emitter fails here too.
 * LoadSettledCreate supplies the rest of the description where the create alone varies; two tests
 * write theirs out in full, one to leave out the read and one to settle a delete.
 */
#include "tools/tfgen/forms.h"

#include <gtest/gtest.h>

#include <string>

#include "tools/tfgen/emitter.h"
#include "tools/tfgen/loader.h"

namespace tfgen {
namespace {

// A description whose create is `create` (lines of the api section), with
// a body `create` for the creates that send one.
base::Result<Resource> LoadSettledCreate(const std::string& create) {
  // Ends inside the api section, after `keys`, so the create appended to it must be indented by
  // two spaces to belong to that section. The scope and fingerprint serve the creates with `key:
  // deterministic`.
  const std::string head = R"(type: velmora_thing
api:
  file: things
  record: Thing
  bodies: {create: ThingCreateRequest}
  read: {call: GetThing, path: [project_id, id], summary: Read thing}
  keys:
    create: {scope: "velmora_thing/{project_id}/{name}", fingerprint: [name]}
)";
  const std::string attributes = R"(attributes:
  id: {kind: string, computed: true, api: id}
  name: {kind: string, required: true, api: name}
  parent_id: {kind: string, required: true}
  project_id: {kind: string, optional: true, computed: true}
)";
  // The caller's lines must end in a newline: `attributes:` has to start a line of its own at
  // column zero, which is what closes the api section.
  return LoadResource({.file = "thing.yaml", .text = head + create + attributes});
}

std::string SettledHeader(const Resource& r) { return Emit(r, "codegen/thing.yaml").at("resource_thing_api.h"); }

TEST(TfgenSettledCreate, ABodyIsSentUnderTheDescriptionsKey) {
  // Follows the keys into the emitted options: `summary` becomes kCreate, `gone_text` becomes
  // .gone, `gone_answer: tracked` becomes GoneAnswer::kTracked, and `answer: JSON202` becomes the
  // pointer to member &::gen::CreateThingResponse::JSON202.
  auto r = LoadSettledCreate(
      "  create: {call: CreateThing, path: [project_id], body: create, summary: Create thing, noun: thing,\n"
      "           key: deterministic, what: velmora_thing create, status: 202, gone_answer: tracked,\n"
      "           gone_text: \"thing {id} is gone after its create\", answer: JSON202,\n"
      "           settle: {by: area::thingStable}}\n");
  // An ASSERT, since the lines below dereference r, which holds no resource after a failed load;
  // the test stops here with the loader's message.
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string h = SettledHeader(*r);
  // Searching for one unbroken text also fixes the order of steps: CreateBody runs first, and an
  // error it adds returns an empty CreatedObject before any call is made. The area's name gets a
  // leading `::` so that it resolves from the global namespace, whichever namespace the header
  // opens. The cast hands the model to the settling function as const, though Create takes it
  // mutable.
  EXPECT_NE(h.find("  static constexpr const char* kCreate = \"Create thing\";\n"
                   "  // The answered object is settled by the area's wait.\n"
                   "  template <class Tools>\n"
                   "  static auto Create(const Tools& t, const base::Context& ctx, Model& m, tf::diag::Diagnostics& "
                   "diags) {\n"
                   "    const ::gen::ThingCreateRequest body = CreateBody(m, diags);\n"
                   "    if (diags.HasError()) return common::CreatedObject<::gen::Thing>{};\n"
                   "    return common::CreateUnderKey(t.client, t.logger, {.what = \"velmora_thing create\", "
                   ".key = CreateKey(m), .noun = \"thing\", .status = 202, .gone = \"thing {id} is gone after its "
                   "create\", .gone_answer = common::GoneAnswer::kTracked},\n"
                   "        [&](const ::gen::RequestEditorFn& editor) {\n"
                   "          return t.client.things->CreateThingWithResponse(ctx, m.ProjectId.ValueString(), body, "
                   "{editor});\n"
                   "        },\n"
                   "        &::gen::CreateThingResponse::JSON202, [&](const ::gen::Thing& made) {\n"
                   "          return ::area::thingStable(t, ctx, static_cast<const Model&>(m), made);\n"
                   "        });\n"
                   "  }\n"),
            std::string::npos)
      << h;
}

TEST(TfgenSettledCreate, AnAnswerWithoutItsRecordIsNamedByTheAreasText) {
  auto r = LoadSettledCreate(
      "  create: {call: CreateThing, path: [project_id], body: create, summary: Create thing, noun: thing,\n"
      "           key: deterministic, what: velmora_thing create, status: 201, answer: JSON201,\n"
      "           settle: {by: area::thingListed, failure: area::thingCreateFailure}}\n");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string h = SettledHeader(*r);
  // Matches the end of the call alone. With `failure`, the settling lambda closes with `},` and
  // the function's name follows as one more argument; without it, as in the test above, the lambda
  // ends the call with `});`.
  EXPECT_NE(h.find("        &::gen::CreateThingResponse::JSON201, [&](const ::gen::Thing& made) {\n"
                   "          return ::area::thingListed(t, ctx, static_cast<const Model&>(m), made);\n"
                   "        },\n"
                   "        ::area::thingCreateFailure);\n"
                   "  }\n"),
            std::string::npos)
      << h;

  // The same create, but `failure` has lost its `area::`. An unqualified name is refused, and the
  // error gives the file, section, step and key.
  r = LoadSettledCreate(
      "  create: {call: CreateThing, path: [project_id], body: create, summary: Create thing, noun: thing,\n"
      "           key: deterministic, what: velmora_thing create, status: 201, answer: JSON201,\n"
      "           settle: {by: area::thingListed, failure: thingCreateFailure}}\n");
  ASSERT_FALSE(r.has_value());
  EXPECT_NE(r.error().Text().find("thing.yaml: api: create: settle: failure names the area's text of an answer "
                                  "without its record"),
            std::string::npos)
      << r.error().Text();
}

TEST(TfgenSettledCreate, ACreateSettledByTheAreaNeedsNoReadCall) {
  // Written out because LoadSettledCreate's text has a `read`. With `key: client_random` it has no
  // `keys` section either. The test asks for a successful load and emits no header.
  auto r = LoadResource({.file = "thing.yaml",
                         .text = "type: velmora_thing\napi:\n  file: things\n  record: Thing\n"
                                 "  bodies: {create: ThingCreateRequest}\n"
                                 "  create: {call: CreateThing, path: [project_id], body: create, summary: Create "
                                 "thing, noun: thing,\n"
                                 "           key: client_random, answer: JSON201, settle: {by: area::thingListed}}\n"
                                 "attributes:\n"
                                 "  id: {kind: string, computed: true, api: id}\n"
                                 "  project_id: {kind: string, optional: true, computed: true}\n"});
  ASSERT_TRUE(r.has_value()) << r.error().Text();
}

TEST(TfgenSettledCreate, RefusesACreateThatDoesNotFit) {
  const std::string head =
      "  create: {call: StartThing, path: [project_id], summary: Thing, key: client_random, answer: JSON202,\n";
  // The head leaves its flow mapping open, and each case adds its keys and the closing brace. None
  // of these creates has a `body`, yet the second case alone expects the error about it. The other
  // four expect the error of their own misfit, so those have to be reported even while the body is
  // missing too.
  const struct {
    std::string create;
    std::string error;
  } cases[] = {
      {head + "           noun: thing, settle: {by: thingSettled}}\n", "settle: by names the area's wait"},
      {head + "           noun: thing, settle: {by: area::thingSettled}}\n",
       "a create settled by the area sends its body"},
      {head + "           noun: thing, settle: {by: area::thingSettled, wait: kThing}}\n",
       "settle: unknown key \"wait\""},
      {head + "           settle: {by: area::thingSettled}}\n",
       "a create settled by the area names its noun, key and answer"},
      {head + "           noun: thing, params: none, settle: {by: area::thingSettled}}\n",
       "a create settled by the area takes no params, wait or at"},
  };
  for (const auto& c : cases) {
    auto r = LoadSettledCreate(c.create);
    ASSERT_FALSE(r.has_value()) << c.create;
    EXPECT_NE(r.error().Text().find("thing.yaml: api: create: "), std::string::npos) << r.error().Text();
    EXPECT_NE(r.error().Text().find(c.error), std::string::npos) << r.error().Text();
  }
}

TEST(TfgenSettledCreate, ASettleByTheAreaIsACreates) {
  // This delete has a call, a path and a summary like a plain one, which leaves `settle` as the
  // key out of place; the error must name the delete step.
  auto r = LoadResource({.file = "thing.yaml",
                         .text = "type: velmora_thing\napi:\n  file: things\n  record: Thing\n"
                                 "  read: {call: GetThing, path: [project_id, id], summary: Read thing}\n"
                                 "  delete: {call: DeleteThing, path: [project_id, id], summary: Delete thing,\n"
                                 "           settle: {by: area::thingSettled}}\n"
                                 "attributes:\n"
                                 "  id: {kind: string, computed: true, api: id}\n"
                                 "  project_id: {kind: string, optional: true, computed: true}\n"});
  ASSERT_FALSE(r.has_value());
  EXPECT_NE(r.error().Text().find("thing.yaml: api: delete: settle is a create's"), std::string::npos)
      << r.error().Text();
}

}  // namespace
}  // namespace tfgen
