/*
 * Checks the `read_again` form from YAML text to header text. LoadReadAgain wraps a case's lines
 * in a fixed gadget description, and the tests look either at the emitted resource_gadget_api.h or
 * at the load error. Generated code is compared as text and not run.
 */
#include "tools/tfgen/read_again.h"

#include <gtest/gtest.h>

#include <string>

#include "tools/tfgen/emitter.h"
#include "tools/tfgen/loader.h"

namespace tfgen {
namespace {

// A gadget of the API file `things` read on its project and id, with `api`
// the lines of its section after the record.
base::Result<Resource> LoadReadAgain(const std::string& api) {
  return LoadResource({.file = "gadget.yaml",
                       .text = "type: velmora_gadget\napi:\n  file: things\n  area: things\n  record: Gadget\n" + api +
                               "attributes:\n"
                               "  project_id: {kind: string, optional: true, computed: true}\n"
                               "  id: {kind: string, computed: true, api: id}\n"
                               "  state: {kind: string, computed: true, api: state}\n"});
}

// Two path parts, so that the expected text shows the second call receiving the whole path in the
// same order as the first.
constexpr const char* kRead = "  read: {call: GetGadget, path: [project_id, id], summary: Read gadget}\n";

std::string ReadAgainHeader(const Resource& r) {
  return Emit(r, "codegen/gadget.yaml").at("resource_gadget_api.h");
}

// Covers the three places the form reaches: the function itself, the Frame's `Get` that points at
// it, and the include it needs.
TEST(TfgenReadAgain, TheGetAsksAgainWhileTheRecordIsInTheState) {
  auto r = LoadReadAgain(std::string(kRead) + "  read_again: {state: pending, call: VerifyGadget}\n");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string h = ReadAgainHeader(*r);
  for (const std::string want : {
           "inline auto GetReadAgain(const common::frameTools& t, const base::Context& ctx, const GadgetModel& m) {\n"
           "  auto answer = t.client.things->GetGadgetWithResponse(ctx, m.ProjectId.ValueString(), "
           "m.Id.ValueString());\n"
           "  if (answer && answer->JSON200 && answer->JSON200->State.Value() == \"pending\") {\n"
           "    auto again = t.client.things->VerifyGadgetWithResponse(ctx, m.ProjectId.ValueString(), "
           "m.Id.ValueString());\n"
           "    if (again && again->JSON200) answer->JSON200 = std::move(again->JSON200);\n"
           "  }\n"
           "  return answer;\n"
           "}\n",
           "  static constexpr auto Get = ::resource_gadget::GetReadAgain;\n",
           "#include \"internal/resources/common/resource_frame.h\"\n",
       }) {
    EXPECT_NE(h.find(want), std::string::npos) << want << "\n---\n" << h;
  }
  // The Frame's `Get` is initialised from the function, so the definition has to come first. The
  // open parenthesis makes the search match the definition and not the Frame's `GetReadAgain;`.
  EXPECT_LT(h.find("GetReadAgain("), h.find("struct Frame"));
  // The same description without the key must leave no trace of the function, neither its
  // definition nor the hook.
  auto without = LoadReadAgain(kRead);
  ASSERT_TRUE(without.has_value()) << without.error().Text();
  EXPECT_EQ(ReadAgainHeader(*without).find("GetReadAgain"), std::string::npos);
}

// Where a description breaks two rules, the order of the checks decides the message. The fourth
// case has a read without call and path as well as a Get hook, and the read is reported because it
// is checked first. The fifth has a complete read, so the hook is what gets refused.
TEST(TfgenReadAgain, AWrongUseIsRefusedWithTheFileAndTheKey) {
  const struct {
    std::string api;
    std::string error;
  } cases[] = {
      {std::string(kRead) + "  read_again: [pending]\n", "read_again: a mapping of state and call"},
      {std::string(kRead) + "  read_again: {state: pending, call: VerifyGadget, every: 5}\n",
       "read_again: unknown key \"every\""},
      {"  read_again: {state: pending, call: VerifyGadget}\n",
       "read_again: follows the frame's read: name its call and path"},
      {"  read: {summary: Read gadget}\n  hooks: {Get: things::get}\n"
       "  read_again: {state: pending, call: VerifyGadget}\n",
       "read_again: follows the frame's read"},
      {std::string(kRead) + "  hooks: {Get: things::get}\n  read_again: {state: pending, call: VerifyGadget}\n",
       "read_again: is the read's Get: no Get hook beside it"},
      {std::string(kRead) + "  read_again: {call: VerifyGadget}\n", "read_again: state is the text"},
      {std::string(kRead) + "  read_again: {state: pending}\n", "read_again: call names the client's call"},
      {std::string(kRead) + "  read_again: {state: pending, call: Verify.Gadget}\n", "call names the client's call"},
  };
  for (const auto& c : cases) {
    auto r = LoadReadAgain(c.api);
    ASSERT_FALSE(r.has_value()) << c.api;
    // The error must open with the file and the section, so a message that merely mentions them
    // further on would not do.
    EXPECT_TRUE(r.error().Text().starts_with("gadget.yaml: api: ")) << r.error().Text();
    EXPECT_NE(r.error().Text().find(c.error), std::string::npos) << c.api << ": " << r.error().Text();
  }
}

}  // namespace
}  // namespace tfgen
