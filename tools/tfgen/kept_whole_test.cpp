// The read rule held_if_absent_empty_while_known, which fits only
// collections of strings.
#include <gtest/gtest.h>

#include <string>

#include "tools/tfgen/emitter.h"
#include "tools/tfgen/loader.h"

namespace tfgen {
namespace {

// `attributes` ends the description and must be indented by two spaces. The section has no calls
// or bodies, as the tests look only at how a field is copied.
base::Result<Resource> LoadKeptWholeThing(const std::string& attributes) {
  return LoadResource({.file = "thing.yaml",
                       .text = "type: velmora_thing\napi:\n  file: things\n  record: Thing\nattributes:\n" +
                               attributes});
}

// Covers both sides of the rule's limit in one test: a map of strings is accepted and a single
// string refused.
TEST(TfgenHeldIfAbsentEmptyWhileKnown, TheCopyReadsTheFieldByTheRuleAndRefusesAnythingButStrings) {
  auto r = LoadKeptWholeThing(
      "  tags: {kind: map, element: string, optional: true, api: {field: tags, read: "
      "held_if_absent_empty_while_known}}\n");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string h = Emit(*r, "codegen/thing.yaml").at("resource_thing_api.h");
  // The rule's name in the description becomes the enumerator given to Read, and the held m.Tags
  // is passed along with the answer.
  EXPECT_NE(h.find("  m.Tags = common::fields::Read<common::fields::ReadRule::kHeldIfAbsentEmptyWhileKnown>(m.Tags, "
                   "r.Tags, diags);\n"),
            std::string::npos)
      << h;
  auto wrong = LoadKeptWholeThing(
      "  name: {kind: string, optional: true, api: {field: name, read: held_if_absent_empty_while_known}}\n");
  ASSERT_FALSE(wrong.has_value());
  // The place and the reason are searched for separately, so the text between them is left open.
  EXPECT_NE(wrong.error().Text().find("thing.yaml: attribute "), std::string::npos) << wrong.error().Text();
  EXPECT_NE(wrong.error().Text().find("api: only a list, set or map of strings is kept empty while known"),
            std::string::npos)
      << wrong.error().Text();
}

}  // namespace
}  // namespace tfgen
