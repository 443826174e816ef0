/*
 * Checks the refused import from description to generated header, and the loader's errors for
 * forms that do not fit. LoadRefused inserts the `import:` lines under test into a description
 * that is otherwise complete. The first test compares the whole generated function, the second the
 * whole error text.
 */
#include "tools/tfgen/refused_import.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "tools/tfgen/emitter.h"
#include "tools/tfgen/loader.h"

namespace tfgen {
namespace {

// A unit's description whose api section also holds `extra` (its lines).
base::Result<Resource> LoadRefused(const std::string& extra) {
  // The base names no import and no hooks, so a failure to load comes from `extra`. Its lines need
  // the two-space indent of the api section and a final newline.
  return LoadResource({.file = "thing.yaml",
                       .text = "type: velmora_thing\napi:\n  file: things\n  record: Thing\n  area: things\n"
                               "  include: [internal/resources/things/values.h]\n"
                               "  read: {call: GetThing, path: [project_id, id], summary: Read thing}\n" +
                               extra +
                               "attributes:\n"
                               "  id: {kind: string, computed: true, api: id}\n"
                               "  project_id: {kind: string, optional: true, computed: true}\n"});
}

TEST(TfgenRefusedImport, TheFramesImportAddsTheErrorInItsTexts) {
  // The detail is escaped twice: once for this C++ literal and once for YAML. The loader therefore
  // holds recreate "it" instead, with plain quotes, and the emitter has to escape them again for
  // the header to compile.
  auto r = LoadRefused("  import: {refused: {summary: Import unsupported, detail: \"recreate \\\"it\\\" instead\"}}\n");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string h = Emit(*r, "codegen/thing.yaml").at("resource_thing_api.h");
  EXPECT_NE(h.find("  // An import the type refuses.\n"
                   "  static void Import(const base::Context&, const tf::resource::ImportStateRequest&,\n"
                   "                     tf::resource::ImportStateResponse& resp, std::string_view) {\n"
                   "    resp.diagnostics.AddError(\"Import unsupported\", \"recreate \\\"it\\\" instead\");\n"
                   "  }\n"),
            std::string::npos)
      << h;
  // A refused import reads no identifier, so the frame must not name an attribute to import into.
  EXPECT_EQ(h.find("kImportAttribute"), std::string::npos) << h;
}

TEST(TfgenRefusedImport, RefusesAFormWithoutItsTextsOrBesideAnImportHook) {
  struct Case {
    const char* extra;
    const char* error;
  };
  // The first two cases fail inside the form: one lacks its detail, the other is a scalar where a
  // mapping belongs. In the third the form is complete and the Import hook beside it is the
  // trouble. In the fourth `refuse` is not a known key, so the answer lists the forms an import
  // can take.
  for (const Case& c : std::initializer_list<Case>{
           {"  import: {refused: {summary: Import unsupported}}\n",
            "thing.yaml: api: import: refused: a mapping of its summary and its detail, two texts"},
           {"  import: {refused: no}\n",
            "thing.yaml: api: import: refused: a mapping of its summary and its detail, two texts"},
           {"  hooks: {Import: things::importThing}\n  import: {refused: {summary: S, detail: D}}\n",
            "thing.yaml: api: hooks: Import is the import; leave out import"},
           {"  import: {refuse: {summary: S, detail: D}}\n",
            "thing.yaml: api: import: parts, attribute, pair, project_and_id, whole, singleton, refused, split, "
            "project_or_default, slashed or project_and_integer"},
       }) {
    auto r = LoadRefused(c.extra);
    ASSERT_FALSE(r.has_value()) << c.extra;
    // Equality, not a search: a form added to the loader's list of imports changes the last case's
    // text and has to be added here too.
    EXPECT_EQ(r.error().Text(), c.error);
  }
}

}  // namespace
}  // namespace tfgen
