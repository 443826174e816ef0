/*
 * Checks the `kept_while_as_many` form from description to generated text. LoadKeptCount builds a
 * description around the lines under test; one test loads it and searches the files Emit gives,
 * the other expects the load to fail with a given error. The match is by part of the text, so the
 * rest of a generated file may change without breaking the tests.
 */
#include "tools/tfgen/kept_count.h"

#include <gtest/gtest.h>

#include <string>

#include "tools/tfgen/emitter.h"
#include "tools/tfgen/loader.h"

namespace tfgen {
namespace {

// A list of a group written whole, with `api` the lines after its write.
base::Result<Resource> LoadKeptCount(const std::string& api) {
  // `api` lands between `read:` and `attributes:`, so its lines need an indent of two spaces and a
  // newline at the end. `size` is there to be named wrongly: it is no collection and has no API
  // field.
  return LoadResource({.file = "list.yaml",
                       .text = "type: velmora_list\napi:\n  file: lists\n  record: NameList\n  area: lists\n"
                               "  bodies: {put: NameList}\n"
                               "  write: {create: Put names, update: Put names, call: PutNames, path: [group_id], "
                               "body: put}\n"
                               "  read: {call: GetNames, path: [group_id], summary: Read names}\n" +
                               api +
                               "attributes:\n"
                               "  id: {kind: string, computed: true}\n"
                               "  group_id: {kind: string, required: true, api: {field: groupId, send: []}}\n"
                               "  names: {kind: list, element: string, optional: true, api: names}\n"
                               "  size: {kind: int64, optional: true}\n"});
}

TEST(TfgenKeptWhileAsMany, TheWritesCopyKeepsThePlannedCollectionWhileTheAnswerHoldsAsMany) {
  auto r = LoadKeptCount("  kept_while_as_many: names\n  id_from: group_id\n");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  // Kept in a local because `h` and `unit` below are references into it.
  const auto files = Emit(*r, "codegen/list.yaml");
  const std::string& h = files.at("resource_list_api.h");
  // The function is matched as one piece, which pins the order of its steps: the return on a
  // failed conversion stands before the count is compared, and the id is set last, from the
  // group's id, as `id_from` asks.
  EXPECT_NE(h.find("  static void SyncWritten(Model& m, const ::gen::NameList& r, tf::diag::Diagnostics& diags) {\n"
                   "    tf::diag::Diagnostics converted;\n"
                   "    Model stored = m;\n"
                   "    Sync(stored, r, converted);\n"
                   "    diags.Append(converted);\n"
                   "    if (converted.HasError()) return;\n"
                   "    const bool same_count = tf::types::Known(m.Names) && m.Names.Elements().size() == "
                   "r.Names.size();\n"
                   "    if (!same_count) m.Names = std::move(stored.Names);\n"
                   "    m.Id = m.GroupId;\n"
                   "  }\n"),
            std::string::npos)
      << h;
  // The function in the header has no effect unless the resource's unit passes it to the copy of
  // the write's answer.
  const std::string& unit = files.at("resource_list_resource.cpp");
  EXPECT_NE(unit.find("common::SyncModel(ctx, SyncWritten, m, *got, diags);"), std::string::npos) << unit;
}

TEST(TfgenKeptWhileAsMany, AWrongUseIsRefusedWithTheFileAndTheKey) {
  // `size` is refused for its kind, as that check runs before the one for a missing field. The
  // hook case names a valid list and has a write call, so it gets as far as the check of the
  // hooks.
  const struct {
    std::string api;
    std::string error;
  } cases[] = {
      {"  kept_while_as_many: size\n", "list.yaml: api: kept_while_as_many: \"size\" is not a top-level list or set"},
      {"  kept_while_as_many: nope\n", "list.yaml: api: kept_while_as_many: \"nope\" is not a top-level list or set"},
      {"  include: [internal/resources/lists/list.h]\n  hooks: {SyncWritten: lists::syncNames}\n"
       "  kept_while_as_many: names\n",
       "list.yaml: api: kept_while_as_many: the form is the write's copy; hooks name no SyncWritten or SyncAnswer"},
  };
  for (const auto& c : cases) {
    auto r = LoadKeptCount(c.api);
    ASSERT_FALSE(r.has_value()) << c.api;
    EXPECT_NE(r.error().Text().find(c.error), std::string::npos) << r.error().Text();
  }
}

}  // namespace
}  // namespace tfgen
