// The generated code of one type, printed for a reviewer.
#include "tools/tfgen/printed.h"

#include <gtest/gtest.h>

#include <string>

#include "tools/tfgen/emitter.h"
#include "tools/tfgen/loader.h"

namespace tfgen {
namespace {

// The accepted texts cover a plain line, a quoted one with comments around it, and one without a
// final newline. The refused ones are a longer name that starts with the type, an indented key,
// and `type:` inside another key's value.
TEST(TfgenPrinted, ADescriptionIsOfTheTypeItsTopLevelLineNames) {
  struct Case {
    const char* text;
    bool of_thing;
  };
  for (const Case& c : {
           Case{"type: velmora_thing\napi: {}\n", true},
           Case{"# A thing.\ntype: \"velmora_thing\"  # quoted\n", true},
           Case{"type: velmora_thing", true},
           Case{"type: velmora_thing_group\n", false},
           Case{"attributes:\n  type: velmora_thing\n", false},
           Case{"description: type: velmora_thing\n", false},
       }) {
    EXPECT_EQ(DescribesType(c.text, "velmora_thing"), c.of_thing) << c.text;
  }
}

TEST(TfgenPrinted, EachFileOfTheModuleFollowsALineNamingIt) {
  auto r = LoadResource({.file = "thing.yaml", .text = R"(type: velmora_thing
attributes:
  name: {kind: string, required: true}
)"});
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const auto files = Emit(*r, "codegen/thing.yaml");
  // With a single file the loop could not show how one file follows another.
  ASSERT_GE(files.size(), 2U);
  const std::string printed = Printed(files);
  std::size_t at = 0;
  for (const auto& [name, content] : files) {
    // No newline is added here, so the comparison also needs each content to end with its own.
    const std::string part = "// ==> " + name + " <==\n" + content;
    const std::size_t found = printed.find(part, at);
    ASSERT_NE(found, std::string::npos) << name;
    EXPECT_EQ(found, at) << name << ": the files follow each other, nothing between them";
    // The end of this part is where the next must start.
    at = found + part.size();
  }
  // Nothing may follow the last file.
  EXPECT_EQ(at, printed.size());
}

}  // namespace
}  // namespace tfgen
