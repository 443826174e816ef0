// An import of "<a>:<b>" into two attributes.
#include <gtest/gtest.h>

#include <string>

#include "tools/tfgen/emitter.h"
#include "tools/tfgen/loader.h"

namespace tfgen {
namespace {

// The head stops inside the api: section, so the import: line under test can follow it directly.
constexpr const char* kPairHead = R"(type: velmora_thing_link
api:
  file: things
  record: Link
  area: things
  read: {call: GetLink, path: [thing_id, id], summary: Read link}
)";
// Opens the next section after the import. thing_id, id and weight_name are strings that can take
// a part; weight is an int64, there to be refused.
constexpr const char* kPairAttributes = R"(attributes:
  id: {kind: string, computed: true, api: id}
  thing_id: {kind: string, required: true, api: thingId}
  weight: {kind: int64, optional: true, api: weight}
  weight_name: {kind: string, optional: true, api: weightName}
)";

// The import text must be indented by two spaces and end with a newline, because attributes:
// follows it at once.
base::Result<Resource> LoadPair(const std::string& import) {
  return LoadResource({.file = "thing_link.yaml", .text = kPairHead + import + kPairAttributes});
}

// The same link with a project the identifier leaves out.
base::Result<Resource> LoadProjectPair(const std::string& import) {
  // The extra line continues the attributes mapping, so it has to come last and keep the two-space
  // indentation.
  return LoadResource({.file = "thing_link.yaml",
                       .text = kPairHead + import + kPairAttributes +
                               "  project_id: {kind: string, optional: true, computed: true}\n"});
}

TEST(TfgenPairImport, TheFrameImportsBothPartsIntoTheirAttributes) {
  // With no option besides pair and expected, the short ImportPair call is generated, with the
  // attribute names in the order of the pair.
  auto r = LoadPair("  import: {pair: [thing_id, id], expected: \"Expected `<thing_id>:<link_id>`, got \"}\n");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string c = Emit(*r, "codegen/thing_link.yaml").at("resource_thing_link_api.h");
  EXPECT_NE(
      c.find("    common::ImportPair(req, resp, \"thing_id\", \"id\", \"Expected `<thing_id>:<link_id>`, got \");"),
      std::string::npos)
      << c;
}

TEST(TfgenPairImport, TheFrameImportsInTheTypesOwnTextsAndSetsTheId) {
  // Four options differ from the default here: the separator, the summary, quoted and id. The pair
  // uses weight_name as its second part because id: true leaves no room for id among the parts.
  auto r = LoadPair(
      "  import: {pair: [thing_id, weight_name], expected: \"must be <thing_id>/<name>, got \", separator: /,\n"
      "           summary: Import link, quoted: true, id: true}\n");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string c = Emit(*r, "codegen/thing_link.yaml").at("resource_thing_link_api.h");
  // The options that were not given, such as bare and project, leave no line at all, so the braces
  // close right after .sets_id.
  EXPECT_NE(c.find("    common::ImportPairAs(req, resp, {.first = \"thing_id\",\n"
                   "                                     .second = \"weight_name\",\n"
                   "                                     .expected = \"must be <thing_id>/<name>, got \",\n"
                   "                                     .separator = '/',\n"
                   "                                     .summary = \"Import link\",\n"
                   "                                     .quoted = true,\n"
                   "                                     .sets_id = true});\n"),
            std::string::npos)
      << c;
}

TEST(TfgenPairImport, TheFrameImportsInTheProvidersProjectWithABareRefusal) {
  // bare goes without quoted, which would be refused beside it, and project comes with no_project,
  // which it needs. The resource is the one with project_id, an attribute that is neither a part
  // nor id.
  auto r = LoadProjectPair(
      "  import: {pair: [thing_id, weight_name], expected: \"must be <thing_id>/<name>\", separator: /,\n"
      "           bare: true, project: project_id, no_project: \"set the provider's project\"}\n");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string c = Emit(*r, "codegen/thing_link.yaml").at("resource_thing_link_api.h");
  // The expected text starts at the signature, since the project changes it too: the parameter is
  // now called default_project and is passed on as the last argument. No .summary or .quoted line
  // stands between .separator and .bare.
  EXPECT_NE(c.find("                     tf::resource::ImportStateResponse& resp, std::string_view default_project) {\n"
                   "    common::ImportPairAs(req, resp, {.first = \"thing_id\",\n"
                   "                                     .second = \"weight_name\",\n"
                   "                                     .expected = \"must be <thing_id>/<name>\",\n"
                   "                                     .separator = '/',\n"
                   "                                     .bare = true,\n"
                   "                                     .project = \"project_id\",\n"
                   "                                     .no_project = \"set the provider's project\"},\n"
                   "                       default_project);\n"),
            std::string::npos)
      << c;
}

