// The shared plan modifier of a bare major met by the running version
// (common::majorMetByRunningVersion): named in a description like the
// framework's, on a string only, in the description's place.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/tfgen/emitter.h"
#include "tools/tfgen/loader.h"

namespace tfgen {
namespace {

base::Result<Resource> LoadVersionRead(const std::string& rule, const std::string& kind) {
  return LoadResource({.file = "thing.yaml",
                       .text = "type: velmora_thing\napi:\n  file: things\n  record: Thing\nattributes:\n"
                               "  version: {kind: " +
                               kind + ", optional: true, api: {field: version, read: " + rule + "}}\n"});
}

// The two read rules of a version the answer runs: the held one while the
// answer is of its major, or while the answer meets it.
TEST(TfgenMajorVersion, AnEngineVersionIsReadByItsRule) {
  const std::vector<std::pair<std::string, std::string>> cases = {{"same_major", "kSameMajor"},
                                                                  {"met_by_answer", "kMetByAnswer"}};
  for (const auto& [rule, constant] : cases) {
    auto r = LoadVersionRead(rule, "string");
    ASSERT_TRUE(r.has_value()) << r.error().Text();
    const std::string h = Emit(*r, "codegen/thing.yaml").at("resource_thing_api.h");
    EXPECT_NE(h.find("  m.Version = common::fields::Read<common::fields::ReadRule::" + constant +
                     ">(m.Version, r.Version, diags);\n"),
              std::string::npos)
        << h;
  }
}

TEST(TfgenMajorVersion, RefusesAVersionRuleOnAnythingButAString) {
  for (const char* rule : {"same_major", "met_by_answer"}) {
    auto r = LoadVersionRead(rule, "int64");
    ASSERT_FALSE(r.has_value()) << rule;
    EXPECT_NE(r.error().Text().find("thing.yaml: attribute version: api: only a string is an engine version"),
              std::string::npos)
        << r.error().Text();
  }
}

}  // namespace
}  // namespace tfgen
