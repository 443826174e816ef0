/*
 * Checks the generated UpdateStep of an update with sent_when_changed, and the refusals of
 * descriptions that do not fit it. Each test composes a YAML text from an update line and a read
 * line, loads it, and then searches either the emitted header or the error. The attributes stay
 * the same throughout, so a result depends on those two lines alone.
 */
#include "tools/tfgen/changed_update.h"

#include <gtest/gtest.h>

#include <string>

#include "tools/tfgen/emitter.h"
#include "tools/tfgen/loader.h"

namespace tfgen {
namespace {

// A description whose update is `update` (lines of the api section), and
// whose read is `read` ("" for none).
base::Result<Resource> LoadChangedUpdate(
    const std::string& update,
    const std::string& read = "  read: {call: GetThing, path: [project_id, id], summary: Read thing}\n") {
  // The read and update lines are spliced into the api section, so each must bring its two-space
  // indent and its newline. Both tags and label have an api field, so either can serve as a listed
  // input.
  return LoadResource({.file = "thing.yaml",
                       .text = "type: velmora_thing\napi:\n  file: things\n  record: Thing\n"
                               "  bodies: {update: ThingUpdateRequest}\n" +
                               read + update +
                               "attributes:\n"
                               "  id: {kind: string, computed: true, api: id}\n"
                               "  project_id: {kind: string, optional: true, computed: true}\n"
                               "  tags: {kind: map, element: string, optional: true, api: tags}\n"
                               "  label: {kind: string, optional: true, api: label}\n"});
}

TEST(TfgenChangedUpdate, SendsOnlyAChangeOfItsInputsAndElseReadsAgain) {
  // Two attributes are listed so that the joining || shows in the generated condition.
  auto r = LoadChangedUpdate(
      "  update: {call: UpdateThing, path: [project_id, id], body: update, summary: Update thing,\n"
      "           sent_when_changed: [tags, label]}\n");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string h = Emit(*r, "codegen/thing.yaml").at("resource_thing_api.h");
  // The whole function is compared as one text, because the order matters: the read branch returns
  // before a body is built, and the errors of UpdateBody stop the call. Both branches end in
  // written, so a failed read is reported under the update's summary too. UpdateBody gets no
  // prior, since no attribute here uses the changed send rule.
  EXPECT_NE(h.find("  static constexpr const char* kUpdate = \"Update thing\";\n"
                   "  // Sent only when an input it sends changed; otherwise the object is read\n"
                   "  // again. Either answer's record is the state.\n"
                   "  static void UpdateStep(const common::frameTools& t, const base::Context& ctx, Model plan,\n"
                   "                         const Model& prior, tf::tfsdk::State& state, tf::diag::Diagnostics& diags) {\n"
                   "    const auto written = [&](const auto& answer) {\n"
                   "      const auto* got = common::Record(t.client, answer, kUpdate, diags);\n"
                   "      if (got == nullptr) return;\n"
                   "      common::SyncModel(ctx, Sync, plan, *got, diags);\n"
                   "      if (diags.HasError()) return;\n"
                   "      diags.Append(state.Set(plan));\n"
                   "    };\n"
                   "    if (!((tf::types::Known(plan.Tags) && plan.Tags != prior.Tags) || "
                   "(tf::types::Known(plan.Label) && plan.Label != prior.Label))) {\n"
                   "      const auto answer = Get(t, ctx, prior);\n"
                   "      return written(answer);\n"
                   "    }\n"
                   "    const ::gen::ThingUpdateRequest body = UpdateBody(plan, diags);\n"
                   "    if (diags.HasError()) return;\n"
                   "    const auto answer = t.client.things->UpdateThingWithResponse(ctx, "
                   "prior.ProjectId.ValueString(), prior.Id.ValueString(), body);\n"
                   "    written(answer);\n"
                   "  }\n"),
            std::string::npos)
      << h;
  // The generated code calls common::SyncModel, so the header has to include its declaration.
  EXPECT_NE(h.find("#include \"internal/resources/common/sync_model.h\""), std::string::npos) << h;
}

TEST(TfgenChangedUpdate, RefusesAnUpdateThatDoesNotFit) {
  // The flow mapping is left open on purpose; each case adds its own sent_when_changed and the
  // closing brace.
  const std::string update =
      "  update: {call: UpdateThing, path: [project_id, id], body: update, summary: Update thing,";
  // An empty read means the default read line. The case with a delete call puts that in its place,
  // which leaves the description without a read.
  const struct {
    std::string update, read, error;
  } cases[] = {
      {update + " sent_when_changed: tags}\n", "", "api: update: sent_when_changed lists the attributes it sends"},
      {update + " sent_when_changed: []}\n", "", "api: update: sent_when_changed lists the attributes it sends"},
      {update + " sent_when_changed: [colour]}\n", "", "api: update: sent_when_changed: no attribute \"colour\""},
      {update + " sent_when_changed: [tags]}\n", "  delete: {call: DeleteThing, path: [id], summary: D}\n",
       "update: an update sent only when its inputs changed reads again by the read call"},
      {update + " sent_when_changed: [tags], unchanged: not_sent}\n", "",
       "update: an update sent only when its inputs changed takes no wait, hook or unchanged of its own"},
  };
  for (const auto& c : cases) {
    // The default argument cannot be chosen by passing an empty string, as that would drop the
    // read call, so the two cases need separate calls.
    auto r = c.read.empty() ? LoadChangedUpdate(c.update) : LoadChangedUpdate(c.update, c.read);
    ASSERT_FALSE(r.has_value()) << c.update;
    // The file name is checked apart from the reason, because the expected texts begin after it
    // and some also leave out the section.
    EXPECT_NE(r.error().Text().find("thing.yaml: "), std::string::npos) << r.error().Text();
    EXPECT_NE(r.error().Text().find(c.error), std::string::npos) << r.error().Text();
  }
}

}  // namespace
}  // namespace tfgen
