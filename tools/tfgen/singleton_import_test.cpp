/*
 * Checks what a singleton's import adds to the generated header, and which forms the loader
 * refuses. LoadSingleton builds a setting's description from the api lines under test and, where
 * the id matters, from other attributes. The accepted descriptions share one form, so the tests
 * can tell the emitted Import function from the line that sets the id in the state copy.
 */
#include "tools/tfgen/singleton_import.h"

#include <gtest/gtest.h>

#include <string>

#include "tools/tfgen/emitter.h"
#include "tools/tfgen/loader.h"

namespace tfgen {
namespace {

// This id is computed and has no `api`, the case in which the copy itself has to set it. Tests
// that need another kind of id pass their own attributes.
constexpr const char* kSettingAttributes =
    "  id: {kind: string, computed: true}\n"
    "  enabled: {kind: bool, optional: true, api: enabled}\n";

// A description of a setting whose api section ends with `tail` (its
// lines), of `attributes`.
base::Result<Resource> LoadSingleton(const std::string& tail, const std::string& attributes = kSettingAttributes) {
  // The read has no path, as the setting is fetched without an identifier. `tail` continues the
  // api section, so it must be indented and end in a newline.
  return LoadResource({.file = "setting.yaml",
                       .text = "type: velmora_setting\napi:\n  file: things\n  record: Setting\n"
                               "  read: {call: GetSetting, summary: Read setting}\n" +
                               tail + "attributes:\n" + attributes});
}

std::string SingletonHeader(const Resource& r) {
  return Emit(r, "codegen/setting.yaml").at("resource_setting_api.h");
}

TEST(TfgenSingletonImport, TheFrameImportsTheOneFixedIdWithItsOwnTexts) {
  auto r = LoadSingleton(
      "  import: {singleton: {id: the-setting, summary: Import setting, detail: \"the setting is a singleton\"}}\n");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string h = SingletonHeader(*r);
  EXPECT_NE(h.find("#include \"internal/resources/common/project_scoped_id.h\""), std::string::npos) << h;
  // The id, the summary and the detail must arrive in this order, each as a quoted C++ literal.
  EXPECT_NE(h.find("  static void Import(const base::Context& ctx, const tf::resource::ImportStateRequest& req,\n"
                   "                     tf::resource::ImportStateResponse& resp, std::string_view) {\n"
                   "    common::ImportSingleton(ctx, req, resp, \"the-setting\", \"Import setting\", "
                   "\"the setting is a singleton\");\n"
                   "  }\n"),
            std::string::npos)
      << h;
  // The singleton form brings its own Import, so kImportAttribute must not appear beside it.
  EXPECT_EQ(h.find("kImportAttribute"), std::string::npos) << h;
}

TEST(TfgenSingletonImport, TheCopySetsAnIdNoAnswerCarriesToTheOneFixedId) {
  const std::string import =
      "  import: {singleton: {id: the-setting, summary: Import setting, detail: \"the setting is a singleton\"}}\n";
  auto r = LoadSingleton(import);
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  // The id's line is expected last in the copy, after the field read from the answer and right
  // before the closing brace.
  EXPECT_NE(SingletonHeader(*r).find("  m.Enabled = common::fields::Read<common::fields::ReadRule::kAsAnswered>(m.Enabled, "
                                     "r.Enabled, diags);\n"
                                     "  m.Id = tf::types::StringValue::Known(\"the-setting\");\n}\n"),
            std::string::npos)
      << SingletonHeader(*r);
  // An id the answer carries is the answer's.
  auto answered = LoadSingleton(import, "  id: {kind: string, computed: true, api: id}\n");
  ASSERT_TRUE(answered.has_value()) << answered.error().Text();
  EXPECT_EQ(SingletonHeader(*answered).find("StringValue::Known(\"the-setting\")"), std::string::npos)
      << SingletonHeader(*answered);
}

TEST(TfgenSingletonImport, RefusesAFormThatDoesNotFit) {
  // The first form has two keys and the second four, where three are required; the third has three
  // but an empty id, and the fourth is a plain text instead of a mapping. The int64 case is the
  // one that replaces the attributes. The last misspells the form's name and must get the list of
  // known forms.
  const struct {
    std::string import;
    std::string attributes;
    std::string error;
  } cases[] = {
      {"  import: {singleton: {id: s, summary: Import setting}}\n", "", "a mapping of its id, its summary"},
      {"  import: {singleton: {id: s, summary: S, detail: D, extra: E}}\n", "", "a mapping of its id, its summary"},
      {"  import: {singleton: {id: \"\", summary: S, detail: D}}\n", "", "a mapping of its id, its summary"},
      {"  import: {singleton: the-setting}\n", "", "a mapping of its id, its summary"},
      {"  import: {singleton: {id: s, summary: S, detail: D}}\n", "  id: {kind: int64, computed: true}\n",
       "the identifier sets id, a string attribute"},
      {"  import: {single: {id: s, summary: S, detail: D}}\n", "",
       "parts, attribute, pair, project_and_id, whole, singleton, refused, split, project_or_default, slashed or "
       "project_and_integer"},
  };
  for (const auto& c : cases) {
    // Passing the empty string on would leave the description without attributes, so the argument
    // is left out to get the default ones.
    auto r = c.attributes.empty() ? LoadSingleton(c.import) : LoadSingleton(c.import, c.attributes);
    ASSERT_FALSE(r.has_value()) << c.import;
    EXPECT_NE(r.error().Text().find("setting.yaml: api: import"), std::string::npos) << r.error().Text();
    EXPECT_NE(r.error().Text().find(c.error), std::string::npos) << r.error().Text();
  }
}

}  // namespace
}  // namespace tfgen
