/*
 * Checks a create that reads its object back and asks the area whether it is alive, and the
 * refusals of that form and of a sealed key. Each test completes a common create, loads it with a
 * read and compares either the generated header or the error's text. The accepted cases pin down
 * the generated lines exactly, because the arguments of the read back are built from the
 * description's paths.
 */
#include "tools/tfgen/forms.h"

#include <gtest/gtest.h>

#include <string>

#include "tools/tfgen/emitter.h"
#include "tools/tfgen/loader.h"
#include "tools/tfgen/thing_description_test_support.h"

namespace tfgen {
namespace {

// A description whose create is `create` and whose read is `read` (lines of
// the api section).
base::Result<Resource> LoadAliveCreate(const std::string& create,
                                       const std::string& read =
                                           "  read: {call: GetThing, path: [project_id, id], summary: Read thing}\n") {
  // The default read names its call, which the read back needs; a test that wants it missing
  // passes a read of its own.
  return LoadThingWith(read + create);
}

std::string AliveHeader(const Resource& r) { return Emit(r, "codegen/thing.yaml").at("resource_thing_api.h"); }

// Ends inside the open flow mapping after a comma, so each user must add at least the settle or
// alive keys and the closing brace.
constexpr const char* kAliveCreateHead =
    "  keys: {create: {scope: \"velmora_thing/{name}\", fingerprint: [name]}}\n"
    "  create: {call: CreateThing, path: [project_id], body: create, summary: Create thing, noun: thing,\n"
    "           key: deterministic, what: velmora_thing create, answer: JSON201,\n"
    "           project: project_id,\n";

TEST(TfgenAliveCreate, TheObjectReadBackIsJudgedAliveByTheArea) {
  auto r = LoadAliveCreate(std::string(kAliveCreateHead) + "           settle: read_back, alive: area::thingAlive}\n");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string h = AliveHeader(*r);
  // The whole return statement is expected as one text. It shows where each part comes from: the
  // project is taken from the model, the id is the lambda's parameter, and the member Thing::Id is
  // cut from the last entry of the read's path.
  EXPECT_NE(h.find("    return common::CreateUnderKey(t.client, t.logger, {.what = \"velmora_thing create\", "
                   ".key = CreateKey(m), .noun = \"thing\"},\n"
                   "        [&](const ::gen::RequestEditorFn& editor) {\n"
                   "          return t.client.things->CreateThingWithResponse(ctx, m.ProjectId.ValueString(), body, "
                   "{editor});\n"
                   "        },\n"
                   "        &::gen::CreateThingResponse::JSON201, common::ReadBackAlive(\n"
                   "            t.client, &::gen::Thing::Id,\n"
                   "            [&](const std::string& id) {\n"
                   "              return t.client.things->GetThingWithResponse(ctx, m.ProjectId.ValueString(), id);\n"
                   "            },\n"
                   "            ::area::thingAlive, m));\n"
                   "  }\n"),
            std::string::npos)
      << h;
  // The judged read back stands in place of ReadBackBy, so the header must not hold both.
  EXPECT_EQ(h.find("common::ReadBackBy"), std::string::npos) << h;
}

// The read's call reads the object back even when a Get hook is the read.
TEST(TfgenAliveCreate, AGetHookLeavesTheReadsCallToTheReadBack) {
  // The read keeps its call in the description while the hook is bound as Get, and the two serve
  // different places in the header.
  auto r = LoadAliveCreate(std::string(kAliveCreateHead) + "           settle: read_back, alive: area::thingAlive}\n"
                               "  area: area\n  include: [internal/resources/area/thing.h]\n"
                               "  hooks: {Get: area::getThing}\n");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string h = AliveHeader(*r);
  EXPECT_NE(h.find("static constexpr auto Get = ::area::getThing;"), std::string::npos) << h;
  // The generated call is expected and not area::getThing, so the hook does not take over the read
  // back.
  EXPECT_NE(h.find("              return t.client.things->GetThingWithResponse(ctx, m.ProjectId.ValueString(), id);\n"),
            std::string::npos)
      << h;
}

TEST(TfgenAliveCreate, RefusesAnAliveCreateOrASealedKeyThatDoesNotFit) {
  // An empty `read` stands for the default one. The first three rows break the judge's name or the
  // settle, once with another value and once by leaving it out. The fourth has a read with a
  // summary and a Get hook but no call, which is not enough to read back by. The last two put a
  // sealed key on an update and on a create that a helper carries out.
  const struct {
    std::string create;
    std::string read;
    std::string error;
  } cases[] = {
      {std::string(kAliveCreateHead) + "           settle: read_back, alive: thingAlive}\n", "",
       "api: create: alive names the area's judge"},
      {std::string(kAliveCreateHead) + "           settle: as_answered, alive: area::thingAlive}\n", "",
       "api: create: alive judges the object read back"},
      {std::string(kAliveCreateHead) + "           alive: area::thingAlive}\n", "",
       "api: create: alive judges the object read back"},
      {std::string(kAliveCreateHead) + "           settle: read_back, alive: area::thingAlive}\n",
       "  read: {summary: Read thing}\n  area: area\n  include: [internal/resources/area/thing.h]\n"
       "  hooks: {Get: area::getThing}\n",
       "api: create: alive reads back by the read's call"},
      {"  update: {call: UpdateThing, path: [project_id, id], body: create, summary: Update thing, key: sealed}\n",
       "", "api: update: key: sealed is a create's"},
      {"  create: {call: CreateThing, path: [project_id], body: create, summary: Create thing,\n"
       "           key: sealed, what: velmora_thing create, answer: JSON202,\n"
       "           settle: {wait: kThing, helper: area::createAwaited}}\n",
       "", "api: create: key: sealed is the frame's create's"},
  };
  for (const auto& c : cases) {
    // The empty text is not passed on, because it would replace the default argument and load a
    // description without any read.
    auto r = c.read.empty() ? LoadAliveCreate(c.create) : LoadAliveCreate(c.create, c.read);
    ASSERT_FALSE(r.has_value()) << c.create;
    // The file's name is put in front here, so the rows hold only the section and the message.
    EXPECT_NE(r.error().Text().find("thing.yaml: " + c.error), std::string::npos) << r.error().Text();
  }
}

}  // namespace
}  // namespace tfgen
