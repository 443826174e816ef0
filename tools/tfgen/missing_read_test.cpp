// A read whose 404 is its error.
#include <gtest/gtest.h>

#include <string>

#include "tools/tfgen/emitter.h"
#include "tools/tfgen/loader.h"

namespace tfgen {
namespace {

// A key of the area `things` whose api section ends with `rest`.
base::Result<Resource> LoadListedKey(const std::string& rest) {
  // `rest` is spliced in under `api:` ahead of `attributes:`, so its lines need a two-space indent
  // and a final newline.
  return LoadResource({.file = "key.yaml",
                       .text = "type: velmora_key\napi:\n  file: things\n  record: KeyList\n  area: things\n" + rest +
                               "attributes:\n  id: {kind: string, computed: true}\n"
                               "  project_id: {kind: string, required: true}\n"});
}

TEST(TfgenMissingRead, TheGetGivesA404AsItsError) {
  auto r = LoadListedKey("  read: {call: ListKeys, path: [project_id], summary: Read key, missing: error}\n");
  // Stops here on a refused description, since the lines below dereference `r`.
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  ASSERT_TRUE(r->api->read);
  EXPECT_TRUE(r->api->read->missing_error);
  const std::string h = Emit(*r, "codegen/key.yaml").at("resource_key_api.h");
  // The expected text starts at `kRead`, so it also pins `Get` directly after the summary
  // constant. The path entry `project_id` arrives as `m.ProjectId.ValueString()`.
  const std::string want =
      "  static constexpr const char* kRead = \"Read key\";\n"
      "  template <class Tools>\n"
      "  static auto Get(const Tools& t, const base::Context& ctx, const Model& m) {\n"
      "    auto answer = t.client.things->ListKeysWithResponse(ctx, m.ProjectId.ValueString());\n"
      "    // A 404 is the read's error: it says nothing of the object.\n"
      "    if (answer && answer->StatusCode() == 404) {\n"
      "      return decltype(answer)(std::unexpected(t.client.HTTPError(404, answer->Body)));\n"
      "    }\n"
      "    return answer;\n"
      "  }\n";
  EXPECT_NE(h.find(want), std::string::npos) << h;

  // The same description without `missing` must load too and emit no 404 branch, which shows that
  // the branch depends on the flag.
  auto plain = LoadListedKey("  read: {call: ListKeys, path: [project_id], summary: Read key}\n");
  ASSERT_TRUE(plain.has_value()) << plain.error().Text();
  EXPECT_EQ(Emit(*plain, "codegen/key.yaml").at("resource_key_api.h").find("StatusCode() == 404"), std::string::npos);
}

TEST(TfgenMissingRead, RefusesAnotherValueAnotherStepAndAHookedRead) {
  // Each case trips a different check of ReadMissingRead: the value `gone`, the step `delete`, and
  // a read whose call is left to a Get hook. The file and step prefix is not in that function's
  // own text, so matching it also checks what the caller puts in front.
  const struct {
    std::string rest;
    std::string error;
  } cases[] = {
      {"  read: {call: ListKeys, path: [project_id], summary: Read key, missing: gone}\n",
       "key.yaml: api: read: missing: error (a 404 is the read's error)"},
      {"  read: {call: ListKeys, path: [project_id], summary: Read key}\n"
       "  delete: {call: DeleteKey, path: [project_id], summary: Delete key, missing: error}\n",
       "key.yaml: api: delete: missing is a read's"},
      {"  include: [internal/resources/things/key.h]\n  hooks: {Get: things::listKeys}\n"
       "  read: {summary: Read key, missing: error}\n",
       "key.yaml: api: read: missing: error names the read's call"},
  };
  for (const auto& c : cases) {
    auto r = LoadListedKey(c.rest);
    // A description that loads ends the whole test here, before `error()` is asked of a result
    // that has none.
    ASSERT_FALSE(r.has_value()) << c.rest;
    // Matches a part of the message, so the explanation after it can be reworded without touching
    // the cases.
    EXPECT_NE(r.error().Text().find(c.error), std::string::npos) << c.rest << ": " << r.error().Text();
  }
}

}  // namespace
}  // namespace tfgen
