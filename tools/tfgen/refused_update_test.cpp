// An update no plan reaches, refused in texts of the type's own.
#include <gtest/gtest.h>

#include <string>

#include "tools/tfgen/emitter.h"
#include "tools/tfgen/loader.h"

namespace tfgen {
namespace {

// A thing of the area `things` whose api section ends with `rest`.
base::Result<Resource> LoadRefusingThing(const std::string& rest) {
  // No read is in the base: a case adds it through `rest`, which lets the table below leave it
  // out. The one input, `name`, requires replacement, which is the kind of type a refused update
  // is meant for.
  return LoadResource({.file = "thing.yaml",
                       .text = "type: velmora_thing\napi:\n  file: things\n  record: Thing\n  area: things\n" + rest +
                               "attributes:\n  id: {kind: string, computed: true, api: id}\n"
                               "  name: {kind: string, required: true, api: name,"
                               " plan_modifiers: [requires_replace]}\n"});
}

TEST(TfgenRefusedUpdate, TheUpdateAddsItsErrorAndSendsNothing) {
  auto r = LoadRefusingThing("  read: {call: GetThing, path: [name], summary: Read thing}\n"
                     "  update: {summary: Update thing, refused: \"things are immutable; this is a provider bug\"}\n");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  // The update is optional and is dereferenced on the next line, so the test has to stop here if
  // it is absent.
  ASSERT_TRUE(r->api->update);
  EXPECT_EQ(r->api->update->refused, "things are immutable; this is a provider bug");
  const std::string h = Emit(*r, "codegen/thing.yaml").at("resource_thing_api.h");
  // The summary constant and the function are looked for separately, as other members may stand
  // between them. Together they show where the two texts go: the summary becomes kUpdate, and the
  // detail appears twice, in the diagnostic and in the failed answer.
  for (const char* want : {
           "  static constexpr const char* kUpdate = \"Update thing\";\n",
           "  // Every input replaces the object: an update is refused, and nothing is sent.\n"
           "  template <class Tools>\n"
           "  static auto Update(const Tools& t, const base::Context& ctx, const Model&, const Model& prior,\n"
           "                     tf::diag::Diagnostics& diags) {\n"
           "    diags.AddError(kUpdate, \"things are immutable; this is a provider bug\");\n"
           "    using Answer = decltype(Get(t, ctx, prior));\n"
           "    return Answer(base::Fail(\"things are immutable; this is a provider bug\"));\n"
           "  }\n",
       }) {
    EXPECT_NE(h.find(want), std::string::npos) << want << "\n---\n" << h;
  }
  // Client calls are generated with the suffix WithResponse, so finding this name would mean that
  // the update sends something.
  EXPECT_EQ(h.find("UpdateThingWithResponse"), std::string::npos) << h;
}

TEST(TfgenRefusedUpdate, RefusesARefusalWithoutItsTextsOrBesideAnotherUpdate) {
  // Kept apart from the base so that the first case can omit it; the others need it to get past
  // the check for a read or to show that the read is not what they fail on.
  const std::string read = "  read: {call: GetThing, path: [name], summary: Read thing}\n";
  // The cases follow single rules of ReadRefusedUpdate. `refused: no` counts as a text, because
  // yaml-cpp keeps it as the scalar "no", while `[no]` is a sequence and is refused. Adding `call`
  // makes three entries where two are allowed. The last case has a valid read and valid texts, so
  // the Update hook is what is left to refuse.
  const struct {
    std::string rest;
    std::string error;
  } cases[] = {
      {"  update: {summary: Update thing, refused: no}\n",
       "thing.yaml: api: update: a refused update answers as the read: name read or a Get hook"},
      {read + "  update: {summary: Update thing, refused: [no]}\n",
       "thing.yaml: api: update: refused is the refusal's detail, a text"},
      {read + "  update: {refused: no}\n",
       "thing.yaml: api: update: a refused update names its error summary, a text (summary)"},
      {read + "  update: {summary: Update thing, refused: no, call: UpdateThing}\n",
       "thing.yaml: api: update: a refused update names only its summary and refused"},
      {"  include: [internal/resources/things/thing.h]\n  hooks: {Update: things::updateThing}\n" + read +
           "  update: {summary: Update thing, refused: no}\n",
       "thing.yaml: api: update: a refused update is no Update hook's"},
  };
  for (const auto& c : cases) {
    auto r = LoadRefusingThing(c.rest);
    ASSERT_FALSE(r.has_value()) << c.rest;
    // A search is enough here, but the expected texts carry the file and section, so the place of
    // the error is checked as well.
    EXPECT_NE(r.error().Text().find(c.error), std::string::npos) << c.rest << ": " << r.error().Text();
  }
}

}  // namespace
}  // namespace tfgen
