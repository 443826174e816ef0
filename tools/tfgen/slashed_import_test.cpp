/*
 * Checks the Import function generated for an identifier split at its slashes, and the errors for
 * forms that do not fit. LoadImported places the form under test in a thing's description, so
 * ReadSlashedImport runs as part of LoadResource. The accepted form is followed into the emitted
 * header, the refused ones into the error's text.
 */
#include "tools/tfgen/slashed_import.h"

#include <gtest/gtest.h>

#include <string>

#include "tools/tfgen/emitter.h"
#include "tools/tfgen/loader.h"

namespace tfgen {
namespace {

// A thing of the area `things` imported by `import`.
base::Result<Resource> LoadImported(const std::string& import) {
  // `import` is the flow mapping alone, since the key before it and the newline after it are added
  // here. The int64 attribute `size` is there for the refusals: a part can name it and still not
  // be a string attribute.
  return LoadResource({.file = "thing.yaml",
                       .text = "type: velmora_thing\napi:\n  file: things\n  record: Thing\n  area: things\n"
                               "  read: {call: GetThing, path: [project_id, parent_id, id], summary: Read thing}\n"
                               "  import: " +
                               import +
                               "\nattributes:\n"
                               "  id: {kind: string, computed: true, api: id}\n"
                               "  parent_id: {kind: string, required: true}\n"
                               "  project_id: {kind: string, optional: true, computed: true}\n"
                               "  size: {kind: int64, optional: true}\n"});
}

std::string ImportedThingHeader(const Resource& r) { return Emit(r, "codegen/thing.yaml").at("resource_thing_api.h"); }

TEST(TfgenSlashedImport, TheFrameImportsEachPartAsGiven) {
  auto r = LoadImported("{slashed: {parts: [project_id, parent_id, id], summary: Import thing, "
                        "detail: \"import id must be <projectId>/<parentId>/<id>\"}}");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string h = ImportedThingHeader(*r);
  EXPECT_NE(h.find("#include \"internal/resources/common/project_scoped_id.h\"\n"), std::string::npos) << h;
  // The parts come out in the order of the form, which is that of the identifier between its
  // slashes, and not in the order of the attributes, where id comes first and project_id third.
  EXPECT_NE(h.find("  static void Import(const base::Context&, const tf::resource::ImportStateRequest& req,\n"
                   "                     tf::resource::ImportStateResponse& resp, std::string_view) {\n"
                   "    common::ImportSlashedParts(req, resp, {\"project_id\", \"parent_id\", \"id\"}, "
                   "\"Import thing\",\n"
                   "                               \"import id must be <projectId>/<parentId>/<id>\");\n"
                   "  }\n"),
            std::string::npos)
      << h;
  // The parts are arguments of the call, so no kImportParts constant may appear beside it.
  EXPECT_EQ(h.find("kImportParts"), std::string::npos) << h;
}

TEST(TfgenSlashedImport, AWrongUseIsRefusedWithTheFileAndTheKey) {
  // `size` exists as an int64 and `other` does not exist, yet both get the same message. A list of
  // one, [id], fails on the count before its name is looked at; [id, id] passes the count and the
  // check for a string attribute, then fails at its second entry.
  const struct {
    std::string import;
    std::string error;
  } cases[] = {
      {"{slashed: [project_id, id]}", "thing.yaml: api: import: slashed: a mapping of its parts, its summary and"},
      {"{slashed: {parts: [project_id, id], summary: Import thing}}",
       "thing.yaml: api: import: slashed: a mapping of its parts, its summary and its detail"},
      {"{slashed: {parts: [id], summary: Import thing, detail: d}}",
       "thing.yaml: api: import: slashed: parts names two string attributes or more"},
      {"{slashed: {parts: [project_id, size], summary: Import thing, detail: d}}",
       "thing.yaml: api: import: slashed: parts: \"size\" is not a string attribute"},
      {"{slashed: {parts: [project_id, other], summary: Import thing, detail: d}}",
       "thing.yaml: api: import: slashed: parts: \"other\" is not a string attribute"},
      {"{slashed: {parts: [id, id], summary: Import thing, detail: d}}",
       "thing.yaml: api: import: slashed: parts: id is named twice"},
  };
  for (const auto& c : cases) {
    auto r = LoadImported(c.import);
    ASSERT_FALSE(r.has_value()) << c.import;
    // The expected texts start with the file's name, so the place and the reason are checked as
    // one piece.
    EXPECT_NE(r.error().Text().find(c.error), std::string::npos) << r.error().Text();
  }
}

}  // namespace
}  // namespace tfgen
