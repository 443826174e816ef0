/*
 * Loads small YAML descriptions through LoadResource and checks what becomes of an update that
 * reads again: the lines Emit writes for a good one, and the error text for one that cannot stand.
 * Both tests build their description with LoadThing and differ only in the lines they add to its
 * api section.
 */
#include <gtest/gtest.h>

#include <string>

#include "tools/tfgen/emitter.h"
#include "tools/tfgen/loader.h"

namespace tfgen {
namespace {

// A thing of the area `things` whose api section ends with `rest`.
base::Result<Resource> LoadThing(const std::string& rest) {
  // The text of `rest` lands inside `api:`, so its lines need two spaces of indent and a closing
  // newline; without that newline `attributes:` would run on from its last line.
  return LoadResource({.file = "thing.yaml",
                       .text = "type: velmora_thing\napi:\n  file: things\n  record: Thing\n  area: things\n" + rest +
                               "attributes:\n  id: {kind: string, computed: true, api: id}\n"
                               "  name: {kind: string, required: true, api: name}\n"});
}

TEST(TfgenRereadUpdate, AnUpdateThatReadsAgainIsTheReadsGet) {
  auto r = LoadThing("  read: {call: GetThing, path: [name], summary: Read thing}\n"
                     "  update: {rereads: Update thing}\n");
  // Stops the test here on a failed load, since the lines below dereference the result.
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  ASSERT_TRUE(r->api->update);
  EXPECT_TRUE(r->api->update->rereads);
  const std::string h = Emit(*r, "codegen/thing.yaml").at("resource_thing_api.h");
  for (const char* want : {
           "  static constexpr const char* kUpdate = \"Update thing\";\n",
           "  // No call changes the object: the update reads it again.\n"
           "  template <class Tools>\n"
           "  static auto Update(const Tools& t, const base::Context& ctx, const Model& plan, const Model&,\n"
           "                     tf::diag::Diagnostics&) {\n"
           "    return Get(t, ctx, plan);\n"
           "  }\n",
       }) {
    // Each fragment is searched for whole, indentation and line breaks included, while the rest of
    // the header may change freely.
    EXPECT_NE(h.find(want), std::string::npos) << want << "\n---\n" << h;
  }
}

TEST(TfgenRereadUpdate, RefusesAnUpdateThatCannotReadAgain) {
  // Each case breaks one rule and keeps the others, so the error can come from that rule alone;
  // the hook case, for one, still has its read.
  const struct {
    std::string rest;
    std::string error;
  } cases[] = {
      {"  update: {rereads: Update thing}\n", "thing.yaml: api: update: an update that reads again needs the read"},
      {"  read: {call: GetThing, path: [name], summary: Read thing}\n  update: {rereads: [Update thing]}\n",
       "thing.yaml: api: update: rereads is the update's error summary, a text"},
      {"  read: {call: GetThing, path: [name], summary: Read thing}\n"
       "  update: {rereads: Update thing, call: UpdateThing}\n",
       "thing.yaml: api: update: an update that reads again names only its summary"},
      {"  include: [internal/resources/things/thing.h]\n  hooks: {Update: things::updateThing}\n"
       "  read: {call: GetThing, path: [name], summary: Read thing}\n  update: {rereads: Update thing}\n",
       "thing.yaml: api: update: an update that reads again is no Update hook's"},
  };
  for (const auto& c : cases) {
    auto r = LoadThing(c.rest);
    ASSERT_FALSE(r.has_value()) << c.rest;
    // The expected text need only occur in the error, and `rest` is printed to tell which case
    // failed.
    EXPECT_NE(r.error().Text().find(c.error), std::string::npos) << c.rest << ": " << r.error().Text();
  }
}

}  // namespace
}  // namespace tfgen
