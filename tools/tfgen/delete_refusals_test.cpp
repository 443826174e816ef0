/*
 * Checks the `refuse` form of a delete from description text to generated header. A small
 * description is built around one delete line and loaded; what loads goes through Emit, and the
 * tests look in the API header for the exact lines of `Refuses` and for the includes those lines
 * need. Descriptions that break a rule must fail at loading, with an error that gives the file,
 * the key path and the reason.
 */
#include "tools/tfgen/forms.h"

#include <gtest/gtest.h>

#include <string>

#include "tools/tfgen/emitter.h"
#include "tools/tfgen/loader.h"

namespace tfgen {
namespace {

// A description whose delete is `del` (a line of the api section).
base::Result<Resource> LoadRefusingDelete(const std::string& del) {
  // `del` goes in unchanged between the read line and `attributes:`, so it needs its own two-space
  // indent and its closing newline. The attributes serve the cases: `id` and `project_id` are
  // strings that a path or a detail can name, and `size` is an int64 that a detail can't.
  return LoadResource({.file = "thing.yaml", .text = "type: velmora_thing\napi:\n  file: things\n  record: Thing\n"
                                                     "  read: {call: GetThing, path: [project_id, id], summary: Read thing}\n" +
                                                         del +
                                                         "attributes:\n"
                                                         "  id: {kind: string, computed: true, api: id}\n"
                                                         "  size: {kind: int64, optional: true}\n"
                                                         "  project_id: {kind: string, optional: true, computed: true}\n"});
}

std::string RefusalsHeader(const Resource& r) { return Emit(r, "codegen/thing.yaml").at("resource_thing_api.h"); }

TEST(TfgenDeleteRefusals, TheFrameRefusesWithItsOwnTextAroundThePlatformsError) {
  auto r = LoadRefusingDelete(
      "  delete: {call: DeleteThing, path: [project_id, id], summary: Delete thing,\n"
      "           refuse: {409: {summary: Thing in use, detail: \"thing {id} is in use: {error}. Free it first.\"},\n"
      "                    400: {summary: Thing odd, detail: it is odd}}}\n");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string h = RefusalsHeader(*r);
  EXPECT_NE(h.find("#include \"internal/resources/common/delete_refusal.h\""), std::string::npos) << h;
  EXPECT_NE(h.find("#include \"internal/velmoraclient/idempotency.h\""), std::string::npos) << h;
  // 409's detail is cut at {error}: the text before it becomes an expression that reads `m.Id`,
  // `true` marks that {error} was there, and ". Free it first." is the tail. 400 names no {error},
  // so its whole text comes first, with `false` and an empty tail. The description's order is
  // kept, 409 before 400.
  EXPECT_NE(h.find("  // The statuses the delete answers with an error of its own.\n"
                   "  static std::optional<common::deleteRefusal> Refuses(const Model& m, int status) {\n"
                   "    if (status == 409) {\n"
                   "      return common::deleteRefusal{\"Thing in use\", std::string(\"thing \") + "
                   "velmoraclient::StringOrEmpty(m.Id) + \" is in use: \", true, \". Free it first.\"};\n"
                   "    }\n"
                   "    if (status == 400) {\n"
                   "      return common::deleteRefusal{\"Thing odd\", \"it is odd\", false, \"\"};\n"
                   "    }\n"
                   "    return std::nullopt;\n"
                   "  }\n"),
            std::string::npos)
      << h;
}

TEST(TfgenDeleteRefusals, ARefusalOfFixedTextLeavesTheModelUnread) {
  auto r = LoadRefusingDelete("  delete: {call: DeleteThing, path: [project_id, id], summary: Delete thing,\n"
                      "           refuse: {409: {summary: Thing in use, detail: \"{error} (in use)\"}}}\n");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string h = RefusalsHeader(*r);
  // With {error} at the very start the text before it is empty, and " (in use)" is the tail. No
  // attribute is named, so the parameter is marked [[maybe_unused]].
  EXPECT_NE(h.find("  static std::optional<common::deleteRefusal> Refuses([[maybe_unused]] const Model& m, int status) {\n"
                   "    if (status == 409) {\n"
                   "      return common::deleteRefusal{\"Thing in use\", \"\", true, \" (in use)\"};\n"),
            std::string::npos)
      << h;
  EXPECT_EQ(h.find("idempotency.h"), std::string::npos) << h;
}

TEST(TfgenDeleteRefusals, RefusesRefusalsThatDoNotFit) {
  // The row with `warn` also gives `gone`, because a warning without it is refused for a reason of
  // its own and the test would then see the wrong error.
  const struct {
    std::string del;
    std::string error;
  } cases[] = {
      {"  delete: {call: DeleteThing, path: [id], summary: Delete thing, refuse: {404: {summary: S, detail: D}}}\n",
       "not a status from 400 to 599 other than 404"},
      {"  delete: {call: DeleteThing, path: [id], summary: Delete thing, refuse: {204: {summary: S, detail: D}}}\n",
       "not a status from 400 to 599"},
      {"  delete: {call: DeleteThing, path: [id], summary: Delete thing, refuse: {409: {detail: D}}}\n",
       "409: name the error's summary"},
      {"  delete: {call: DeleteThing, path: [id], summary: Delete thing, refuse: {409: {summary: S}}}\n",
       "409: name the error's detail"},
      {"  delete: {call: DeleteThing, path: [id], summary: Delete thing, "
       "refuse: {409: {summary: S, detail: \"{error} and {error}\"}}}\n",
       "{error} stands once at most"},
      {"  delete: {call: DeleteThing, path: [id], summary: Delete thing, "
       "refuse: {409: {summary: S, detail: \"{size}: {error}\"}}}\n",
       "names no string attribute"},
      {"  delete: {call: DeleteThing, path: [id], summary: Delete thing, "
       "refuse: {409: {summary: S, detail: D, text: T}}}\n",
       "unknown key \"text\""},
      {"  delete: {call: DeleteThing, path: [project_id, id], summary: Delete thing, "
       "wait: {noun: thing, accepted: typed}, refuse: {409: {summary: S, detail: D}}}\n",
       "a delete that waits does not refuse"},
      {"  delete: {call: DeleteThing, path: [id], summary: Delete thing, gone: no_content, "
       "warn: {400: {summary: W}}, refuse: {409: {summary: S, detail: D}}}\n",
       "a delete that warns does not refuse"},
  };
  for (const auto& c : cases) {
    auto r = LoadRefusingDelete(c.del);
    ASSERT_FALSE(r.has_value()) << c.del;
    // The prefix is the same for all rows. The row's own text is looked for apart from it, so a
    // right reason under a wrong key still fails.
    EXPECT_NE(r.error().Text().find("thing.yaml: api: delete: refuse"), std::string::npos) << r.error().Text();
    EXPECT_NE(r.error().Text().find(c.error), std::string::npos) << r.error().Text();
  }
}

}  // namespace
}  // namespace tfgen
