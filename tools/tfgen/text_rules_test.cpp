// The read rule of a text the platform keeps none of as "" (none_as_held),
// and held_if_absent on a text every answer carries.
#include <gtest/gtest.h>

#include <string>

#include "tools/tfgen/emitter.h"
#include "tools/tfgen/loader.h"

namespace tfgen {
namespace {

// `attributes` follows the id line directly, so each line in it needs a two-space indent and a
// newline of its own to be read as a further attribute.
base::Result<Resource> LoadTexts(const std::string& attributes) {
  return LoadResource({.file = "thing.yaml",
                       .text = "type: velmora_thing\napi:\n  file: things\n  record: Thing\nattributes:\n"
                               "  id: {kind: string, computed: true, api: id}\n" +
                               attributes});
}

// Each `read:` word has to appear as the matching ReadRule in the generated copy: none_as_held on
// a plain optional text, held_if_absent on a computed one that is sent in no body. The two lines
// are searched separately, so their order is not part of the test.
TEST(TfgenTextRules, EachIsTheCopysRule) {
  auto r = LoadTexts(
      "  description: {kind: string, optional: true, api: {field: description, read: none_as_held}}\n"
      "  project_id: {kind: string, optional: true, computed: true, api: {field: projectId, send: [], "
      "read: held_if_absent}}\n");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string h = Emit(*r, "codegen/thing.yaml").at("resource_thing_api.h");
  for (const char* want : {
           "  m.Description = common::fields::Read<common::fields::ReadRule::kNoneAsHeld>(m.Description, "
           "r.Description, diags);\n",
           "  m.ProjectId = common::fields::Read<common::fields::ReadRule::kHeldIfAbsent>(m.ProjectId, r.ProjectId, "
           "diags);\n",
       }) {
    EXPECT_NE(h.find(want), std::string::npos) << want << "\n---\n" << h;
  }
}

// An int64 and a map show that the rule is tied to the string kind.
TEST(TfgenTextRules, NoneAsHeldOnAnotherKindIsRefused) {
  for (const char* attribute : {
           "  size: {kind: int64, optional: true, api: {field: size, read: none_as_held}}\n",
           "  tags: {kind: map, element: string, optional: true, api: {field: tags, read: none_as_held}}\n",
       }) {
    auto r = LoadTexts(attribute);
    ASSERT_FALSE(r.has_value()) << attribute;
    // The error is matched in two pieces, which leaves open what stands between the file's name
    // and `: api:`.
    EXPECT_NE(r.error().Text().find("thing.yaml: "), std::string::npos) << r.error().Text();
    EXPECT_NE(r.error().Text().find(": api: only a string keeps the held form of none"), std::string::npos)
        << r.error().Text();
  }
}

}  // namespace
}  // namespace tfgen
