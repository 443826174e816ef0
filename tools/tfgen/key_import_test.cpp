/*
 * Checks the import of an object's key, from the `import:` mapping to the Import in the generated
 * header. LoadImported sets the mapping into a fixed description; one test reads the emitted code,
 * the other the errors of mappings that do not fit. The form with `alone` is not exercised here.
 */
#include "tools/tfgen/key_import.h"

#include <gtest/gtest.h>

#include <string>

#include "tools/tfgen/emitter.h"
#include "tools/tfgen/loader.h"

namespace tfgen {
namespace {

// A thing of the area `things`, named by its key, imported by `import`.
base::Result<Resource> LoadImported(const std::string& import) {
  // `import` is the value alone, a mapping in braces on one line, as the key and the newline after
  // it are supplied here.
  return LoadResource({.file = "thing.yaml",
                       .text = "type: velmora_thing\napi:\n  file: things\n  record: Thing\n  area: things\n"
                               "  read: {call: GetThing, path: [key], summary: Read thing}\n"
                               "  import: " +
                               import +
                               "\nattributes:\n"
                               "  id: {kind: string, computed: true}\n"
                               "  key: {kind: string, required: true, api: key}\n"
                               "  size: {kind: int64, optional: true}\n"});
}

std::string ImportedThingHeader(const Resource& r) { return Emit(r, "codegen/thing.yaml").at("resource_thing_api.h"); }

TEST(TfgenKeyImport, TheFrameImportsTheKeyAndRefusesTheEmptyOne) {
  // The detail is quoted because it contains a comma, which would otherwise end the value inside
  // the braces.
  auto r = LoadImported("{whole: [key, id], empty: \"import ID must be the key, e.g. db\"}");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string h = ImportedThingHeader(*r);
  // The generated Import calls a function of the common code, so the header has to include its
  // declaration itself.
  EXPECT_NE(h.find("#include \"internal/resources/common/project_scoped_id.h\"\n"), std::string::npos) << h;
  // Both attributes of `whole` reach the call in the order given, the summary is made from the
  // type's name, and the detail is passed on word for word.
  EXPECT_NE(h.find("  static void Import(const base::Context&, const tf::resource::ImportStateRequest& req,\n"
                   "                     tf::resource::ImportStateResponse& resp, std::string_view) {\n"
                   "    common::ImportWholeKey(req, resp, {\"key\", \"id\"}, \"Import velmora_thing\",\n"
                   "                           \"import ID must be the key, e.g. db\");\n"
                   "  }\n"),
            std::string::npos)
      << h;
  // The import of a whole identifier without the refusal must not be emitted as well.
  EXPECT_EQ(h.find("common::ImportWholeID("), std::string::npos) << h;
}

TEST(TfgenKeyImport, AWrongUseIsRefusedWithTheFileAndTheKey) {
  // The first case has `attribute` in place of `whole`, so there is no key of several attributes
  // to refuse. The last gives `empty` a sequence, which fails as it is no scalar.
  const struct {
    std::string import;
    std::string error;
  } cases[] = {
      {"{attribute: id, empty: \"import ID must be the key\"}",
       "thing.yaml: api: import: empty: refuses the empty key of `whole:`"},
      {"{whole: [key, id], empty: \"\"}", "thing.yaml: api: import: empty: the detail of its refusal, a text"},
      {"{whole: [key, id], empty: [a, b]}", "thing.yaml: api: import: empty: the detail of its refusal, a text"},
  };
  // Each error must carry the file and the path to `empty`, and the test ends at the first mapping
  // that is accepted.
  for (const auto& c : cases) {
    auto r = LoadImported(c.import);
    ASSERT_FALSE(r.has_value()) << c.import;
    EXPECT_NE(r.error().Text().find(c.error), std::string::npos) << r.error().Text();
  }
}

}  // namespace
}  // namespace tfgen
