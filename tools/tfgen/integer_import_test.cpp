// An import of a project and an integer id.
#include "tools/tfgen/integer_import.h"

#include <gtest/gtest.h>

#include <string>

#include "tools/tfgen/emitter.h"
#include "tools/tfgen/loader.h"

namespace tfgen {
namespace {

// The four attributes cover what the cases need: an int64 id beside a string project_id, size as
// an int64 that between must refuse, and vpc_id as a string it may list.
constexpr const char* kIntegerThingAttributes =
    "  id: {kind: int64, computed: true, api: id}\n"
    "  name: {kind: string, required: true, api: name}\n"
    "  project_id: {kind: string, optional: true, computed: true}\n"
    "  size: {kind: int64, optional: true, api: size}\n"
    "  vpc_id: {kind: string, required: true, api: vpcId}\n";

// A description whose api section ends with `tail` (its lines), of
// `attributes`.
base::Result<Resource> LoadIntegerThing(const std::string& tail,
                                        const std::string& attributes = kIntegerThingAttributes) {
  // The tail lands inside the api mapping, between the read call and the attributes key, so it
  // needs a two-space indent and a closing newline to stay valid YAML.
  return LoadResource({.file = "thing.yaml", .text = "type: velmora_thing\napi:\n  file: things\n  record: Thing\n"
                                                     "  read: {call: GetThing, path: [project_id, id], "
                                                     "summary: Read thing}\n" +
                                                         tail + "attributes:\n" + attributes});
}

// The two cases are the summary alone, which gives a call of four arguments, and the summary with
// form and between, which adds the form's text and a braced list of attribute names.
TEST(TfgenIntegerImport, TheFrameImportsAProjectAndAnIntegerId) {
  const struct {
    std::string import, call;
  } cases[] = {
      {"  import: {project_and_integer: {summary: Import thing}}\n",
       "    common::ImportProjectAndInteger(req, resp, default_project, \"Import thing\");\n"},
      {"  import: {project_and_integer: {summary: Import thing, form: \"`<project_id>/<vpc_id>/<id>`\", "
       "between: [vpc_id]}}\n",
       "    common::ImportProjectAndInteger(req, resp, default_project, \"Import thing\", "
       "\"`<project_id>/<vpc_id>/<id>`\", {\"vpc_id\"});\n"},
  };
  for (const auto& c : cases) {
    auto r = LoadIntegerThing(c.import);
    ASSERT_TRUE(r.has_value()) << r.error().Text();
    // The emitted files are keyed by name, and at throws when the header is absent, so a missing
    // file fails the test here instead of in the searches below.
    const std::string h = Emit(*r, "codegen/thing.yaml").at("resource_thing_api.h");
    EXPECT_NE(h.find("#include \"internal/resources/common/integer_import.h\""), std::string::npos) << h;
    // The search runs from the signature to the closing brace as one piece, so a line added before
    // or after the call inside Import would fail it.
    EXPECT_NE(h.find("  static void Import(const base::Context&, const tf::resource::ImportStateRequest& req,\n"
                     "                     tf::resource::ImportStateResponse& resp, std::string_view default_project) {\n" +
                     c.call + "  }\n"),
              std::string::npos)
        << h;
  }
}

// Loading must fail for each description, and the error must carry the file, the path of keys down
// to project_and_integer and the rule that was broken.
TEST(TfgenIntegerImport, AWrongUseIsRefusedWithTheFileAndTheKey) {
  // Four misuses share this text: a scalar in place of the mapping, an empty summary, an unknown
  // key and an empty between list.
  constexpr const char* kShape =
      "thing.yaml: api: import: project_and_integer: a mapping of its summary, a text, and optionally the "
      "identifier's form, a text, and the attributes between the project and the id";
  // The last case brings its own attributes, with id as a string, because the import itself is
  // well formed and only the types of the identifier's parts are at fault.
  const struct {
    std::string import, attributes, error;
  } cases[] = {
      {"  import: {project_and_integer: Import thing}\n", kIntegerThingAttributes, kShape},
      {"  import: {project_and_integer: {summary: \"\"}}\n", kIntegerThingAttributes, kShape},
      {"  import: {project_and_integer: {summary: Import thing, detail: no}}\n", kIntegerThingAttributes, kShape},
      {"  import: {project_and_integer: {summary: Import thing, between: []}}\n", kIntegerThingAttributes, kShape},
      {"  import: {project_and_integer: {summary: Import thing, between: [size]}}\n", kIntegerThingAttributes,
       "thing.yaml: api: import: project_and_integer: between lists string attributes"},
      {"  import: {project_and_integer: {summary: Import thing}}\n",
       "  id: {kind: string, computed: true, api: id}\n  project_id: {kind: string, optional: true, computed: true}\n",
       "thing.yaml: api: import: project_and_integer: the identifier sets project_id, a string attribute, and id, an "
       "int64 one"},
  };
  for (const auto& c : cases) {
    auto r = LoadIntegerThing(c.import, c.attributes);
    ASSERT_FALSE(r.has_value()) << c.import;
    // The expected text is searched for, not compared whole, so the error may say more around it.
    EXPECT_NE(r.error().Text().find(c.error), std::string::npos) << r.error().Text();
  }
}

}  // namespace
}  // namespace tfgen
