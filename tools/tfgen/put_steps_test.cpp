/*
 * Loads small gadget descriptions with a `put:` form and checks the header generated from them, or
 * the error when the form does not fit. LoadPut supplies the fixed part of the description and
 * takes the lines under test, and PutHeader gives the header's text. The first test compares
 * pieces of generated code and the second walks a table of wrong uses.
 */
#include "tools/tfgen/put_steps.h"

#include <gtest/gtest.h>

#include <string>

#include "tools/tfgen/emitter.h"
#include "tools/tfgen/loader.h"

namespace tfgen {
namespace {

// A gadget of the API file `things`, put whole on its project and name, with
// `api` the lines of its section after the record and the body.
base::Result<Resource> LoadPut(const std::string& api) {
  // `api` is pasted between the section's fixed lines and `attributes:`, so its lines need two
  // spaces of indent and a final newline. The attributes offer two strings for a path and an
  // int64, `size`, that cannot be in one.
  return LoadResource({.file = "gadget.yaml",
                       .text = "type: velmora_gadget\napi:\n  file: things\n  area: things\n  record: Gadget\n"
                               "  bodies: {put: PutGadgetRequest}\n"
                               "  read: {call: GetGadget, path: [project_id, name], summary: Read gadget}\n" +
                               api +
                               "attributes:\n"
                               "  project_id: {kind: string, optional: true, computed: true}\n"
                               "  name: {kind: string, required: true, api: {field: name, send: []}}\n"
                               "  size: {kind: int64, optional: true, api: size}\n"});
}

// The smallest steps the form accepts: a summary for both, and the create's project.
constexpr const char* kPutSteps =
    "  create: {summary: Put gadget, project: project_id}\n  update: {summary: Update gadget}\n";

// `at` throws when no such header was generated, which fails the test that asked.
std::string PutHeader(const Resource& r) { return Emit(r, "codegen/gadget.yaml").at("resource_gadget_api.h"); }

TEST(TfgenPutSteps, TheCreateAndTheUpdateAreThePutAskedAgainWhileUnreadable) {
  auto r = LoadPut("  put: {call: PutGadget, path: [project_id, name], body: put}\n" + std::string(kPutSteps));
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string h = PutHeader(*r);
  // The pieces are searched one by one, so a failure prints the missing one and the whole header.
  // They cover SendPut in full, the create's handling of the answer, the update's path taken from
  // the prior state, the Frame's two hooks and the two includes. Their order among themselves is
  // not checked here.
  for (const std::string want : {
           "inline base::Result<::gen::PutGadgetResponse> SendPut(const common::frameTools& t, const base::Context& "
           "ctx,\n                                   const GadgetModel& m, tf::diag::Diagnostics& diags) {\n"
           "  const ::gen::PutGadgetRequest body = PutBody(m, diags);\n"
           "  if (diags.HasError()) return base::Result<::gen::PutGadgetResponse>(base::Fail(\"the put's body does "
           "not convert\"));\n"
           "  return velmoraclient::SendReadable(\n"
           "      [&] { return t.client.things->PutGadgetWithResponse(ctx, velmoraclient::StringOrEmpty(m.ProjectId), "
           "velmoraclient::StringOrEmpty(m.Name), body); },\n"
           "      [](const ::gen::PutGadgetResponse& got) { return got.StatusCode() == 200 && !got.JSON200; });\n"
           "}\n",
           "  auto answer = SendPut(t, ctx, m, diags);\n"
           "  if (!answer) return {.error = answer.error().Text()};\n"
           "  if (!answer->JSON200) return {.error = t.client.HTTPError(answer->StatusCode(), answer->Body).Text()};\n"
           "  return {.object = *answer->JSON200};\n",
           "  GadgetModel sent = plan;\n  sent.ProjectId = prior.ProjectId;\n  sent.Name = prior.Name;\n"
           "  return SendPut(t, ctx, sent, diags);\n",
           "  static constexpr auto Create = ::resource_gadget::PutCreate;\n",
           "  static constexpr auto Update = ::resource_gadget::PutUpdate;\n",
           "#include \"internal/velmoraclient/replay_create.h\"\n",
           "#include \"internal/resources/common/resource_frame.h\"\n",
       }) {
    EXPECT_NE(h.find(want), std::string::npos) << want << "\n---\n" << h;
  }
  // The functions stand before the Frame that names them.
  EXPECT_LT(h.find("PutCreate("), h.find("struct Frame"));
  // A gadget created by an ordinary call instead, with no `put:` at all.
  auto without = LoadPut("  create: {call: CreateGadget, path: [project_id], body: put, summary: Create gadget, "
                         "noun: gadget, key: client_random, answer: JSON201}\n");
  ASSERT_TRUE(without.has_value()) << without.error().Text();
  // The shared sender stands for all three functions, since PutStepLines writes them together or
  // not at all.
  EXPECT_EQ(PutHeader(*without).find("SendPut"), std::string::npos);
}

TEST(TfgenPutSteps, AWrongUseIsRefusedWithTheFileAndTheKey) {
  // A form that fits, for the cases where the fault lies in the steps or the hooks around it.
  const std::string put = "  put: {call: PutGadget, path: [project_id, name], body: put}\n";
  // The rows follow the order of the reader's checks: the form's shape and keys, hooks, the two
  // steps, then call, path and body. As the reader stops at its first error, what comes before the
  // tested check has to be right in a row, while what comes after it does not matter. Both a
  // missing call and one with a dash are there, because they fail the same check for different
  // reasons; so do the path of an int64 and that of an unknown name.
  const struct {
    std::string api;
    std::string error;
  } cases[] = {
      {"  put: [PutGadget]\n" + std::string(kPutSteps), "put: a mapping of call, path and body"},
      {"  put: {call: PutGadget, path: [name], body: put, key: x}\n" + std::string(kPutSteps), "put: unknown key \"key\""},
      {put + kPutSteps + "  hooks: {Create: things::create}\n", "put: is the Create and the Update: no hook of either"},
      {put + kPutSteps + "  hooks: {Update: things::update}\n", "put: is the Create and the Update"},
      {put + "  update: {summary: Update gadget}\n", "put: the create names its summary"},
      {put + "  create: {summary: Put gadget, project: project_id}\n", "put: the update names its summary"},
      {put + "  create: {summary: Put gadget, call: PutGadget}\n  update: {summary: Update gadget}\n",
       "put: the create names its summary (and the create its project) alone"},
      {put + "  create: {summary: Put gadget}\n  update: {summary: Update gadget, body: put}\n",
       "put: the update names its summary"},
      {"  put: {path: [name], body: put}\n" + std::string(kPutSteps), "put: call names the client's call"},
      {"  put: {call: Put-Gadget, path: [name], body: put}\n" + std::string(kPutSteps), "put: call names the client's"},
      {"  put: {call: PutGadget, body: put}\n" + std::string(kPutSteps), "put: path lists the attributes"},
      {"  put: {call: PutGadget, path: [size], body: put}\n" + std::string(kPutSteps),
       "put: path: \"size\" is no top-level string attribute"},
      {"  put: {call: PutGadget, path: [nope], body: put}\n" + std::string(kPutSteps), "\"nope\" is no top-level"},
      {"  put: {call: PutGadget, path: [name], body: patch}\n" + std::string(kPutSteps),
       "put: body \"patch\" is none of bodies:"},
  };
  for (const auto& c : cases) {
    auto r = LoadPut(c.api);
    // Ends the test at the first row that loads, since there is no error to read from it.
    ASSERT_FALSE(r.has_value()) << c.api;
    // The file and the section must open the message, not just occur in it.
    EXPECT_TRUE(r.error().Text().starts_with("gadget.yaml: api: ")) << r.error().Text();
    // Some rows give just a part of the message, so it is searched for rather than compared whole.
    EXPECT_NE(r.error().Text().find(c.error), std::string::npos) << c.api << ": " << r.error().Text();
  }
}

}  // namespace
}  // namespace tfgen
