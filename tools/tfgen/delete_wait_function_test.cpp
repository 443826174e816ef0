/*
 * Checks the function that `as` adds to a delete's wait: its full text in the generated API
 * header, its absence without `as`, and the errors for names that do not fit. Each case loads a
 * small description whose wait sets its own timeout, interval, first pause and late text, so the
 * function has a value to show for each of them.
 */
#include "tools/tfgen/delete_wait_function.h"

#include <gtest/gtest.h>

#include <string>

#include "tools/tfgen/emitter.h"
#include "tools/tfgen/loader.h"

namespace tfgen {
namespace {

// A description whose read is `read` and whose delete waits in its own
// time, with `as` (the wait's keys after `late`).
base::Result<Resource> LoadWaitedDelete(const std::string& as, const std::string& read =
                                            "  read: {call: GetThing, path: [project_id, id], summary: Read thing}\n") {
  // `as` lands inside the flow mapping right after the late text, so it is empty or starts with a
  // comma; `read` is a whole line with its indent and newline.
  return LoadResource({.file = "thing.yaml",
                       .text = "type: velmora_thing\napi:\n  file: things\n  record: Thing\n" + read +
                               "  delete:\n    call: DeleteThing\n    path: [project_id, id]\n"
                               "    summary: Delete thing\n"
                               "    wait: {accepted: status_202, timeout: things::kGone, interval: things::kEvery,\n"
                               "           first: pause, late: \"still there after {timeout}\"" +
                               as +
                               "}\n"
                               "attributes:\n  id: {kind: string, computed: true, api: id}\n"
                               "  project_id: {kind: string, optional: true, computed: true}\n"});
}

TEST(TfgenDeleteWaitFunction, TheDeletesWaitIsAFunctionOfTheReadsPath) {
  auto r = LoadWaitedDelete(", as: WaitThingDeleted");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string h = Emit(*r, "codegen/thing.yaml").at("resource_thing_api.h");
  // `first: pause` gives `.pause_first = true`. {timeout} in the late text becomes a
  // FormatDuration call between two literals, the second empty because nothing follows it. No
  // judge is named, so the last argument is common::kNoTerminalState.
  EXPECT_NE(h.find("template <class Client, class Clock>\n"
                   "inline void WaitThingDeleted(const base::Context& ctx, const Client& client, const Clock& clock, "
                   "const std::string& projectId, const std::string& id,\n"
                   "    tf::diag::Diagnostics& diags) {\n"
                   "  const base::Status gone = common::WaitNotFound(\n"
                   "      ctx, clock, {.interval = things::kEvery, .timeout = things::kGone, .pause_first = true,\n"
                   "                   .late = \"still there after \" + base::FormatDuration(things::kGone) + \"\"},\n"
                   "      [&](const base::Context& c) { return client.things->GetThingWithResponse(c, projectId, id); },\n"
                   "      common::kNoTerminalState);\n"
                   "  if (!gone) diags.AddError(\"Delete thing\", gone.error().Text());\n"
                   "}\n"),
            std::string::npos)
      << h;
  // The frame's delete waits as before.
  EXPECT_NE(h.find("[&](const base::Context& c) { return Get(t, c, m); }, common::kNoTerminalState);"),
            std::string::npos);
  // The function is opt-in: the same delete without `as` must not bring its name into the header.
  auto without = LoadWaitedDelete("");
  ASSERT_TRUE(without.has_value()) << without.error().Text();
  EXPECT_EQ(Emit(*without, "codegen/thing.yaml").at("resource_thing_api.h").find("WaitThingDeleted"),
            std::string::npos);
}

TEST(TfgenDeleteWaitFunction, AWrongUseIsRefusedWithTheFileAndTheKey) {
  const struct {
    std::string as, read, error;
  } cases[] = {
      {", as: waitThingDeleted", "  read: {call: GetThing, path: [project_id, id], summary: Read thing}\n",
       "delete: wait: as names the wait's function"},
      {", as: Wait::Deleted", "  read: {call: GetThing, path: [project_id, id], summary: Read thing}\n",
       "as names the wait's function"},
  };
  // Both names fail the UpperCamel test, one for its small first letter and one for the "::" in
  // it. The error has to start with the file and the section, not just contain them.
  for (const auto& c : cases) {
    auto r = LoadWaitedDelete(c.as, c.read);
    ASSERT_FALSE(r.has_value()) << c.as;
    EXPECT_TRUE(r.error().Text().starts_with("thing.yaml: api: ")) << r.error().Text();
    EXPECT_NE(r.error().Text().find(c.error), std::string::npos) << c.as << ": " << r.error().Text();
  }
}

}  // namespace
}  // namespace tfgen
