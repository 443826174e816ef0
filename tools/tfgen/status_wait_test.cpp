// The waits on a record's status (status_waits): the function of each, its
// texts, and the refusals of a wait that does not fit.
#include <gtest/gtest.h>

#include <string>

#include "tools/tfgen/emitter.h"
#include "tools/tfgen/loader.h"

namespace tfgen {
namespace {

// Wraps the waits under test in a whole description. `waits` is pasted below `status_waits:`, so
// its names have to be indented by four spaces, as kWait's are, to nest there. With `read` false
// the read call is left out and nothing else changes.
base::Result<Resource> LoadWaits(const std::string& waits, bool read = true) {
  std::string text = "type: velmora_thing\napi:\n  file: things\n  record: Thing\n";
  if (read) text += "  read: {call: GetThing, path: [project_id, id], summary: Read thing}\n";
  text += "  status_waits:\n" + waits;
  // The read's path names these two attributes, and the `projectId` and `id` parameters expected
  // of the function follow from them.
  text += "attributes:\n  id: {kind: string, computed: true, api: id}\n"
          "  project_id: {kind: string, required: true, api: {field: projectId, send: []}}\n";
  return LoadResource({.file = "thing.yaml", .text = text});
}

// A wait that fits, with each placeholder in use: {reason} in a failed text, {status} in several,
// {timeout} in the late one, where alone it is allowed.
const char* const kWait =
    "    WaitReady:\n"
    "      by: things::waitFor\n"
    "      not_found: \"the thing is gone\"\n"
    "      done: [ready]\n"
    "      failed: {failed: \"the thing failed{reason}\", lost: \"the thing is {status}\"}\n"
    "      gone: \"the thing is {status}\"\n"
    "      late: \"the thing is still {status} after {timeout}; apply again\"\n";

// The long fragment pins the order of the tests in the function: done, then gone, then the failed
// statuses as the description lists them. The late text shows a full split: three literals with
// `status` and the formatted timeout between them, joined into one sum.
TEST(TfgenStatusWait, EachWaitIsAFunctionOfTheRead) {
  auto r = LoadWaits(kWait);
  // A refusal has to stop the test here, before `*r` is read.
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string h = Emit(*r, "codegen/thing.yaml").at("resource_thing_api.h");
  for (const char* want : {
           "#include \"internal/velmoraclient/replay.h\"\n",
           "inline auto WaitReady(const base::Context& ctx, const common::clientAPI& client,\n"
           "    const velmoraclient::WaitClock& clock, const std::string& projectId, const std::string& id,\n"
           "    std::chrono::seconds timeout) {\n"
           "  const auto reason = [](const ::gen::Thing& r) {\n"
           "    return r.StatusReason ? \": \" + *r.StatusReason : std::string();\n"
           "  };\n"
           "  return things::waitFor(\n"
           "      ctx, client, clock, timeout, \"the thing is gone\",\n"
           "      [&] { return client.things->GetThingWithResponse(ctx, projectId, id); },\n"
           "      [&](const ::gen::Thing& r, auto& out) {\n"
           "        const std::string& status = r.Status.value;\n"
           "        if (status == \"ready\") return true;\n"
           "        if (velmoraclient::IsGoneState(status)) {\n"
           "          out.gone = true;\n"
           "          out.error = base::Error(\"the thing is \" + status);\n"
           "          return true;\n"
           "        }\n"
           "        if (status == \"failed\") {\n"
           "          out.error = base::Error(\"the thing failed\" + reason(r));\n"
           "          return true;\n"
           "        }\n"
           "        if (status == \"lost\") {\n",
           "      [&](const ::gen::Thing& r) {\n"
           "        const std::string& status = r.Status.value;\n"
           "        return \"the thing is still \" + status + \" after \" + base::FormatDuration(timeout) + "
           "\"; apply again\";\n"
           "      });\n"
           "}\n",
       }) {
    // A miss prints the whole header next to the wanted fragment, and the remaining fragments are
    // still checked.
    EXPECT_NE(h.find(want), std::string::npos) << want << "\n---\n" << h;
  }
}

TEST(TfgenStatusWait, RefusesAWaitThatDoesNotFit) {
  const std::string by = "      by: things::waitFor\n";
  // The three required texts in a form that fits, for the cases that break something else. Cases
  // about a text write their own, so that no key stands twice in the mapping.
  const std::string texts =
      "      not_found: \"gone\"\n      gone: \"the thing is {status}\"\n      late: \"late after {timeout}\"\n";
  // `{state}` is refused here, though the `waits` of the sibling section use it, and `{timeout}`
  // is a known name but not for `gone`. `by: waitFor` fails for want of a qualifier. The first
  // case is kWait unchanged, so the missing read is its one fault.
  const struct {
    std::string waits;
    bool read;
    std::string error;
  } cases[] = {
      {std::string(kWait), false, "status_waits: a wait reads the record by the read call"},
      {"    waitReady:\n" + by + "      done: [ready]\n" + texts, true, "a wait's name is its function's"},
      {"    WaitReady:\n      by: waitFor\n      done: [ready]\n" + texts, true, "by names the area's wait loop"},
      {"    WaitReady:\n" + by + texts, true, "WaitReady: done lists the statuses"},
      {"    WaitReady:\n" + by + "      done: [ready]\n      failed: {ready: \"x\"}\n" + texts, true,
       "failed: \"ready\" is also a status it waits for"},
      {"    WaitReady:\n" + by + "      done: [ready]\n      gone: \"{state}\"\n      not_found: \"gone\"\n"
       "      late: \"late\"\n", true, "WaitReady: gone: \"{state}\" is no placeholder of its text"},
      {"    WaitReady:\n" + by + "      done: [ready]\n      gone: \"after {timeout}\"\n      not_found: \"gone\"\n"
       "      late: \"late\"\n", true, "gone: \"{timeout}\" is no placeholder"},
      {"    WaitReady:\n" + by + "      done: [ready]\n      every: 3\n" + texts, true, "unknown key \"every\""},
      {"    WaitReady:\n" + by + "      done: [ready]\n      gone: \"the thing is {status}\"\n"
       "      late: \"late\"\n", true, "WaitReady: not_found is a text"},
  };
  for (const auto& c : cases) {
    auto r = LoadWaits(c.waits, c.read);
    ASSERT_FALSE(r.has_value()) << c.waits;
    // The prefix shows that the loader puts the file and the section in front of the text
    // ReadStatusWaits returns; the next check looks for the case's own part anywhere in it.
    EXPECT_TRUE(r.error().Text().starts_with("thing.yaml: api: status_waits: ")) << r.error().Text();
    EXPECT_NE(r.error().Text().find(c.error), std::string::npos) << c.waits << ": " << r.error().Text();
  }
}

}  // namespace
}  // namespace tfgen
