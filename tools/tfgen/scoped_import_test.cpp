/*
 * Loads small YAML descriptions of one resource and compares the generated C++ header, or the
 * error text, with what is expected. A test writes the api lines it is about, LoadScopedThing
 * wraps them into a whole description, and ScopedThingHeader emits the header once the load has
 * succeeded. Accepted forms are matched as exact substrings, spaces and line breaks included, so a
 * change of the generated layout fails here too. Refused forms pair a wrong input with a piece of
 * its error.
 */
#include "tools/tfgen/scoped_import.h"

#include <gtest/gtest.h>

#include <string>

#include "tools/tfgen/emitter.h"
#include "tools/tfgen/loader.h"

namespace tfgen {
namespace {

// Indented by two spaces to stand under `attributes:` and ended by a line break, so a test can
// append further attributes to it.
constexpr const char* kScopedThingAttributes =
    "  id: {kind: string, computed: true, api: id}\n"
    "  name: {kind: string, required: true, api: name}\n"
    "  project_id: {kind: string, optional: true, computed: true}\n";

// A description whose api section ends with `tail` (its lines), of
// `attributes`.
base::Result<Resource> LoadScopedThing(const std::string& tail,
                                       const std::string& attributes = kScopedThingAttributes) {
  // `tail` lands while the api mapping is still open, so its lines need an indent of two spaces
  // and a final line break; without the break, `attributes:` would run on from its last line.
  return LoadResource({.file = "thing.yaml", .text = "type: velmora_thing\napi:\n  file: things\n  record: Thing\n"
                                                     "  bodies: {create: CreateThingRequest}\n"
                                                     "  read: {call: GetThing, path: [project_id, id], "
                                                     "summary: Read thing}\n" +
                                                         tail + "attributes:\n" + attributes});
}

std::string ScopedThingHeader(const Resource& r) { return Emit(r, "codegen/thing.yaml").at("resource_thing_api.h"); }

// With neither `sets` nor `prefix`, the whole method is one call of the common helper. The summary
// and the detail reach it as string literals, and what it returns is not looked at.
TEST(TfgenScopedImport, TheFrameImportsAProjectAndAnIdWithItsOwnTexts) {
  auto r = LoadScopedThing(
      "  import: {project_and_id: {summary: Import thing, detail: \"import id must be <project-id>/<thg-id>\"}}\n");
  // ASSERT leaves the test at once, which matters because the lines below dereference r, and a
  // failed load holds no resource.
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string h = ScopedThingHeader(*r);
  EXPECT_NE(h.find("#include \"internal/resources/common/project_scoped_id.h\""), std::string::npos) << h;
  EXPECT_NE(h.find("  static void Import(const base::Context&, const tf::resource::ImportStateRequest& req,\n"
                   "                     tf::resource::ImportStateResponse& resp, std::string_view) {\n"
                   "    common::ImportProjectScoped(req, resp, \"Import thing\", "
                   "\"import id must be <project-id>/<thg-id>\");\n"
                   "  }\n"),
            std::string::npos)
      << h;
  EXPECT_EQ(h.find("kImportParts"), std::string::npos) << h;
}

// `sets` turns the helper call into a guard: the generated method returns when the helper gives
// false, before it sets an attribute. The value type follows the attribute's kind, so `kept:
// false` becomes a BoolValue and `name: plain` a StringValue.
TEST(TfgenScopedImport, TheImportThenSetsTheNamedAttributesInTheirOrder) {
  // `kept` leads in `sets` but is declared after `name`, so the expected order cannot come from
  // the declaration.
  auto r = LoadScopedThing(
      "  import: {project_and_id: {summary: Import thing, detail: \"import id must be <project-id>/<thg-id>\",\n"
      "           sets: {kept: false, name: plain}}}\n",
      std::string(kScopedThingAttributes) + "  kept: {kind: bool, optional: true, computed: true}\n");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string h = ScopedThingHeader(*r);
  EXPECT_NE(h.find("    if (!common::ImportProjectScoped(req, resp, \"Import thing\", "
                   "\"import id must be <project-id>/<thg-id>\")) return;\n"
                   "    const auto at = [](const char* name) { return tf::tftypes::AttributePath()."
                   "WithAttributeName(name); };\n"
                   "    resp.diagnostics.Append(resp.state.SetAttribute(at(\"kept\"), "
                   "tf::types::BoolValue::Known(false)));\n"
                   "    resp.diagnostics.Append(resp.state.SetAttribute(at(\"name\"), "
                   "tf::types::StringValue::Known(\"plain\")));\n"
                   "  }\n"),
            std::string::npos)
      << h;
}

TEST(TfgenScopedImport, RefusesASetThatDoesNotFit) {
  // `kept` and `size` are declared so that `kept: maybe` fails for its value and `size: 1` for its
  // kind. Undeclared, both would fail as unknown attributes with the same error text, which
  // `missing` already covers.
  const std::string attributes =
      std::string(kScopedThingAttributes) + "  kept: {kind: bool, optional: true, computed: true}\n"
                                            "  size: {kind: int64, optional: true, computed: true}\n";
  const struct {
    std::string sets;
    std::string error;
  } cases[] = {
      {"sets: {}", "sets: a mapping of attributes to the values the import sets"},
      {"sets: [kept]", "sets: a mapping of attributes to the values the import sets"},
      {"sets: {size: 1}", "sets: size: a top-level bool or string attribute and its value"},
      {"sets: {kept: maybe}", "sets: kept: a top-level bool or string attribute and its value"},
      {"sets: {missing: x}", "sets: missing: a top-level bool or string attribute and its value"},
  };
  for (const auto& c : cases) {
    auto r = LoadScopedThing("  import: {project_and_id: {summary: S, detail: D, " + c.sets + "}}\n", attributes);
    ASSERT_FALSE(r.has_value()) << c.sets;
    EXPECT_NE(r.error().Text().find("thing.yaml: api: import: project_and_id: " + c.error), std::string::npos)
        << r.error().Text();
  }
}

// A `prefix` selects ImportProjectPrefixed and goes to it as the last argument. The detail ends in
// `got ` with a space, which has to survive both the YAML quotes and the C++ literal.
TEST(TfgenScopedImport, AnIdOfAPrefixIsImportedWithTheIdentifierInTheRefusal) {
  auto r = LoadScopedThing(
      "  import: {project_and_id: {summary: Import thing, detail: \"import ID must be <project-id>/<thg-id>, got \", "
      "prefix: thg}}\n");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string h = ScopedThingHeader(*r);
  // The match starts at the statement's indent, so a call wrapped in `if (!...) return;`, the
  // shape that `sets` gives, would not pass.
  EXPECT_NE(h.find("    common::ImportProjectPrefixed(req, resp, \"Import thing\", "
                   "\"import ID must be <project-id>/<thg-id>, got \", \"thg\");\n"),
            std::string::npos)
      << h;
  // An empty text and a list are both refused as a prefix, under the error of the whole
  // project_and_id mapping.
  for (const char* wrong : {"  import: {project_and_id: {summary: S, detail: D, prefix: \"\"}}\n",
                            "  import: {project_and_id: {summary: S, detail: D, prefix: [a]}}\n"}) {
    r = LoadScopedThing(wrong);
    ASSERT_FALSE(r.has_value()) << wrong;
    EXPECT_NE(r.error().Text().find("thing.yaml: api: import: project_and_id: a mapping of its summary and its "
                                    "detail, two texts, and optionally the id's prefix"),
              std::string::npos)
        << r.error().Text();
  }
}

// The wrong forms of project_and_id are a missing detail, an extra key, a plain text and a
// project_id that is no string. `whole` fails on a single name, a text in place of the list, a
// non-string or unknown attribute, and a name given twice. The last case is refused because
// `hooks: Import` already supplies the import.
TEST(TfgenScopedImport, RefusesAFormThatDoesNotFit) {
  const struct {
    std::string import;
    // Empty stands for the default attributes of LoadScopedThing.
    std::string attributes;
    std::string error;
  } cases[] = {
      {"  import: {project_and_id: {summary: Import thing}}\n", "", "a mapping of its summary and its detail"},
      {"  import: {project_and_id: {summary: S, detail: D, extra: E}}\n", "",
       "a mapping of its summary and its detail"},
      {"  import: {project_and_id: Import thing}\n", "", "a mapping of its summary and its detail"},
      {"  import: {project_and_id: {summary: S, detail: D}}\n",
       "  id: {kind: string, computed: true, api: id}\n  name: {kind: string, required: true, api: name}\n"
       "  project_id: {kind: int64, optional: true, computed: true}\n",
       "sets project_id and id"},
      {"  import: {whole: [id]}\n", "", "import: whole: the two or more attributes"},
      {"  import: {whole: id}\n", "", "import: whole: the two or more attributes"},
      {"  import: {whole: [project_id, size]}\n",
       "  id: {kind: string, computed: true, api: id}\n  size: {kind: int64, optional: true}\n"
       "  project_id: {kind: string, optional: true, computed: true}\n",
       "import: whole: \"size\" is not a string attribute"},
      {"  import: {whole: [project_id, nope]}\n", "", "import: whole: \"nope\" is not a string attribute"},
      {"  import: {whole: [id, id]}\n", "", "import: whole: \"id\" is named twice"},
      {"  import: {whole: [project_id, id]}\n  include: [internal/resources/things/thing.h]\n"
       "  hooks: {Import: things::importThing}\n",
       "", "hooks: Import is the import; leave out import"},
  };
  for (const auto& c : cases) {
    // An empty text must not be passed on: it would override the default argument and leave
    // `attributes:` without entries, so the load could fail for that instead of for the import.
    auto r = c.attributes.empty() ? LoadScopedThing(c.import) : LoadScopedThing(c.import, c.attributes);
    ASSERT_FALSE(r.has_value()) << c.import;
    EXPECT_NE(r.error().Text().find(c.error), std::string::npos) << r.error().Text();
    EXPECT_NE(r.error().Text().find("thing.yaml"), std::string::npos) << r.error().Text();
  }
}

// `whole` passes the attribute names as a braced list, in the order the description gives them.
// There is no summary or detail to pass, since this form names none.
TEST(TfgenWholeImport, TheFrameSetsEachAttributeToTheWholeIdentifierInOrder) {
  auto r = LoadScopedThing("  import: {whole: [project_id, id]}\n");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string h = ScopedThingHeader(*r);
  EXPECT_NE(h.find("#include \"internal/resources/common/project_scoped_id.h\""), std::string::npos) << h;
  EXPECT_NE(h.find("  static void Import(const base::Context&, const tf::resource::ImportStateRequest& req,\n"
                   "                     tf::resource::ImportStateResponse& resp, std::string_view) {\n"
                   "    common::ImportWholeID(req, resp, {\"project_id\", \"id\"});\n"
                   "  }\n"),
            std::string::npos)
      << h;
  EXPECT_EQ(h.find("kImportAttribute"), std::string::npos) << h;
}

// `empty` changes the helper from ImportWholeID to ImportWholeKey and supplies the detail of the
// refusal. The description gives no summary, so the expected one is made of the resource's type:
// `Import velmora_thing`.
TEST(TfgenKeyImport, TheFrameImportsTheKeyAndRefusesTheEmptyOne) {
  auto r = LoadScopedThing("  import: {whole: [name, id], empty: \"import ID must be the name, e.g. web\"}\n");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string h = ScopedThingHeader(*r);
  EXPECT_NE(h.find("#include \"internal/resources/common/project_scoped_id.h\""), std::string::npos) << h;
  EXPECT_NE(h.find("  static void Import(const base::Context&, const tf::resource::ImportStateRequest& req,\n"
                   "                     tf::resource::ImportStateResponse& resp, std::string_view) {\n"
                   "    common::ImportWholeKey(req, resp, {\"name\", \"id\"}, \"Import velmora_thing\",\n"
                   "                           \"import ID must be the name, e.g. web\");\n"
                   "  }\n"),
            std::string::npos)
      << h;
  EXPECT_EQ(h.find("common::ImportWholeID("), std::string::npos) << h;
}

// `alone: all` adds "all" as the last argument of ImportWholeKeyOrAlone. The list is turned round
// from the test above, so here `id` is the first attribute, the one the lone key sets.
TEST(TfgenKeyImport, TheKeyAloneSetsTheFirstAttributeOnly) {
  auto r = LoadScopedThing("  import: {whole: [id, name], empty: \"import ID must be the name\", alone: all}\n");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string h = ScopedThingHeader(*r);
  EXPECT_NE(h.find("    common::ImportWholeKeyOrAlone(req, resp, {\"id\", \"name\"}, \"Import velmora_thing\",\n"
                   "                                  \"import ID must be the name\", \"all\");\n"),
            std::string::npos)
      << h;
}

// `empty` is tied to `whole`, and `alone` to `empty`: the first case puts `empty` beside
// `attribute`, the fourth gives `alone` without `empty`. The others use the right keys with an
// empty text or a list where a text is needed.
TEST(TfgenKeyImport, AWrongUseIsRefusedWithTheFileAndTheKey) {
  const struct {
    std::string import;
    std::string error;
  } cases[] = {
      {"  import: {attribute: id, empty: \"import ID must be the key\"}\n",
       "thing.yaml: api: import: empty: refuses the empty key of `whole:`"},
      {"  import: {whole: [name, id], empty: \"\"}\n",
       "thing.yaml: api: import: empty: the detail of its refusal, a text"},
      {"  import: {whole: [name, id], empty: [a, b]}\n",
       "thing.yaml: api: import: empty: the detail of its refusal, a text"},
      {"  import: {whole: [name, id], alone: all}\n", "thing.yaml: api: import: alone: goes with `empty:`"},
      {"  import: {whole: [name, id], empty: E, alone: \"\"}\n",
       "thing.yaml: api: import: alone: the one key that sets the first attribute"},
  };
  for (const auto& c : cases) {
    auto r = LoadScopedThing(c.import);
    ASSERT_FALSE(r.has_value()) << c.import;
    EXPECT_NE(r.error().Text().find(c.error), std::string::npos) << r.error().Text();
  }
}

// `gone_answer: tracked` comes out as an enumerator right after `.gone`. Designated initializers
// must follow the order of the struct's fields, so the two cannot trade places.
TEST(TfgenGoneAnswer, ATrackedCreateKeepsTheAnsweredObjectThatReadsAsGone) {
  auto r = LoadScopedThing(
      "  create: {call: CreateThing, body: create, summary: Create thing, noun: thing, key: own_random, "
      "status: 201, answer: JSON201, gone_text: \"thing {id} is gone\", gone_answer: tracked}\n");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  EXPECT_NE(ScopedThingHeader(*r).find(".gone = \"thing {id} is gone\", .gone_answer = common::GoneAnswer::kTracked},"),
            std::string::npos)
      << ScopedThingHeader(*r);
  // The first has the right step with a value other than `tracked`, the second the right value on
  // a delete; both meet the same error.
  for (const char* refused :
       {"  create: {call: CreateThing, body: create, summary: S, noun: n, key: own_random, answer: JSON201, "
        "gone_answer: dropped}\n",
        "  delete: {call: DeleteThing, path: [project_id, id], summary: Delete thing, gone_answer: tracked}\n"}) {
    auto refusedLoad = LoadScopedThing(refused);
    ASSERT_FALSE(refusedLoad.has_value()) << refused;
    EXPECT_NE(refusedLoad.error().Text().find("gone_answer is a create's, and tracked"), std::string::npos)
        << refusedLoad.error().Text();
  }
}

}  // namespace
}  // namespace tfgen
