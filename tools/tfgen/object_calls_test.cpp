/*
 * Loads a small resource with one named body, emits its header and compares the generated call
 * function with the expected text. The refusals go through the same loader, so they also show the
 * file and section that it puts before the reader's own message.
 */
#include "tools/tfgen/object_calls.h"

#include <gtest/gtest.h>

#include <string>

#include "tools/tfgen/emitter.h"
#include "tools/tfgen/loader.h"

namespace tfgen {
namespace {

// A gadget of the API file `things` with a body `tuning`, and `calls` the
// lines of its section's calls.
base::Result<Resource> LoadCalls(const std::string& calls) {
  // The calls come after bodies: and still belong to the api: section, so they need its two-space
  // indentation. Of the attributes, size is the one sent in tuning; as an int64 it also serves as
  // the path entry that must be refused. id and project_id are strings and can stand in a path.
  return LoadResource({.file = "gadget.yaml",
                       .text = "type: velmora_gadget\napi:\n  file: things\n  record: Gadget\n"
                               "  bodies: {tuning: TuneGadgetRequest}\n" +
                               calls +
                               "attributes:\n"
                               "  id: {kind: string, computed: true, api: id}\n"
                               "  project_id: {kind: string, required: true, api: {field: projectId, send: []}}\n"
                               "  size: {kind: int64, optional: true, api: {field: size, send: [tuning]}}\n"});
}

std::string CallsHeader(const Resource& r) { return Emit(r, "codegen/gadget.yaml").at("resource_gadget_api.h"); }

TEST(TfgenObjectCalls, EachSendsItsBodyOnThePlansPathAndGivesTheRecord) {
  auto r = LoadCalls("  calls:\n    Tune: {call: TuneGadget, path: [project_id, id], body: tuning, summary: Tune gadget}\n");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  // Each part of the entry can be followed into the text: Tune names the function, TuneGadget the
  // client method and the response type, tuning the function TuningBody, and the body's type comes
  // from bodies:. The path keeps its given order, project_id before id, between ctx and body. The
  // client member things is the section's file.
  const std::string want =
      "// TuneGadget of the plan's tuning body: the answer's record, or none with its error.\n"
      "inline std::optional<common::RecordOf<::gen::TuneGadgetResponse>> Tune(\n"
      "    const common::frameTools& t, const base::Context& ctx, const GadgetModel& plan, "
      "tf::diag::Diagnostics& diags) {\n"
      "  const ::gen::TuneGadgetRequest body = TuningBody(plan, diags);\n"
      "  if (diags.HasError()) return std::nullopt;\n"
      "  auto got = t.client.things->TuneGadgetWithResponse(ctx, plan.ProjectId.ValueString(), "
      "plan.Id.ValueString(), body);\n"
      "  const auto* record = common::Record(t.client, got, \"Tune gadget\", diags);\n"
      "  if (record == nullptr) return std::nullopt;\n"
      "  return *record;\n"
      "}\n";
  const std::string h = CallsHeader(*r);
  EXPECT_NE(h.find(want), std::string::npos) << h;
  EXPECT_NE(h.find("#include \"internal/resources/common/answers.h\"\n"), std::string::npos) << h;
  auto without = LoadCalls("");
  ASSERT_TRUE(without.has_value()) << without.error().Text();
  // The phrase is taken from the comment written above each generated function, so its absence
  // shows that none was written, whatever its name.
  EXPECT_EQ(CallsHeader(*without).find("body: the answer's record"), std::string::npos);
}

TEST(TfgenObjectCalls, AWrongUseIsRefusedWithTheFileAndTheKey) {
  // A complete entry to build on: a case that adds to it or changes its surroundings fails for
  // that one reason and not for a missing key.
  const std::string ok = "call: TuneGadget, path: [id], body: tuning, summary: S";
  const struct {
    std::string calls, error;
  } cases[] = {
      {"  calls: [Tune]\n", "calls maps the functions' names to their calls"},
      {"  calls: {tune: {" + ok + "}}\n", "calls: \"tune\" is no function's name"},
      {"  calls: {Tune: x}\n", "calls: Tune: maps its call, path, body and summary"},
      {"  calls: {Tune: {" + ok + ", when: x}}\n", "calls: Tune: unknown key \"when\""},
      {"  calls: {Tune: {path: [id], body: tuning, summary: S}}\n", "calls: Tune: call is a text"},
      {"  calls: {Tune: {call: TuneGadget, path: [id], body: tuning}}\n", "calls: Tune: summary is a text"},
      {"  calls: {Tune: {call: TuneGadget, path: [id], body: nope, summary: S}}\n", "body \"nope\" is none of bodies"},
      {"  calls: {Tune: {call: TuneGadget, body: tuning, summary: S}}\n", "calls: Tune: path lists the call's"},
      {"  calls: {Tune: {call: TuneGadget, path: [size], body: tuning, summary: S}}\n",
       "path: \"size\" is not a top-level string attribute"},
  };
  for (const auto& c : cases) {
    auto r = LoadCalls(c.calls);
    ASSERT_FALSE(r.has_value()) << c.calls;
    EXPECT_TRUE(r.error().Text().starts_with("gadget.yaml: api: ")) << r.error().Text();
    // Some rows give just the middle or the start of the message, hence a search and not a
    // comparison.
    EXPECT_NE(r.error().Text().find(c.error), std::string::npos) << c.calls << ": " << r.error().Text();
  }
}

}  // namespace
}  // namespace tfgen
