/*
 * Checks that an import with an as form gives the generated Frame an Imported function, that one
 * without it gives none, and that unfit forms are refused. LoadImport places the import line in an
 * otherwise fixed description, and ImportHeader emits the header that the first two tests search.
 */
#include "tools/tfgen/composite_import.h"

#include <gtest/gtest.h>

#include <string>

#include "tools/tfgen/emitter.h"
#include "tools/tfgen/loader.h"

namespace tfgen {
namespace {

// A description whose import is `import` (a line of the api section).
base::Result<Resource> LoadImport(const std::string& import) {
  // The read call's path uses the same three attributes as the identifier, so an import can supply
  // everything the read needs. size is the one attribute that is not a string, and is there to be
  // refused.
  return LoadResource({.file = "thing.yaml", .text = "type: velmora_thing\napi:\n  file: things\n  record: Thing\n"
                                                     "  read: {call: GetThing, path: [project_id, group_id, name], "
                                                     "summary: Read thing}\n" +
                                                         import +
                                                         "attributes:\n"
                                                         "  id: {kind: string, computed: true, api: id}\n"
                                                         "  group_id: {kind: string, required: true}\n"
                                                         "  name: {kind: string, required: true}\n"
                                                         "  size: {kind: int64, optional: true}\n"
                                                         "  project_id: {kind: string, optional: true, computed: true}\n"});
}

std::string ImportHeader(const Resource& r) { return Emit(r, "codegen/thing.yaml").at("resource_thing_api.h"); }

TEST(TfgenCompositeImport, TheFrameSetsTheAttributesTheIdentifiersPartsName) {
  // project_id comes first in the identifier but last among the attributes, so the indexes below
  // show that the order of the parts counts.
  auto r = LoadImport("  import: {attribute: id, as: \"{project_id}/{group_id}/{name}\"}\n");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string h = ImportHeader(*r);
  EXPECT_NE(h.find("#include \"internal/resources/common/imported_id.h\""), std::string::npos) << h;
  EXPECT_NE(h.find("  static constexpr const char* kImportAttribute = \"id\";\n"), std::string::npos) << h;
  // The 3 is the number of parts in the form, and the pieces 0 to 2 go to the attributes in that
  // order. The form itself is repeated in the generated comment as a quoted literal.
  EXPECT_NE(h.find("  // An imported Id (\"{project_id}/{group_id}/{name}\") taken apart.\n"
                   "  static void Imported(Model& m) {\n"
                   "    if (auto parts = common::splitImportID(velmoraclient::StringOrEmpty(m.Id), 3)) {\n"
                   "      m.ProjectId = tf::types::StringValue::Known((*parts)[0]);\n"
                   "      m.GroupId = tf::types::StringValue::Known((*parts)[1]);\n"
                   "      m.Name = tf::types::StringValue::Known((*parts)[2]);\n"
                   "    }\n"
                   "  }\n"),
            std::string::npos)
      << h;
}

TEST(TfgenCompositeImport, AnImportWithoutTheFormHasNoImported) {
  // A plain import by attribute is still valid; the search is for the bare word, so neither the
  // function nor its comment may appear.
  auto r = LoadImport("  import: {attribute: id}\n");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  EXPECT_EQ(ImportHeader(*r).find("Imported"), std::string::npos);
}

TEST(TfgenCompositeImport, RefusesAFormThatDoesNotFit) {
  // "{project_id}" is a well-formed part and fails only on the count. In "{project_id}/name" the
  // second part names a real attribute but lacks its braces. The last case imports by parts, which
  // leaves no single attribute to take apart.
  const struct {
    std::string import;
    std::string error;
  } cases[] = {
      {"  import: {attribute: id, as: \"{project_id}\"}\n", "two parts or more"},
      {"  import: {attribute: id, as: \"{project_id}/{size}\"}\n", "{size} is not a string attribute"},
      {"  import: {attribute: id, as: \"{project_id}/{nothing}\"}\n", "{nothing} is not a string attribute"},
      {"  import: {attribute: id, as: \"{project_id}/name\"}\n", "joins {attribute} parts"},
      {"  import: {parts: [id], as: \"{project_id}/{name}\"}\n", "as is of an import's attribute"},
  };
  for (const auto& c : cases) {
    auto r = LoadImport(c.import);
    ASSERT_FALSE(r.has_value()) << c.import;
    // The file and section are checked apart from the reason, since the expected texts hold only
    // the part that tells the cases from each other.
    EXPECT_NE(r.error().Text().find("thing.yaml: api: "), std::string::npos) << r.error().Text();
    EXPECT_NE(r.error().Text().find(c.error), std::string::npos) << r.error().Text();
  }
}

}  // namespace
}  // namespace tfgen
