/*
 * Checks the import rule from YAML text to generated header. A helper loads a description of one
 * type around the given rule, and the tests look either for exact generated source in the header
 * or for part of the refusal in the load error. One table goes through the accepted forms, one
 * test covers the method that takes a stored identifier apart, and another table goes through the
 * refusals. The attributes can be replaced, because the integer forms need an id of another kind.
 */
#include "tools/tfgen/import.h"

#include <gtest/gtest.h>

#include <string>

#include "tools/tfgen/emitter.h"
#include "tools/tfgen/loader.h"

namespace tfgen {
namespace {

// The kinds matter to the cases: id is a string, so the integer form stays out of play, and size
// is an int64 that is not the id, so that naming it in a pattern or in into is refused.
constexpr const char* kImportThingAttributes =
    "  id: {kind: string, computed: true}\n"
    "  group_id: {kind: string, required: true}\n"
    "  name: {kind: string, required: true}\n"
    "  size: {kind: int64, optional: true}\n"
    "  project_id: {kind: string, optional: true, computed: true}\n";

// The description whose api section ends with `import` (its lines), of
// `attributes`.
base::Result<Resource> LoadImportThing(const std::string& import, const std::string& attributes = kImportThingAttributes) {
  // The rule is pasted at the end of the api section, directly before the attributes key, so it
  // needs an indentation of two spaces and a closing newline.
  return LoadResource({.file = "thing.yaml", .text = "type: velmora_thing\napi:\n  file: things\n  record: Thing\n"
                                                     "  read: {call: GetThing, path: [project_id, group_id, name], "
                                                     "summary: Read thing}\n" +
                                                         import + "attributes:\n" + attributes});
}

std::string ImportThingHeader(const Resource& r) { return Emit(r, "codegen/thing.yaml").at("resource_thing_api.h"); }

// The Frame's Import of `call`, which takes the default project or not.
std::string FrameImportOf(const std::string& call, bool default_project = false) {
  // Rebuilds the expected method text independently of the generator. Only the first line of the
  // call is indented here, so a call over several lines must carry the spacing of its later lines
  // itself.
  return std::string("  static void Import(const base::Context&, const tf::resource::ImportStateRequest& req,\n") +
         "                     tf::resource::ImportStateResponse& resp, std::string_view" +
         (default_project ? " default_project" : "") + ") {\n    " + call + "\n  }\n";
}

// Runs every accepted form through loading and emitting. The expected lines are compared with
// their spacing and line breaks, so a change to the layout of the generated text must be repeated
// in this table.
TEST(TfgenImport, EachPatternIsTheFrameImportOrTheRuleItNames) {
  // The same type with an int64 id and without size. The pattern "{project_id}/{id}" with a
  // summary is accepted for these attributes and refused for the default ones, where a string id
  // needs a detail as well.
  const std::string integer_id =
      "  id: {kind: int64, computed: true}\n  project_id: {kind: string, required: true}\n"
      "  group_id: {kind: string, required: true}\n  name: {kind: string, required: true}\n";
  const struct {
    std::string import;
    std::string attributes;
    std::string lines;    // in the Frame
    std::string include;  // of the common import it calls, "" for the frame's
  } cases[] = {
      {"\"{project_id}/{group_id}/{id}\"", kImportThingAttributes,
       "  static constexpr std::array kImportParts = {\"group_id\", \"id\"};\n", ""},
      {"\"{name}\"", kImportThingAttributes, "  static constexpr const char* kImportAttribute = \"name\";\n", ""},
      {"{pattern: \"{project_id}/{group_id}/{name}\", into: id}", kImportThingAttributes,
       "  static constexpr const char* kImportAttribute = \"id\";\n", "imported_id.h"},
      {"{pattern: \"{project_id}/{id}\", summary: Import thing, detail: \"import id must be <project-id>/<thg-id>\"}",
       kImportThingAttributes,
       FrameImportOf("common::ImportProjectScoped(req, resp, \"Import thing\", \"import id must be <project-id>/<thg-id>\");"),
       "project_scoped_id.h"},
      {"{pattern: \"{project_id}/{id}\", summary: Import thing, detail: \"import ID must be , got \", prefix: thg}",
       kImportThingAttributes,
       FrameImportOf("common::ImportProjectPrefixed(req, resp, \"Import thing\", \"import ID must be , got \", \"thg\");"),
       "project_scoped_id.h"},
      {"{pattern: \"{project_id}/{id}\", summary: Import thing}", integer_id,
       FrameImportOf("common::ImportProjectAndInteger(req, resp, default_project, \"Import thing\");", true),
       "integer_import.h"},
      {"{pattern: \"{project_id}/{group_id}/{id}\", summary: Import thing}", integer_id,
       FrameImportOf("common::ImportProjectAndInteger(req, resp, default_project, \"Import thing\", "
                "\"`<project_id>/<group_id>/<id>`\", {\"group_id\"});",
                true),
       "integer_import.h"},
      {"{pattern: \"{group_id}:{id}\", detail: \"Expected `<group_id>:<id>`, got \"}", kImportThingAttributes,
       FrameImportOf("common::ImportPair(req, resp, \"group_id\", \"id\", \"Expected `<group_id>:<id>`, got \");"),
       "pair_import.h"},
      {"{pattern: \"{group_id}:{name}\", detail: \"Expected \", id: true}", kImportThingAttributes,
       FrameImportOf("common::ImportPairAs(req, resp, {.first = \"group_id\",\n"
                "                                     .second = \"name\",\n"
                "                                     .expected = \"Expected \",\n"
                "                                     .separator = ':',\n"
                "                                     .sets_id = true});"),
       "pair_import.h"},
      {"{pattern: \"{name}\", id: true}", kImportThingAttributes, FrameImportOf("common::ImportWholeID(req, resp, {\"name\", \"id\"});"),
       "project_scoped_id.h"},
      {"{pattern: \"{group_id}/{name}\", id: true}", kImportThingAttributes,
       FrameImportOf("common::ImportSplit(req, resp, {\"group_id\", \"name\"}, \"Import velmora_thing\");"),
       "project_scoped_id.h"},
  };
  for (const auto& c : cases) {
    auto r = LoadImportThing("  import: " + c.import + "\n", c.attributes);
    // The assertion has to stop the test here, because the result is dereferenced on the next
    // line.
    ASSERT_TRUE(r.has_value()) << c.import << ": " << r.error().Text();
    const std::string h = ImportThingHeader(*r);
    EXPECT_NE(h.find(c.lines), std::string::npos) << c.import << "\n" << h;
    // An empty include marks the forms that only set a constant. For those the header must not
    // define an Import method, which would mean that the rule had been taken for one of the common
    // imports.
    if (c.include.empty()) {
      EXPECT_EQ(h.find("static void Import("), std::string::npos) << c.import << "\n" << h;
    } else {
      EXPECT_NE(h.find("#include \"internal/resources/common/" + c.include + "\""), std::string::npos) << h;
    }
  }
}

// Covers the second half of the into form; the table above checks only its constant and include.
TEST(TfgenImport, AnIdentifierKeptWholeIsTakenApartByTheRead) {
  auto r = LoadImportThing("  import: {pattern: \"{project_id}/{group_id}/{name}\", into: id}\n");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string h = ImportThingHeader(*r);
  // The comment line in the generated text shows the field name Id and the quoted pattern. The
  // count 3 and the indexes 0 to 2 follow the order of the parts in the pattern, so project_id is
  // read from index 0 and name from index 2.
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
  // A plain pattern stores the identifier in one attribute and has nothing to split, so the method
  // must be absent.
  auto plain = LoadImportThing("  import: \"{id}\"\n");
  ASSERT_TRUE(plain.has_value()) << plain.error().Text();
  EXPECT_EQ(ImportThingHeader(*plain).find("Imported"), std::string::npos);
}

// Each rule fails at one particular check, and the order of the checks in ReadImport decides which
// message appears. An unknown key or an empty text is reported before the pattern is parsed, and a
// bad part before any rule is judged. "{group_id}:{id}" as a plain scalar has no keys, yet its
// colon keeps it from the frame's own imports, so it is the missing detail that is refused.
TEST(TfgenImport, RefusesAPatternOrARuleThatDoesNotFit) {
  const struct {
    std::string import;
    std::string error;
  } cases[] = {
      {"{parts: [id]}", "thing.yaml: api: import: a pattern of the identifier's parts"},
      {"\"\"", "import: a pattern of the identifier's parts"},
      {"\"{project_id}/id\"", "joins {attribute} parts by one of"},
      {"\"{project_id}/{missing}\"", "import: {missing} is not a string attribute (nor the int64 id)"},
      {"\"{project_id}/{size}\"", "import: {size} is not a string attribute"},
      {"\"{name}/{name}\"", "import: {name} is named twice"},
      {"\"{group_id}/{name}\"", "starts with {project_id}, or sets the id"},
      {"\"{group_id}:{id}\"", "joined by \":\" takes the detail of its refusal"},
      {"{pattern: \"{id}\", extra: x}", "import: extra is none of pattern, into"},
      {"{pattern: \"{id}\", summary: \"\"}", "import: summary: is a text"},
      {"{pattern: \"{id}\", id: false}", "import: id: is true or left out"},
      {"{pattern: \"{project_id}/{name}\", into: size}", "import: into: \"size\" is not a string attribute"},
      {"{pattern: \"{name}\", into: id}", "into: keeps a pattern of two parts or more"},
      {"{pattern: \"{project_id}/{name}\", into: id, summary: S}", "and takes no other rule"},
      {"{pattern: \"{group_id}:{name}:{id}\", detail: D}", "joined by \":\" takes the detail"},
      {"{pattern: \"{project_id}/{name}\", summary: S, detail: D}", "the refusal's of \"{project_id}/{id}\""},
      {"{pattern: \"{project_id}/{id}\", summary: S}", "the refusal's of \"{project_id}/{id}\""},
      {"{pattern: \"{id}\", id: true}", "which no part names"},
      {"{pattern: \"{name}\", prefix: p}", "the rules are into"},
  };
  for (const auto& c : cases) {
    auto r = LoadImportThing("  import: " + c.import + "\n");
    ASSERT_FALSE(r.has_value()) << c.import;
    // Only a characteristic piece of each message is compared, so the rest of the wording can
    // change without touching the table. The first case includes the file and section prefix to
    // show that the loader adds them.
    EXPECT_NE(r.error().Text().find(c.error), std::string::npos) << c.import << ": " << r.error().Text();
  }
  // A plain pattern normally means the frame's own import, but an int64 id at its end rules that
  // out. The rule then reaches the integer branch without a summary and is refused there. It
  // stands outside the table because it needs its own attributes.
  auto integer = LoadImportThing("  import: \"{project_id}/{id}\"\n",
                            "  id: {kind: int64, computed: true}\n  project_id: {kind: string, required: true}\n"
                                 "  group_id: {kind: string, required: true}\n  name: {kind: string, required: true}\n");
  ASSERT_FALSE(integer.has_value());
  EXPECT_NE(integer.error().Text().find("whose id is an integer takes the summary"), std::string::npos)
      << integer.error().Text();
}

}  // namespace
}  // namespace tfgen
