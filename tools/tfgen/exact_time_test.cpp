// The read rule of a time kept as the answer wrote it, its fraction of a
// second too (`read: exact_time`), at the top level and in a nested object.
#include <gtest/gtest.h>

#include <string>

#include "tools/tfgen/emitter.h"
#include "tools/tfgen/loader.h"

namespace tfgen {
namespace {

// Checks the exact_time read rule through the loader and, for a description it accepts, the
// emitter. The helper completes a description in memory by putting a test's attribute lines after
// its attributes: line, so those lines need a two-space indent. The accepted description has its
// model inspected and its header text searched; the refused one must stop at the load, with an
// error naming the attribute.
base::Result<Resource> LoadExactTime(const std::string& attributes) {
  return LoadResource({.file = "thing.yaml",
                       .text = "type: velmora_thing\napi:\n  file: things\n  record: Thing\nattributes:\n" +
                               attributes});
}

TEST(TfgenExactTime, ATimeKeepsItsFractionByItsRule) {
  auto r = LoadExactTime(R"(  id: {kind: string, computed: true, api: id}
  copies:
    kind: list_nested
    computed: true
    api: copies
    attributes:
      updated_at: {kind: string, computed: true, api: {field: updatedAt, read: exact_time}}
  seen_at: {kind: string, computed: true, api: {field: seenAt, read: exact_time}}
)");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  // Index 2 is seen_at, after id at 0 and copies at 1; updated_at belongs to copies and takes no
  // place in this list.
  EXPECT_EQ(r->attributes[2].api->read, "kExactTime");
  const std::string h = Emit(*r, "codegen/thing.yaml").at("resource_thing_api.h");
  for (const char* want : {
           "  m.SeenAt = common::fields::Read<common::fields::ReadRule::kExactTime>(m.SeenAt, r.SeenAt, diags);\n",
           "common::fields::ReadRule::kExactTime>(",
       }) {
    EXPECT_NE(h.find(want), std::string::npos) << want << "\n---\n" << h;
  }
}

TEST(TfgenExactTime, RefusesAnyKindButAString) {
  auto r = LoadExactTime("  count: {kind: int64, computed: true, api: {field: count, read: exact_time}}\n");
  ASSERT_FALSE(r.has_value());
  EXPECT_NE(r.error().Text().find(
                "thing.yaml: attribute count: api: only a string holds a time as the answer wrote it"),
            std::string::npos)
      << r.error().Text();
}

}  // namespace
}  // namespace tfgen
