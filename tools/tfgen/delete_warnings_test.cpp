/*
 * Checks the `warn` form of a delete: the `Warns` function and the includes it puts in the
 * generated API header, and the errors for mappings that break its rules. Good descriptions are
 * loaded and emitted, then searched for exact lines; bad ones must stop at loading. Most cases
 * name `gone: no_content`, because a warning is accepted only beside a `gone`.
 */
#include "tools/tfgen/forms.h"

#include <gtest/gtest.h>

#include <string>

#include "tools/tfgen/emitter.h"
#include "tools/tfgen/loader.h"

namespace tfgen {
namespace {

// A description whose delete is `del` (a line of the api section).
base::Result<Resource> LoadDelete(const std::string& del) {
  // `del` must be an indented, newline-ended part of the `api` section, since `attributes:`
  // follows it directly at the top level.
  return LoadResource({.file = "thing.yaml", .text = "type: velmora_thing\napi:\n  file: things\n  record: Thing\n"
                                                     "  read: {call: GetThing, path: [project_id, id], summary: Read thing}\n" +
                                                         del +
                                                         "attributes:\n"
                                                         "  id: {kind: string, computed: true, api: id}\n"
                                                         "  size: {kind: int64, optional: true}\n"
                                                         "  project_id: {kind: string, optional: true, computed: true}\n"});
}

// `at` throws when Emit gives no file of that name, so a missing header fails the test instead of
// passing as empty text.
std::string WarningsHeader(const Resource& r) { return Emit(r, "codegen/thing.yaml").at("resource_thing_api.h"); }

TEST(TfgenDeleteWarnings, TheFrameWarnsOnTheStatusesNamed) {
  auto r = LoadDelete(
      "  delete: {call: DeleteThing, path: [project_id, id], summary: Delete thing, gone: no_content,\n"
      "           warn: {409: {summary: Thing kept, detail: \"thing {id} is in use\"}, 400: {summary: Thing gone}}}\n");
  // Has to be an ASSERT: the next line dereferences `r`, which holds no value after a failed load.
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string h = WarningsHeader(*r);
  EXPECT_NE(h.find("#include \"internal/resources/common/read_delete.h\""), std::string::npos) << h;
  EXPECT_NE(h.find("  static constexpr auto Gone = common::GoneOrNoContent;\n"), std::string::npos) << h;
  // 409 has a detail with {id}, so its text is joined from literals and the model's Id; 400 has
  // none and gives std::nullopt. One detail that reads the model is enough to leave `m` without
  // [[maybe_unused]] for the whole function.
  EXPECT_NE(h.find("  // The statuses the delete warns on instead of failing.\n"
                   "  static std::optional<common::deleteWarning> Warns(const Model& m, int status) {\n"
                   "    if (status == 409) return common::deleteWarning{\"Thing kept\", std::string(\"thing \") + "
                   "velmoraclient::StringOrEmpty(m.Id) + \" is in use\"};\n"
                   "    if (status == 400) return common::deleteWarning{\"Thing gone\", std::nullopt};\n"
                   "    return std::nullopt;\n"
                   "  }\n"),
            std::string::npos)
      << h;
}

TEST(TfgenDeleteWarnings, AWarningOfFixedTextLeavesTheModelUnread) {
  auto r = LoadDelete("  delete: {call: DeleteThing, path: [project_id, id], summary: Delete thing, gone: no_content,\n"
                      "           warn: {409: {summary: Thing kept, detail: it stays}}}\n");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string h = WarningsHeader(*r);
  EXPECT_NE(h.find("  static std::optional<common::deleteWarning> Warns([[maybe_unused]] const Model& m, int status) {\n"
                   "    if (status == 409) return common::deleteWarning{\"Thing kept\", \"it stays\"};\n"),
            std::string::npos)
      << h;
  EXPECT_EQ(h.find("idempotency.h"), std::string::npos) << h;
}

TEST(TfgenDeleteWarnings, RefusesWarningsThatDoNotFit) {
  // The first row leaves out `gone` on purpose. The last has a wait and no `gone` and expects the
  // error on the wait, which pins that this rule is tested first. 204 fails the range before it is
  // compared with no_content, which takes 204 too.
  const struct {
    std::string del;
    std::string error;
  } cases[] = {
      {"  delete: {call: DeleteThing, path: [id], summary: Delete thing, warn: {409: {summary: S}}}\n",
       "name the statuses the delete takes as done"},
      {"  delete: {call: DeleteThing, path: [id], summary: Delete thing, gone: no_content, warn: {204: {summary: S}}}\n",
       "not a status from 400 to 599"},
      {"  delete: {call: DeleteThing, path: [id], summary: Delete thing, gone: no_content, warn: {404: {summary: S}}}\n",
       "404 is a status the delete takes"},
      {"  delete: {call: DeleteThing, path: [id], summary: Delete thing, gone: no_content, warn: {409: {detail: D}}}\n",
       "409: name the warning's summary"},
      {"  delete: {call: DeleteThing, path: [id], summary: Delete thing, gone: no_content, "
       "warn: {409: {summary: S, detail: \"{size}\"}}}\n",
       "names no string attribute"},
      {"  delete: {call: DeleteThing, path: [id], summary: Delete thing, gone: no_content, "
       "warn: {409: {summary: S, text: T}}}\n",
       "unknown key \"text\""},
      {"  delete: {call: DeleteThing, path: [project_id, id], summary: Delete thing, "
       "wait: {noun: thing, accepted: typed}, warn: {409: {summary: S}}}\n",
       "a delete that waits does not warn"},
  };
  for (const auto& c : cases) {
    auto r = LoadDelete(c.del);
    // An ASSERT, since `r.error()` is read below and exists only after a failed load; a row that
    // loads ends the test there.
    ASSERT_FALSE(r.has_value()) << c.del;
    EXPECT_NE(r.error().Text().find("thing.yaml: api: delete: warn"), std::string::npos) << r.error().Text();
    EXPECT_NE(r.error().Text().find(c.error), std::string::npos) << r.error().Text();
  }
}

}  // namespace
}  // namespace tfgen
