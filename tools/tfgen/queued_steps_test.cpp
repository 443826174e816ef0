/*
 * Checks queued steps as text, from a YAML description to the generated header. Both tests join
 * string fragments into one pool description and load it with LoadPool. The first then searches
 * the emitted resource_pool_api.h for the lines of a queued create and delete, and the second
 * compares the text of load errors. The generated C++ is neither compiled nor run here, so a
 * change in its spacing or line breaks fails a test just as a change in its logic does.
 */
#include "tools/tfgen/queued_steps.h"

#include <gtest/gtest.h>

#include <string>

#include "tools/tfgen/emitter.h"
#include "tools/tfgen/loader.h"

namespace tfgen {
namespace {

// Kept apart from the steps so that a case can leave it out. The state's name `done` is what
// `queued: {wait: done}` refers to, and it shows up again in the generated code as the call
// AwaitDone.
const std::string kWaits =
    "  waits:\n"
    "    done: {call: GetIntent, record: Intent, path: [id], failed: [error], failure: failed, unanswered: pending}\n";

// The `{id}` in gone_text is filled from the body: the expected header holds `"the object " +
// body.Name + " is gone after its create"`, as the name sent stands for the object. A queued
// answer's 202 record carries the intent's Id, not the object's.
const std::string kCreate =
    "  create: {call: CreatePool, body: create, summary: Create pool, noun: pool, key: deterministic,\n"
    "           what: velmora_pool create, answer: JSON201, gone_text: \"the object {id} is gone after its create\",\n"
    "           settle_failed: \"\", gone_answer: tracked, queued: {wait: done, poll: pools::kIntentWait}}\n";

// One refusal case cuts this text at its first `done` and appends another state, so the word must
// not appear earlier in it, for example in the summary.
const std::string kDelete =
    "  delete: {call: DeletePool, path: [name], summary: Delete pool,\n"
    "           queued: {wait: done, poll: pools::kIntentWait}}\n";

// A pool addressed by name whose api section ends with `rest`.
base::Result<Resource> LoadPool(const std::string& rest) {
  // `rest` lands inside the `api:` mapping, between the read line and `attributes:`. Its lines
  // therefore need a two-space indent and a final newline. The read's path ends in `name`, the
  // part by which a queued create reads its object back.
  return LoadResource({.file = "pool.yaml",
                       .text = "type: velmora_pool\napi:\n  file: pools\n  record: Pool\n"
                               "  bodies: {create: CreatePoolRequest}\n"
                               "  keys: {create: {scope: \"velmora_pool/{name}\", fingerprint: [name]}}\n"
                               "  read: {call: GetPool, path: [name], summary: Read pool}\n" +
                               rest +
                               "attributes:\n"
                               "  id: {kind: string, computed: true, api: id}\n"
                               "  name: {kind: string, required: true, api: name}\n"});
}

TEST(TfgenQueuedSteps, AQueuedCreateAndDeleteFollowTheIntentThroughTheWait) {
  auto r = LoadPool(kWaits + kCreate + kDelete);
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  // `at` throws when no such header was emitted, which fails the test here instead of in a string
  // of failed searches.
  const std::string h = Emit(*r, "codegen/pool.yaml").at("resource_pool_api.h");
  for (const char* want : {
           "  static constexpr const char* kDelete = \"Delete pool\";\n",
           "  static constexpr const char* kCreate = \"Create pool\";\n",
           "  static common::CreatedObject<std::optional<::gen::Pool>> Create(const Tools& t, "
           "const base::Context& ctx,\n",
           "    const ::gen::CreatePoolRequest body = CreateBody(m, diags);\n"
           "    if (diags.HasError()) return {};\n"
           "    std::optional<std::string> intent;  // the attempt's queued intent, if any\n"
           "    const auto read_back = common::ReadBackBy(t.client, &::gen::Pool::Name, [&](const std::string& id) {\n"
           "      return t.client.pools->GetPoolWithResponse(ctx, id);\n"
           "    });\n"
           "    auto got = common::CreateUnderKey(\n"
           "        t.client, t.logger, {.what = \"velmora_pool create\", .key = CreateKey(m), .noun = \"pool\", "
           ".gone = \"the object \" + body.Name + \" is gone after its create\", .settle_failed = \"\", "
           ".gone_answer = common::GoneAnswer::kTracked},\n"
           "        [&](const ::gen::RequestEditorFn& editor) {\n"
           "          intent.reset();\n"
           "          auto answer = t.client.pools->CreatePoolWithResponse(ctx, body, {editor});\n"
           "          if (answer && answer->JSON202) {\n"
           "            intent = answer->JSON202->Id;\n"
           "            answer->JSON201.emplace().Name = body.Name;\n"
           "          }\n"
           "          return answer;\n"
           "        },\n"
           "        &::gen::CreatePoolResponse::JSON201,\n"
           "        [&](const ::gen::Pool& made) -> common::Settled<::gen::Pool> {\n"
           "          if (intent) {\n"
           "            if (auto done = AwaitDone(t, ctx, *intent, pools::kIntentWait); !done) {\n",
           "    if (!got.error.empty()) {\n"
           "      return {.object = std::optional<::gen::Pool>(), .error = std::move(got.error)};\n",
           "    if (r) common::SyncModel(ctx, Sync, m, *r, diags);\n",
           "    auto answer = t.client.pools->DeletePoolWithResponse(ctx, m.Name.ValueString());\n"
           "    if (!answer || !answer->JSON202) return answer;\n"
           "    if (auto done = AwaitDone(t, ctx, answer->JSON202->Id, pools::kIntentWait); !done) {\n"
           "      return decltype(answer)(std::unexpected(std::move(done.error())));\n",
       }) {
    // Fragments are searched for one by one, so their order in the header is not checked. Within a
    // fragment the lines must follow each other exactly.
    EXPECT_NE(h.find(want), std::string::npos) << want << "\n---\n" << h;
  }
}

// The first four cases spoil the `queued` key itself: its shape, a missing pace, a capitalised
// state, a pace without its namespace. The others have a well-formed key that clashes with the
// rest of the section: an unknown wait, a create without its noun, or a hook that would take the
// generated function's place.
TEST(TfgenQueuedSteps, RefusesAQueuedStepThatDoesNotFit) {
  // Ends inside the create's mapping. A case adds its `queued` value and the closing brace, hence
  // the double `}}` where that value is itself a mapping.
  const std::string create =
      "  create: {call: CreatePool, body: create, summary: Create pool, noun: pool, key: deterministic,\n"
      "           what: velmora_pool create, answer: JSON201, ";
  const struct {
    std::string rest, error;
  } cases[] = {
      {kWaits + create + "queued: done}\n", "api: create: queued: a mapping of the wait's state and the area's pace"},
      {kWaits + create + "queued: {wait: done}}\n", "api: create: queued: a mapping of the wait's state"},
      {kWaits + create + "queued: {wait: Done, poll: pools::kIntentWait}}\n",
       "api: create: queued: wait names the state of a wait of waits: (done)"},
      {kWaits + create + "queued: {wait: done, poll: kIntentWait}}\n",
       "api: create: queued: poll names the area's pace (storage::kStorageIntentWait)"},
      {create + "queued: {wait: done, poll: pools::kIntentWait}}\n", "api: create: queued: the wait is one of waits:"},
      {kWaits + kDelete.substr(0, kDelete.find("done")) + "ready, poll: pools::kIntentWait}}\n",
       "api: delete: queued: the wait is one of waits:"},
      {kWaits + "  create: {call: CreatePool, body: create, summary: Create pool, key: deterministic, what: w,\n"
                "           answer: JSON201, queued: {wait: done, poll: pools::kIntentWait}}\n",
       "api: create: queued: the create names its body, answer, noun and what, under key: deterministic"},
      {kWaits + kCreate + "  hooks: {SyncCreated: pools::syncCreated}\n",
       "api: create: queued: the create and its copy are the form's; hooks name no Create or SyncCreated"},
      {kWaits + kDelete + "  area: pools\n  hooks: {Delete: pools::deletePool}\n",
       "api: delete: queued: the delete is the form's; hooks name no Delete or DeleteStep"},
  };
  for (const auto& c : cases) {
    auto r = LoadPool(c.rest);
    // Stops the test at a description that loads, since there is no error to look at. The checks
    // below let the remaining cases run.
    ASSERT_FALSE(r.has_value()) << c.rest;
    EXPECT_NE(r.error().Text().find("pool.yaml: "), std::string::npos) << r.error().Text();
    // A case gives a part of the message, enough to tell which rule refused the step.
    EXPECT_NE(r.error().Text().find(c.error), std::string::npos) << r.error().Text();
  }
}

}  // namespace
}  // namespace tfgen
