// The read rules kept_whole_after_write (the copy of such a type is told
// what the answer is to) and held_if_absent_empty_while_known, which fit
// only collections of strings.
#include <gtest/gtest.h>

#include <string>

#include "tools/tfgen/emitter.h"
#include "tools/tfgen/loader.h"

namespace tfgen {
namespace {

base::Result<Resource> LoadKeptWholeThing(const std::string& attributes) {
  return LoadResource({.file = "thing.yaml",
                       .text = "type: velmora_thing\napi:\n  file: things\n  record: Thing\nattributes:\n" +
                               attributes});
}

TEST(TfgenKeptWholeAfterWrite, TheCopyIsToldWhatTheAnswerIsTo) {
  auto r = LoadKeptWholeThing(
      "  tags: {kind: map, element: string, optional: true, api: {field: tags, read: kept_whole_after_write}}\n");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string h = Emit(*r, "codegen/thing.yaml").at("resource_thing_api.h");
  EXPECT_NE(h.find("  m.Tags = common::fields::Read<common::fields::ReadRule::kKeptWholeAfterWrite>(m.Tags, "
                   "r.Tags, to, diags);\n"),
            std::string::npos)
      << h;
}

TEST(TfgenKeptWholeAfterWrite, RefusesAnythingButASetOrMapOfStrings) {
  const char* cases[] = {
      "  name: {kind: string, optional: true, api: {field: name, read: kept_whole_after_write}}\n",
      "  ids: {kind: list, element: string, optional: true, api: {field: ids, read: kept_whole_after_write}}\n",
      "  sizes: {kind: set, element: int64, optional: true, api: {field: sizes, read: kept_whole_after_write}}\n",
  };
  for (const char* attributes : cases) {
    auto r = LoadKeptWholeThing(attributes);
    ASSERT_FALSE(r.has_value()) << attributes;
    EXPECT_NE(r.error().Text().find("thing.yaml: attribute "), std::string::npos) << r.error().Text();
    EXPECT_NE(r.error().Text().find("api: only a set or map of strings is kept whole after a write"),
              std::string::npos)
        << r.error().Text();
  }
}

TEST(TfgenHeldIfAbsentEmptyWhileKnown, TheCopyReadsTheFieldByTheRuleAndRefusesAnythingButStrings) {
  auto r = LoadKeptWholeThing(
      "  tags: {kind: map, element: string, optional: true, api: {field: tags, read: "
      "held_if_absent_empty_while_known}}\n");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string h = Emit(*r, "codegen/thing.yaml").at("resource_thing_api.h");
  EXPECT_NE(h.find("  m.Tags = common::fields::Read<common::fields::ReadRule::kHeldIfAbsentEmptyWhileKnown>(m.Tags, "
                   "r.Tags, diags);\n"),
            std::string::npos)
      << h;
  auto wrong = LoadKeptWholeThing(
      "  name: {kind: string, optional: true, api: {field: name, read: held_if_absent_empty_while_known}}\n");
  ASSERT_FALSE(wrong.has_value());
  EXPECT_NE(wrong.error().Text().find("thing.yaml: attribute "), std::string::npos) << wrong.error().Text();
  EXPECT_NE(wrong.error().Text().find("api: only a list, set or map of strings is kept empty while known"),
            std::string::npos)
      << wrong.error().Text();
}

}  // namespace
}  // namespace tfgen
