/*
 * Checks how a `waits:` entry becomes C++ text, and which entries are refused. LoadLoopWaits
 * pastes the wait's lines into a small fixed description and loads it; LoopWaitHeader then emits
 * the API header from the loaded resource. The tests look for exact fragments of that header, so a
 * change to the emitter's wording or indentation has to be made here too. Refused entries stop at
 * the load and are judged by their error text alone.
 */
#include "tools/tfgen/loop_wait_options.h"

#include <gtest/gtest.h>

#include <string>

#include "tools/tfgen/emitter.h"
#include "tools/tfgen/loader.h"

namespace tfgen {
namespace {

// A description with the read, `waits` (lines of the section) and the
// api section's `more` lines.
base::Result<Resource> LoadLoopWaits(const std::string& waits, const std::string& more = "") {
  // `waits` and `more` are pasted in verbatim between `waits:` and `attributes:`, so each must
  // bring its own indentation and closing newline.
  return LoadResource({.file = "thing.yaml",
                       .text = "type: velmora_thing\napi:\n  file: things\n  record: Thing\n"
                               "  read: {call: GetThing, path: [project_id, id], summary: Read thing}\n"
                               "  waits:\n" +
                               waits + more +
                               "attributes:\n  id: {kind: string, computed: true, api: id}\n"
                               "  project_id: {kind: string, required: true, api: {field: projectId, send: []}}\n"});
}

std::string LoopWaitHeader(const Resource& r) { return Emit(r, "codegen/thing.yaml").at("resource_thing_api.h"); }

// Two done statuses let the test see the pending check repeated for each one. `failed` uses
// `{reason}` and `late` uses `{(reason)}`, so both reason helpers have to be emitted.
const char* const kSettledWait =
    "    WaitSettled:\n"
    "      by: things::waitFor\n"
    "      not_found: \"the thing is gone\"\n"
    "      done: [ready, full]\n"
    "      pending: things::hasPending\n"
    "      empty_reason: none\n"
    "      failed: {failed: \"the thing failed{reason}\"}\n"
    "      gone: \"the thing is {status}\"\n"
    "      late: \"the thing is still {status} after {timeout}{(reason)}; apply again\"\n";

// Neither `done` nor `gone` is named, which makes this a wait for the object to disappear. It also
// leaves out `empty_reason`, so it shows the plain form of the reason helper.
const char* const kGoneWait =
    "    WaitGone:\n"
    "      by: things::waitFor\n"
    "      not_found: \"the thing is gone\"\n"
    "      failed: {failed: \"the thing failed{reason}\"}\n"
    "      late: \"the thing is still {status} after {timeout}\"\n";

TEST(TfgenLoopWaitOptions, PendingHoldsBackTheDoneStatusesAndAnEmptyReasonIsNone) {
  auto r = LoadLoopWaits(kSettledWait);
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string h = LoopWaitHeader(*r);
  // Each fragment is one unbroken run of text, so it fixes the order as well as the content:
  // ready, then full, then the gone check.
  for (const char* want : {
           "  const auto reason = [](const ::gen::Thing& r) {\n"
           "    return r.StatusReason && !r.StatusReason->empty() ? \": \" + *r.StatusReason : std::string();\n"
           "  };\n"
           "  const auto parenthesized_reason = [](const ::gen::Thing& r) {\n"
           "    return r.StatusReason && !r.StatusReason->empty() ? \" (\" + *r.StatusReason + \")\" : std::string();\n"
           "  };\n",
           "        if (status == \"ready\" && !::things::hasPending(r)) return true;\n"
           "        if (status == \"full\" && !::things::hasPending(r)) return true;\n"
           "        if (velmoraclient::IsGoneState(status)) {\n",
           "        return \"the thing is still \" + status + \" after \" + base::FormatDuration(timeout) + "
           "parenthesized_reason(r) + \"; apply again\";\n",
       }) {
    EXPECT_NE(h.find(want), std::string::npos) << want << "\n---\n" << h;
  }
}

TEST(TfgenLoopWaitOptions, AWaitForTheObjectToGoEndsAtThe404) {
  auto r = LoadLoopWaits(kGoneWait);
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string h = LoopWaitHeader(*r);
  // Without `empty_reason: none` the helper tests only that a reason is present, so an empty one
  // would still print as ": ".
  for (const char* want : {
           "// Reads the object by GetThing at once, then as things::waitFor paces it, until it reads 404\n",
           "        const std::string& status = r.Status.value;\n"
           "        if (status == \"failed\") {\n"
           "          out.error = base::Error(\"the thing failed\" + reason(r));\n",
           "    return r.StatusReason ? \": \" + *r.StatusReason : std::string();\n",
       }) {
    EXPECT_NE(h.find(want), std::string::npos) << want << "\n---\n" << h;
  }
  // With no `gone` text there is nothing to report for such a state, so the check must be absent.
  EXPECT_EQ(h.find("IsGoneState(status)"), std::string::npos) << h;
}

TEST(TfgenLoopWaitOptions, AWrongUseIsRefusedWithTheFileAndTheKey) {
  // Held as std::string because the cases below search, replace and append.
  const std::string settled = kSettledWait;
  const std::string gone = kGoneWait;
  const struct {
    std::string waits, more, error;
  } cases[] = {
      {std::string(settled).replace(settled.find("things::hasPending"), 18, "hasPending"),
       "", "waits: WaitSettled: pending names the area's test of the record"},
      {gone + "      pending: things::hasPending\n", "", "waits: WaitGone: pending holds back a status of done"},
      {gone + "      empty_reason: empty\n", "", "waits: WaitGone: empty_reason is none"},
      {"    WaitGone:\n      by: things::waitFor\n      not_found: \"gone\"\n      late: \"late\"\n", "",
       "waits: WaitGone: a wait for the object to go (no done, no gone) names failed"},
  };
  for (const auto& c : cases) {
    auto r = LoadLoopWaits(c.waits, c.more);
    // ASSERT ends the test here, since the error may only be read when there is no value.
    ASSERT_FALSE(r.has_value()) << c.waits << c.more;
    EXPECT_TRUE(r.error().Text().starts_with("thing.yaml: api: ")) << r.error().Text();
    EXPECT_NE(r.error().Text().find(c.error), std::string::npos) << c.waits << c.more << ": " << r.error().Text();
  }
}

}  // namespace
}  // namespace tfgen
