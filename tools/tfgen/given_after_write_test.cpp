// The read rule given_after_write: the copy of such a type is told what the
// answer is to, and the rule fits only a top-level input.
#include <gtest/gtest.h>

#include <string>

#include "tools/tfgen/emitter.h"
#include "tools/tfgen/loader.h"

namespace tfgen {
namespace {

// The text ends with the attributes key, so the lines passed in must be indented by two spaces to
// fall under it.
base::Result<Resource> LoadSetting(const std::string& attributes) {
  return LoadResource({.file = "setting.yaml",
                       .text = "type: velmora_setting\napi:\n  file: things\n  record: Setting\nattributes:\n" +
                               attributes});
}

// One attribute with the rule changes the signature of the whole copy: SyncAnswer takes an
// AnswerTo. The argument is passed on in the line for enabled, while ready keeps the kAsAnswered
// call without it.
TEST(TfgenGivenAfterWrite, TheCopyIsToldWhatTheAnswerIsTo) {
  auto r = LoadSetting(
      "  enabled: {kind: bool, optional: true, computed: true, api: {field: enabled, read: given_after_write}}\n"
      "  ready: {kind: bool, computed: true, api: ready}\n");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string h = Emit(*r, "codegen/setting.yaml").at("resource_setting_api.h");
  EXPECT_NE(h.find("inline void SyncAnswer(SettingModel& m, const ::gen::Setting& r, common::AnswerTo to, "
                   "tf::diag::Diagnostics& diags) {\n"
                   "  m.Enabled = common::fields::Read<common::fields::ReadRule::kGivenAfterWrite>(m.Enabled, "
                   "r.Enabled, to, diags);\n"
                   "  m.Ready = common::fields::Read<common::fields::ReadRule::kAsAnswered>(m.Ready, r.Ready, "
                   "diags);\n"),
            std::string::npos)
      << h;
  // A copy made for a read goes through the same function, with kRead as the fixed argument.
  EXPECT_NE(h.find("  SyncAnswer(m, r, common::AnswerTo::kRead, diags);\n"), std::string::npos) << h;
}

// ready is top-level but computed alone, so no configuration gives it a value; name is a required
// input but sits inside a list_nested attribute. Each breaks one half of the rule, and both get
// the same message.
TEST(TfgenGivenAfterWrite, RefusesAnAttributeNothingGives) {
  const char* cases[] = {
      "  ready: {kind: bool, computed: true, api: {field: ready, read: given_after_write}}\n",
      "  rules:\n"
      "    kind: list_nested\n"
      "    optional: true\n"
      "    api: rules\n"
      "    attributes:\n"
      "      name: {kind: string, required: true, api: {field: name, read: given_after_write}}\n",
  };
  for (const char* attributes : cases) {
    auto r = LoadSetting(attributes);
    ASSERT_FALSE(r.has_value()) << attributes;
    // The prefix is matched apart from the message, because the attribute's name between them
    // differs from case to case.
    EXPECT_NE(r.error().Text().find("setting.yaml: attribute "), std::string::npos) << r.error().Text();
    EXPECT_NE(r.error().Text().find("api: only a top-level input of a primitive, list, set or map kind is kept as "
                                    "given after a write"),
              std::string::npos)
        << r.error().Text();
  }
}

}  // namespace
}  // namespace tfgen
