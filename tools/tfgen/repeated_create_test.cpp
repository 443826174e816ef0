/*
 * Checks a repeated create from description to generated header, and the refusals of `repeat`
 * forms that do not fit. LoadRepeatedCreate adds a read and the given steps to a shared
 * description of a thing. The first test compares the finished call, and the others look for the
 * error under the step that holds the form.
 */
#include "tools/tfgen/repeated_create.h"

#include <gtest/gtest.h>

#include <string>

#include "tools/tfgen/emitter.h"
#include "tools/tfgen/loader.h"
#include "tools/tfgen/thing_description_test_support.h"

namespace tfgen {
namespace {

// A description whose create is `create` (lines of the api section).
base::Result<Resource> LoadRepeatedCreate(const std::string& create) {
  // The read is fixed, so the tests differ in the step they pass; its lines belong to the api
  // section and need that section's indent.
  return LoadThingWith("  read: {call: GetThing, path: [project_id, id], summary: Read thing}\n" + create);
}

TEST(TfgenRepeatedCreate, TheCallIsAskedAgainThroughTheRepeatUnderTheClientsKey) {
  // Besides the repeat, the create names the client's random key and leaves out `settle` and
  // `accepted`, which the repeat demands of the create around it.
  auto r = LoadRepeatedCreate(
      "  create: {call: CreateThing, path: [project_id], body: create, summary: Create thing, noun: thing,\n"
      "           key: client_random, answer: JSON201, project: project_id,\n"
      "           repeat: {status: 404, every: area::kRetry, within: area::kWait}}\n");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string h = Emit(*r, "codegen/thing.yaml").at("resource_thing_api.h");
  // The header must include the declaration of RepeatedWhile, which its Create now calls.
  EXPECT_NE(h.find("#include \"internal/resources/common/repeated_create.h\"\n"), std::string::npos) << h;
  // The text runs from the added note to the end of the call, so it covers both edits of the
  // create head: the opening that takes the status 404 and the two constants, and the closing
  // `}),` that ends RepeatedWhile before the next argument. The editor reaches the request from
  // inside the lambda, so an attempt carries the editor it was handed.
  EXPECT_NE(h.find("    // Asked again while the platform answers 404, each attempt under a new key.\n"
                   "    return common::CreateUnderKey(t.client, t.logger, {.noun = \"thing\", "
                   ".keyed = common::KeyChoice::kClientRandom},\n"
                   "        common::RepeatedWhile(ctx, t.clock, 404, area::kRetry, area::kWait, "
                   "[&](const ::gen::RequestEditorFn& editor) {\n"
                   "          return t.client.things->CreateThingWithResponse(ctx, m.ProjectId.ValueString(), body, "
                   "{editor});\n"
                   "        }),\n"
                   "        &::gen::CreateThingResponse::JSON201, common::kAsAnswered);\n"),
            std::string::npos)
      << h;
}

TEST(TfgenRepeatedCreate, TheLoaderRefusesARepeatThatDoesNotFit) {
  struct row {
    const char* name;
    std::string create;
    const char* refusal;
  };
  // The shared part stops inside the mapping, without a key; a row supplies its own `key` and
  // `repeat` and closes the brace.
  const std::string call =
      "  create: {call: CreateThing, path: [project_id], body: create, summary: Create thing, noun: thing,\n"
      "           answer: JSON201, project: project_id, ";
  // A row breaks one rule and satisfies those checked before it, since the reader stops at the
  // first that fails. For example, 302 has three digits and is read as a number but lies below
  // 400, and `2s` is reached only after a valid status of 404. The row with own_random has a
  // correct repeat, so its key alone is refused.
  const row rows[] = {
      {"an unknown key", call + "key: client_random, repeat: {status: 404, every: a::kE, within: a::kW, after: 1}}\n",
       "thing.yaml: api: create: repeat: unknown key \"after\""},
      {"a status that is no refusal",
       call + "key: client_random, repeat: {status: 302, every: a::kE, within: a::kW}}\n",
       "thing.yaml: api: create: repeat: status is a refusal's, from 400 to 599"},
      {"a time that is no constant of the area",
       call + "key: client_random, repeat: {status: 404, every: 2s, within: a::kW}}\n",
       "thing.yaml: api: create: repeat: every and within name the area's constants"},
      {"a key of its own", call + "key: own_random, repeat: {status: 404, every: a::kE, within: a::kW}}\n",
       "thing.yaml: api: create: repeat: a create asked again goes under key: client_random"},
      {"a create settled by the area",
       call + "key: client_random, settle: {by: a::settled}, repeat: {status: 404, every: a::kE, within: a::kW}}\n",
       "thing.yaml: api: create: repeat: a create asked again is settled by the frame"},
      {"not a mapping", call + "key: client_random, repeat: 404}\n",
       "thing.yaml: api: create: repeat: a mapping of status, every and within"},
  };
  for (const auto& c : rows) {
    auto r = LoadRepeatedCreate(c.create);
    ASSERT_FALSE(r.has_value()) << c.name;
    EXPECT_NE(r.error().Text().find(c.refusal), std::string::npos) << c.name << ": " << r.error().Text();
  }
}

TEST(TfgenRepeatedCreate, TheLoaderRefusesARepeatOfAnotherStep) {
  // The form would fit a create, so the step is what is wrong. That check comes first in the
  // reader, before the form's own entries are looked at, and the error is placed under `delete`.
  auto r = LoadRepeatedCreate(
      "  delete: {call: DeleteThing, path: [project_id, id], summary: Delete thing,\n"
      "           repeat: {status: 404, every: a::kE, within: a::kW}}\n");
  ASSERT_FALSE(r.has_value());
  EXPECT_NE(r.error().Text().find("thing.yaml: api: delete: repeat is a create's"), std::string::npos)
      << r.error().Text();
}

}  // namespace
}  // namespace tfgen
