/*
 * Runs the split import through the loader and the emitter: one test compares the generated
 * `Import` and its include with exact text, the other feeds misfits and looks for their errors.
 * LoadSplitThing builds the description from an import line and a block of attributes.
 */
#include "tools/tfgen/split_import.h"

#include <gtest/gtest.h>

#include <string>

#include "tools/tfgen/emitter.h"
#include "tools/tfgen/loader.h"

namespace tfgen {
namespace {

// Offers two string attributes to split by, a string id as the identifier, and an int64 limit for
// the case of a wrong kind.
constexpr const char* kSplitThingAttributes =
    "  dimension: {kind: string, required: true}\n"
    "  id: {kind: string, computed: true}\n"
    "  limit: {kind: int64, required: true}\n"
    "  organization_id: {kind: string, required: true}\n";

// A description whose api section ends with `tail` (its lines), of
// `attributes`.
base::Result<Resource> LoadSplitThing(const std::string& tail, const std::string& attributes = kSplitThingAttributes) {
  // `tail` closes the `api` section, so it needs an indent of two spaces and its own newline
  // before `attributes:` follows.
  return LoadResource({.file = "thing.yaml", .text = "type: velmora_thing\napi:\n  file: things\n  record: Thing\n"
                                                     "  read: {call: GetThing, path: [organization_id, dimension], "
                                                     "summary: Read thing}\n" +
                                                         tail + "attributes:\n" + attributes});
}

TEST(TfgenSplitImport, TheFrameImportsEachNamedPartAndTheId) {
  // The parts are listed as organization_id, dimension although the attributes stand the other way
  // round, so the match below also proves that the list's order is kept.
  auto r = LoadSplitThing("  import: {split: [organization_id, dimension]}\n");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string h = Emit(*r, "codegen/thing.yaml").at("resource_thing_api.h");
  EXPECT_NE(h.find("#include \"internal/resources/common/project_scoped_id.h\""), std::string::npos) << h;
  EXPECT_NE(h.find("  static void Import(const base::Context&, const tf::resource::ImportStateRequest& req,\n"
                   "                     tf::resource::ImportStateResponse& resp, std::string_view) {\n"
                   "    common::ImportSplit(req, resp, {\"organization_id\", \"dimension\"}, "
                   "\"Import velmora_thing\");\n"
                   "  }\n"),
            std::string::npos)
      << h;
  // The named form must not bring kImportParts into the header beside its own `Import`.
  EXPECT_EQ(h.find("kImportParts"), std::string::npos) << h;
}

TEST(TfgenSplitImport, RefusesAFormThatDoesNotFit) {
  // Empty `attributes` stand for the default block. The last case brings its own, where id is an
  // int64: its parts are valid, so the reader gets past them to the test of the identifier.
  const struct {
    std::string import;
    std::string attributes;
    std::string error;
  } cases[] = {
      {"  import: {split: []}\n", "", "thing.yaml: api: import: split: a list of the attributes"},
      {"  import: {split: organization_id}\n", "", "import: split: a list of the attributes"},
      {"  import: {split: [organization_id, limit]}\n", "", "\"limit\" is not a string attribute other than id"},
      {"  import: {split: [organization_id, id]}\n", "", "\"id\" is not a string attribute other than id"},
      {"  import: {split: [organization_id, missing]}\n", "", "\"missing\" is not a string attribute"},
      {"  import: {split: [dimension, dimension]}\n", "", "\"dimension\" twice"},
      {"  import: {split: [organization_id, dimension]}\n",
       "  dimension: {kind: string, required: true}\n  id: {kind: int64, computed: true}\n"
       "  organization_id: {kind: string, required: true}\n",
       "the identifier is id, a string attribute"},
  };
  for (const auto& c : cases) {
    // The choice is needed because passing the empty text on would replace the default argument
    // and leave the description without attributes.
    auto r = c.attributes.empty() ? LoadSplitThing(c.import) : LoadSplitThing(c.import, c.attributes);
    ASSERT_FALSE(r.has_value()) << c.import;
    // Compares a part of the message; the first case also includes the file and section in front
    // of it.
    EXPECT_NE(r.error().Text().find(c.error), std::string::npos) << r.error().Text();
  }
}

}  // namespace
}  // namespace tfgen
