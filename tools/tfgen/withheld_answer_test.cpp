// A create whose answer carries a secret made once.
#include "tools/tfgen/withheld_answer.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "tools/tfgen/emitter.h"
#include "tools/tfgen/loader.h"
#include "tools/tfgen/thing_description_test_support.h"

namespace tfgen {
namespace {

// Ends in a newline, so the text of CreateOf can follow it as the next key of the same mapping.
constexpr const char* kRead = "  read: {call: GetThing, path: [project_id, id], summary: Read thing}\n";

// Builds a create under a key. `extra` lands just before the closing brace, so it must start with
// its own comma; an empty one leaves `answer_body` out.
std::string CreateOf(const std::string& extra) {
  return "  create: {call: CreateThing, path: [project_id], body: create, summary: Create thing, noun: thing,\n"
         "           key: deterministic, inputs: area::thingKey, what: velmora_thing create, answer: JSON201,\n"
         "           settle: read_back" +
         extra + "}\n";
}

TEST(TfgenWithheldAnswer, TheCreateNamesAnAnswerItCannotReadByItsStatusAlone) {
  auto r = LoadThingWith(kRead + CreateOf(", answer_body: withheld"));
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string h = Emit(*r, "codegen/thing.yaml").at("resource_thing_api.h");
  // The match runs up to the closing brace, so it fixes the option as the last initializer, right
  // after `.noun`.
  EXPECT_NE(h.find("{.what = \"velmora_thing create\", .key = area::thingKey(m), .noun = \"thing\", "
                   ".body = common::AnswerBody::kWithheld},\n"),
            std::string::npos)
      << h;
  // The same description without the key: the enum's name must be absent from the whole header,
  // not just from the create.
  auto quoted = LoadThingWith(kRead + CreateOf(""));
  ASSERT_TRUE(quoted.has_value()) << quoted.error().Text();
  EXPECT_EQ(Emit(*quoted, "codegen/thing.yaml").at("resource_thing_api.h").find("AnswerBody"), std::string::npos)
      << "any other create quotes the answer";
}

TEST(TfgenWithheldAnswer, AWrongUseIsRefusedWithTheFileAndTheStep) {
  struct Case {
    std::string api, error;
  };
  // The first two cases fail the value check: another word, and a list, which is refused even
  // though it holds the right word. The third has the right value but a Create hook and no call,
  // so it reaches the second check.
  for (const Case& c : std::initializer_list<Case>{
           {kRead + CreateOf(", answer_body: quoted"),
            "thing.yaml: api: create: answer_body is withheld: an answer named by its status alone"},
           {kRead + CreateOf(", answer_body: [withheld]"),
            "thing.yaml: api: create: answer_body is withheld: an answer named by its status alone"},
           {std::string(kRead) + "  create: {summary: Create thing, project: project_id, answer_body: withheld}\n"
                                 "  area: area\n  include: [internal/resources/area/thing.h]\n"
                                 "  hooks: {Create: area::createThing}\n",
            "thing.yaml: api: create: answer_body withholds the answer of the frame's own create, not a Create "
            "hook's or a helper's"},
       }) {
    auto r = LoadThingWith(c.api);
    ASSERT_FALSE(r.has_value()) << c.api;
    EXPECT_NE(r.error().Text().find(c.error), std::string::npos) << r.error().Text();
  }
}

}  // namespace
}  // namespace tfgen
