// An import of "<a>:<b>" into two attributes.
#include <gtest/gtest.h>

#include <string>

#include "tools/tfgen/emitter.h"
#include "tools/tfgen/loader.h"

namespace tfgen {
namespace {

constexpr const char* kPairHead = R"(type: velmora_thing_link
api:
  file: things
  record: Link
  area: things
  read: {call: GetLink, path: [thing_id, id], summary: Read link}
)";
constexpr const char* kPairAttributes = R"(attributes:
  id: {kind: string, computed: true, api: id}
  thing_id: {kind: string, required: true, api: thingId}
  weight: {kind: int64, optional: true, api: weight}
)";

base::Result<Resource> LoadPair(const std::string& import) {
  return LoadResource({.file = "thing_link.yaml", .text = kPairHead + import + kPairAttributes});
}

TEST(TfgenPairImport, TheFrameImportsBothPartsIntoTheirAttributes) {
  auto r = LoadPair("  import: {pair: [thing_id, id], expected: \"Expected `<thing_id>:<link_id>`, got \"}\n");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string c = Emit(*r, "codegen/thing_link.yaml").at("resource_thing_link_api.h");
  EXPECT_NE(
      c.find("    common::ImportPair(req, resp, \"thing_id\", \"id\", \"Expected `<thing_id>:<link_id>`, got \");"),
      std::string::npos)
      << c;
}

TEST(TfgenPairImport, RefusesAPairThatDoesNotNameTwoTexts) {
  const struct {
    std::string import, error;
  } cases[] = {
      {"  import: {pair: [thing_id], expected: E}\n",
       "thing_link.yaml: api: import: pair names two attributes, and expected the form's text"},
      {"  import: {pair: [thing_id, id]}\n",
       "thing_link.yaml: api: import: pair names two attributes, and expected the form's text"},
      {"  import: {pair: [thing_id, weight], expected: E}\n",
       "thing_link.yaml: api: import: pair: the identifier's parts set two string attributes"},
  };
  for (const auto& c : cases) {
    auto r = LoadPair(c.import);
    ASSERT_FALSE(r.has_value()) << c.import;
    EXPECT_NE(r.error().Text().find(c.error), std::string::npos) << r.error().Text();
  }
}

}  // namespace
}  // namespace tfgen
