/*
 * Runs small api descriptions through the loader and the emitter and compares the outcome as text:
 * fragments of the generated resource_thing_api.h when a description is accepted, a part of the
 * error when it is refused. LoadThingWith turns a piece of the `api:` section into a Resource, and
 * ThingHeader emits that Resource and picks out the header. Three tests cover accepted waits, on
 * the read call, on a call of their own and as the settle of a create; the last walks a table of
 * refusals. The match is literal, so a changed line break in the emitter fails here too.
 */
#include "tools/tfgen/forms.h"

#include <gtest/gtest.h>

#include <string>

#include "tools/tfgen/emitter.h"
#include "tools/tfgen/loader.h"
#include "tools/tfgen/thing_description_test_support.h"

namespace tfgen {
namespace {

// The read that a wait without a `call` of its own falls back on. Its path ends in `id`, as a
// create's `settle: {await: S}` requires, since the id of the object just made is passed there.
// Cases that leave this line out describe no read.
constexpr const char* kThingRead = "  read: {call: GetThing, path: [project_id, id], summary: Read thing}\n";

// `at` throws when the emitter gives no file of that name, so a missing header ends the test
// rather than passing on an empty text.
std::string ThingHeader(const Resource& r) { return Emit(r, "codegen/thing.yaml").at("resource_thing_api.h"); }

// With no `field` named, the state is read from `State`, and `gone` turns the return type into
// common::Settled, with an empty optional for an object that is gone. A traced failure: state
// `broken` with the reason `disk` gives "thing entered `broken`: disk"; with the reason absent or
// empty, the text ends after the state.
TEST(TfgenStateWaits, AWaitReadsUntilTheStateAndFailsOrEndsGoneAsItSays) {
  auto r = LoadThingWith(std::string(kThingRead) +
                         "  waits:\n"
                         "    active: {failed: [error, broken], failure: \"thing entered `{state}`\", reason: stateReason,\n"
                         "             gone: [deleted, deleting]}\n");
  // Stops the test on a refusal, since `*r` below may be read only when the load gave a value.
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string h = ThingHeader(*r);
  // The fragments are sought one by one, so their order in the header is not compared. Lines whose
  // order matters have to stand together in one fragment, as the three options and `bool gone` do.
  for (const char* want : {
           "#include \"internal/velmoraclient/poll.h\"\n",
           "template <class Tools>\ncommon::Settled<::gen::Thing> AwaitActive(const Tools& t, const base::Context& ctx, "
           "const std::string& project_id, const std::string& id, velmoraclient::PollOptions options) {\n"
           "  options.ID = id;\n  options.Target = \"active\";\n  bool gone = false;\n",
           "        auto got = t.client.things->GetThingWithResponse(c, project_id, id);\n",
           "        if (got->StatusCode() == 404 || (got->JSON200 && (got->JSON200->State.Value() == \"deleted\" || "
           "got->JSON200->State.Value() == \"deleting\"))) {\n          gone = true;\n",
           "        if (!got->JSON200) return std::unexpected(t.client.HTTPError(got->StatusCode(), got->Body));\n",
           "        verdict.Done = verdict.State == \"active\";\n"
           "        verdict.Failed = verdict.State == \"error\" || verdict.State == \"broken\";\n",
           "          verdict.FailureReason = \"thing entered `\" + verdict.State + \"`\";\n"
           "          if (r.StateReason && !r.StateReason->empty()) verdict.FailureReason += \": \" + *r.StateReason;\n",
           "  if (gone) return std::optional<::gen::Thing>();\n",
       }) {
    EXPECT_NE(h.find(want), std::string::npos) << want << "\n" << h;
  }
}

// The wait reads GetJob by `id` alone, so its function takes no project_id although the read call
// does. `field: phase` and `reason: error` become r.Phase and r.Error, and `no_reason` fills in
// when the record carries no error. `unanswered: pending` turns a reply without JSON200 into an
// empty optional, where the default gives an HTTPError.
TEST(TfgenStateWaits, AWaitOfItsOwnCallWithoutGoneGivesTheRecordAndMayGoOnUnanswered) {
  auto r = LoadThingWith(std::string(kThingRead) +
                         "  waits:\n"
                         "    done: {call: GetJob, record: Job, path: [id], field: phase, failed: [error], failure: failed,\n"
                         "           reason: error, no_reason: no error reported, unanswered: pending}\n");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string h = ThingHeader(*r);
  for (const char* want : {
           "base::Result<::gen::Job> AwaitDone(const Tools& t, const base::Context& ctx, const std::string& id, "
           "velmoraclient::PollOptions options) {\n",
           "        auto got = t.client.things->GetJobWithResponse(c, id);\n",
           "        if (!got->JSON200) return std::optional<::gen::Job>();\n",
           "        verdict.State = r.Phase.Value();\n",
           "          verdict.FailureReason = \"failed\";\n"
           "          verdict.FailureReason += \": \" + r.Error.value_or(\"no error reported\");\n",
           "      options, t.clock);\n  return reached;\n}\n",
       }) {
    EXPECT_NE(h.find(want), std::string::npos) << want << "\n" << h;
  }
  // Without `gone` there is no such outcome to report: the function returns what Poll reached, as
  // a plain base::Result.
  EXPECT_EQ(h.find("bool gone"), std::string::npos) << h;
}

// The create is written ahead of `waits`, so `await: available` has to resolve against a wait that
// comes later in the text. The project id is taken from the model `m`, but the object's id from
// the answer `made`.
TEST(TfgenStateWaits, ACreateSettlesByAWaitOfTheDescription) {
  auto r = LoadThingWith(std::string(kThingRead) +
                         "  create: {call: CreateThing, path: [project_id], body: create, summary: Create thing,\n"
                         "           noun: thing, key: client_random, status: 202, answer: JSON202, project: project_id,\n"
                         "           settle: {await: available, poll: kThing}}\n"
                         "  waits: {available: {failed: [error], failure: entered error, gone: [deleted]}}\n");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string h = ThingHeader(*r);
  EXPECT_NE(h.find("        &::gen::CreateThingResponse::JSON202, [&](const ::gen::Thing& made) {\n"
                   "          return AwaitAvailable(t, ctx, m.ProjectId.ValueString(), made.Id, "
                   "velmoraclient::waits::kThing);\n        });\n"),
            std::string::npos)
      << h;
}

TEST(TfgenStateWaits, AWrongUseIsRefusedWithTheFileAndTheKey) {
  // Left open after `answer`: each case that uses it adds its own `settle` and the closing brace.
  const std::string create = "  create: {call: CreateThing, path: [project_id], body: create, summary: Create thing,\n"
                             "           noun: thing, key: client_random, status: 202, answer: JSON202,\n";
  // Each input breaks one rule where it can, and the others show which check comes first. `Active`
  // is refused for its name although no read is given either, and `settle: {await: active}` is
  // refused for the missing `poll` although no wait `active` exists. `failed: [error, error]` gets
  // the same text as a missing list.
  const struct {
    std::string api;
    std::string error;
  } cases[] = {
      {"  waits: [active]\n", "thing.yaml: api: waits: a map of the states waited for to their waits"},
      {"  waits: {Active: {failed: [error], failure: x}}\n", "thing.yaml: api: waits: \"Active\" is not a state"},
      {"  waits: {active: {failed: [error], failure: x}}\n",
       "thing.yaml: api: waits: active: it reads by the read call: name the read's call and path"},
      {std::string(kThingRead) + "  waits: {active: {failed: [error], failure: x, record: Job}}\n",
       "thing.yaml: api: waits: active: record and path go with a call of its own"},
      {std::string(kThingRead) + "  waits: {active: {call: GetJob, failed: [error], failure: x}}\n",
       "thing.yaml: api: waits: active: a call of its own names its record and path"},
      {std::string(kThingRead) + "  waits: {active: {failure: x}}\n",
       "thing.yaml: api: waits: active: failed lists the states that fail the wait"},
      {std::string(kThingRead) + "  waits: {active: {failed: [error, error], failure: x}}\n",
       "thing.yaml: api: waits: active: failed lists the states that fail the wait"},
      {std::string(kThingRead) + "  waits: {active: {failed: [active], failure: x}}\n",
       "thing.yaml: api: waits: active: failed names a state other than the awaited"},
      {std::string(kThingRead) + "  waits: {active: {failed: [error]}}\n",
       "thing.yaml: api: waits: active: failure is the text of a failed wait"},
      {std::string(kThingRead) + "  waits: {active: {failed: [error], failure: x, no_reason: none}}\n",
       "thing.yaml: api: waits: active: no_reason stands for a reason: name the reason"},
      {std::string(kThingRead) + "  waits: {active: {failed: [error], failure: x, gone: []}}\n",
       "thing.yaml: api: waits: active: gone lists the states of an object gone"},
      {std::string(kThingRead) + "  waits: {active: {failed: [error], failure: x, unanswered: skip}}\n",
       "thing.yaml: api: waits: active: unanswered is pending or error"},
      {std::string(kThingRead) + "  waits: {active: {failed: [error], failure: x, timeout: 5}}\n",
       "thing.yaml: api: waits: active: unknown key \"timeout\""},
      {std::string(kThingRead) + create + "           settle: {await: active, poll: kThing}}\n",
       "thing.yaml: api: create: settle: await names a wait of waits: \"active\""},
      {std::string(kThingRead) + create + "           settle: {await: active, poll: kThing}}\n" +
           "  waits: {active: {failed: [error], failure: x}}\n",
       "thing.yaml: api: create: settle: await names a wait by the read call, on the id, that tells a gone object"},
      {std::string(kThingRead) + create + "           settle: {await: active}}\n",
       "thing.yaml: api: create: settle: await waits as the velmoraclient::waits options poll names"},
      {std::string(kThingRead) + create + "           settle: {by: things::settled, poll: kThing}}\n",
       "thing.yaml: api: create: settle: poll goes with await"},
  };
  for (const auto& c : cases) {
    auto r = LoadThingWith(c.api);
    // An accepted input ends the whole test, because error() may not be read from a result that
    // holds a value. A wrong text below is reported and the next case still runs.
    ASSERT_FALSE(r.has_value()) << c.api;
    EXPECT_NE(r.error().Text().find(c.error), std::string::npos) << c.api << "\n" << r.error().Text();
  }
}

}  // namespace
}  // namespace tfgen