TEST(TfgenPairImport, RefusesABareOrAProjectThatDoesNotFit) {
  // E and N are just short texts that are not empty, so a row fails for its own reason. bare: no
  // is a valid YAML bool but a false one, and is refused all the same. An empty project is caught
  // while the keys are read, before the check that project and no_project come together. weight
  // fails as an int64, thing_id because it already takes a part.
  const struct {
    std::string import, error;
  } cases[] = {
      {"  import: {pair: [thing_id, weight_name], expected: E, bare: true, quoted: true}\n",
       "thing_link.yaml: api: import: pair: bare shows no identifier to quote"},
      {"  import: {pair: [thing_id, weight_name], expected: E, bare: no}\n",
       "thing_link.yaml: api: import: pair: bare is true or left out"},
      {"  import: {pair: [thing_id, weight_name], expected: E, project: project_id}\n",
       "thing_link.yaml: api: import: pair: project names the attribute of the default project, and no_project the "
       "refusal without one"},
      {"  import: {pair: [thing_id, weight_name], expected: E, no_project: N}\n",
       "thing_link.yaml: api: import: pair: project names the attribute of the default project"},
      {"  import: {pair: [thing_id, weight_name], expected: E, project: \"\", no_project: N}\n",
       "thing_link.yaml: api: import: pair: project is a text"},
      {"  import: {pair: [thing_id, weight_name], expected: E, project: weight, no_project: N}\n",
       "thing_link.yaml: api: import: pair: project sets a string attribute of neither part"},
      {"  import: {pair: [thing_id, weight_name], expected: E, project: thing_id, no_project: N}\n",
       "thing_link.yaml: api: import: pair: project sets a string attribute of neither part"},
  };
  for (const auto& c : cases) {
    // Loaded with project_id present, so the row that names it without no_project fails for the
    // missing text and not for an unknown attribute.
    auto r = LoadProjectPair(c.import);
    ASSERT_FALSE(r.has_value()) << c.import;
    // The row with no_project alone gives the start of the message, which a search accepts; the
    // other rows go through to its end.
    EXPECT_NE(r.error().Text().find(c.error), std::string::npos) << r.error().Text();
  }
}

TEST(TfgenPairImport, RefusesAPairThatDoesNotNameTwoTexts) {
  // A pair of one name and a missing expected share one message, as both fail the first check. The
  // two flag rows differ: quoted: false is a bool with the wrong value, "yes please" is no bool.
  // In the row with id: true, thing_id and id are a valid pair by themselves and clash only with
  // that option. The last row shows that a shortened key, sep, is refused and not taken for
  // separator.
  const struct {
    std::string import, error;
  } cases[] = {
      {"  import: {pair: [thing_id], expected: E}\n",
       "thing_link.yaml: api: import: pair names two attributes, and expected the form's text"},
      {"  import: {pair: [thing_id, id]}\n",
       "thing_link.yaml: api: import: pair names two attributes, and expected the form's text"},
      {"  import: {pair: [thing_id, weight], expected: E}\n",
       "thing_link.yaml: api: import: pair: the identifier's parts set two string attributes"},
      {"  import: {pair: [thing_id, weight_name], expected: E, separator: \"-\"}\n",
       "thing_link.yaml: api: import: pair: separator is \"/\" or \":\""},
      {"  import: {pair: [thing_id, weight_name], expected: E, summary: \"\"}\n",
       "thing_link.yaml: api: import: pair: summary is the refusal's summary, a text"},
      {"  import: {pair: [thing_id, weight_name], expected: E, quoted: false}\n",
       "thing_link.yaml: api: import: pair: quoted is true or left out"},
      {"  import: {pair: [thing_id, weight_name], expected: E, id: yes please}\n",
       "thing_link.yaml: api: import: pair: id is true or left out"},
      {"  import: {pair: [thing_id, id], expected: E, id: true}\n",
       "thing_link.yaml: api: import: pair: id sets a string `id` of neither part"},
      {"  import: {pair: [thing_id, weight_name], expected: E, sep: /}\n",
       "thing_link.yaml: api: import: pair: sep is none of pair, expected, separator, summary, quoted or id"},
  };
  for (const auto& c : cases) {
    auto r = LoadPair(c.import);
    ASSERT_FALSE(r.has_value()) << c.import;
    // Each expected text begins with the file and the path of the key, so the loader's prefix is
    // checked together with the reader's message.
    EXPECT_NE(r.error().Text().find(c.error), std::string::npos) << r.error().Text();
  }
}

}  // namespace
}  // namespace tfgen
