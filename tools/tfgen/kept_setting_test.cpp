// A setting that destroy leaves on the platform.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "tools/tfgen/emitter.h"
#include "tools/tfgen/loader.h"

namespace tfgen {
namespace {

// Ends inside the `api:` section, so that a test can add its `write:` mapping, and hooks if it
// needs them, before the attributes begin.
constexpr const char* kKeptDial = R"(type: velmora_dial
api:
  file: dials
  record: Dial
  area: dials
  bodies: {put: PutDialRequest}
  read: {call: GetDial, path: [name], summary: Read dial}
)";
constexpr const char* kKeptAttributes = R"(attributes:
  id: {kind: string, computed: true, api: name}
  name: {kind: string, required: true, api: {field: name, send: []}}
  level: {kind: int64, required: true, api: level}
)";

// The text of `api` goes between the two constants, with lines indented by two spaces and a
// newline at the end, or `attributes:` would run into its last line.
base::Result<Resource> LoadKeptDial(const std::string& api) {
  return LoadResource({.file = "dial.yaml", .text = kKeptDial + api + kKeptAttributes});
}

TEST(TfgenKeptSetting, DestroyKeepsGivesAKeptThatAlwaysHoldsAndNoReset) {
  auto r = LoadKeptDial("  write: {create: Set dial, update: Set dial, call: PutDial, path: [name], body: put,\n"
                    "          destroy: keeps}\n");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string c = Emit(*r, "codegen/dial.yaml").at("resource_dial_resource.cpp");
  // The match runs from the end of the function before to the closing brace of the Frame, so it
  // pins Kept, with its comment, as the last member.
  EXPECT_NE(c.find("    return !diags.HasError();\n"
                   "  }\n"
                   "  // Destroy leaves the setting on the platform: only the state goes.\n"
                   "  static bool Kept(const Model&) { return true; }\n"
                   "};\n"),
            std::string::npos)
      << c;
  // The whole unit is searched, so even a mention of Reset in a comment would fail this.
  EXPECT_EQ(c.find("Reset"), std::string::npos) << c;
}

// Uses the same write as the test above without the `destroy` key, which shows that Kept comes
// from the key and not from being a setting.
TEST(TfgenKeptSetting, WithoutDestroyTheFrameHasNoKept) {
  auto r = LoadKeptDial("  write: {create: Set dial, update: Set dial, call: PutDial, path: [name], body: put}\n");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  EXPECT_EQ(Emit(*r, "codegen/dial.yaml").at("resource_dial_resource.cpp").find("Kept"), std::string::npos);
}

TEST(TfgenKeptSetting, RefusesAnotherChoiceAndAHookThatSaysWhatDestroyDoes) {
  struct Case {
    std::string api, error;
  };
  // Left open after `destroy: `; each case adds the value and the closing brace, then any further
  // lines of the section.
  const std::string write = "  write: {create: C, update: U, call: PutDial, body: put, destroy: ";
  // `resets` fails on the value itself. The other two have the accepted value and fail on their
  // hooks, first with Reset alone, then with Reset and Kept together, which share one error.
  for (const Case& c : std::initializer_list<Case>{
           {write + "resets}\n", "dial.yaml: api: write: destroy: keeps is the one choice"},
           {write + "keeps}\n  include: [internal/resources/dials/dial.h]\n  hooks: {Reset: dials::resetDial}\n",
            "dial.yaml: api: write: destroy: keeps sends nothing: no Reset or Kept hook"},
           {write + "keeps}\n  include: [internal/resources/dials/dial.h]\n"
                    "  hooks: {Reset: dials::resetDial, Kept: dials::dialKept}\n",
            "dial.yaml: api: write: destroy: keeps sends nothing: no Reset or Kept hook"},
       }) {
    // The expected texts start with the file and the path down to `destroy`, so a case also fails
    // if the error is reported from another place.
    auto r = LoadKeptDial(c.api);
    ASSERT_FALSE(r.has_value()) << c.api;
    EXPECT_NE(r.error().Text().find(c.error), std::string::npos) << c.api << "\n" << r.error().Text();
  }
}

}  // namespace
}  // namespace tfgen
