// A write whose answer is only checked, and its refusal of a value below a
// bound.
#include "tools/tfgen/forms.h"

#include <gtest/gtest.h>

#include <string>

#include "tools/tfgen/emitter.h"
#include "tools/tfgen/loader.h"

namespace tfgen {
namespace {

// A dial of the API file `dials` written by PutDial; `api` the rest of its
// section, `write` the rest of its write.
base::Result<Resource> LoadDial(const std::string& write, const std::string& api = "",
                                const std::string& record = "Dial") {
  // The arguments are pasted into the YAML as they are: `write` continues the `write:` mapping and
  // needs four spaces of indent, `api` continues the section with two, and both end in a newline.
  // An empty `record` drops the `record:` line altogether.
  return LoadResource({.file = "dial.yaml",
                       .text = "type: velmora_dial\napi:\n  file: dials\n" +
                               (record.empty() ? "" : "  record: " + record + "\n") +
                               "  area: dials\n  bodies: {put: PutDialRequest}\n"
                               "  write:\n    create: Create dial\n    update: Update dial\n" +
                               write + api +
                               "attributes:\n"
                               "  id: {kind: string, computed: true}\n"
                               "  owner: {kind: string, required: true}\n"
                               "  name: {kind: string, required: true, api: {field: name, send: []}}\n"
                               "  level: {kind: int64, required: true, api: level}\n"
                               "  scope: {kind: string, computed: true}\n"
                               "  zone: {kind: string, computed: true}\n"
                               "  note: {kind: string, optional: true, computed: true}\n"
                               "  label: {kind: string, computed: true, api: label}\n"
                               "  marks: {kind: list, element: string, optional: true, computed: true, api: marks}\n"});
}

// Indented to continue `write:`. The tests wrap it in std::string before adding a literal, as two
// C strings cannot be joined with +.
constexpr const char* kCall = "    call: PutDial\n    path: [owner, name]\n    body: put\n";

// Both forms and an `id_from:` together, so that the order of all the generated parts can be
// checked in one place.
TEST(TfgenPlannedWrite, TheWriteRefusesTheBoundChecksItsAnswerAndKeepsThePlan) {
  auto r = LoadDial(std::string(kCall) +
                        "    settle: planned\n"
                        "    refuse: {attribute: level, below: 0, detail: \"level must be >= 0\"}\n",
                    "  id_from: {join: [owner, name]}\n");
  // An assertion rather than an expectation: the next line dereferences the result.
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const auto files = Emit(*r, "codegen/dial.yaml");
  const std::string& c = files.at("resource_dial_resource.cpp");
  // One unbroken text from the signature's end to the closing brace, so it pins the order as well
  // as the lines: the refusal stands before the body is built, the record's check after the call,
  // and the id just before the return. Another line slipped in between would fail it.
  EXPECT_NE(c.find("                    const std::string& summary, tf::diag::Diagnostics& diags) {\n"
                   "    // A value known only at the apply, which the schema's validator did not see.\n"
                   "    if (tf::types::Known(m.Level) && m.Level.ValueInt64() < 0) {\n"
                   "      diags.AddError(summary, \"level must be >= 0\");\n"
                   "      return false;\n"
                   "    }\n"
                   "    const ::gen::PutDialRequest body = PutBody(m, diags);\n"
                   "    if (diags.HasError()) return false;\n"
                   "    const auto answer = t.client.dials->PutDialWithResponse(ctx, m.Owner.ValueString(), "
                   "m.Name.ValueString(), body);\n"
                   "    // The answer's record is required, and none of it copied: the model is the plan.\n"
                   "    if (common::Record(t.client, answer, summary, diags) == nullptr) return false;\n"
                   "    m.Id = tf::types::StringValue::Known(m.Owner.ValueString() + \"/\" + m.Name.ValueString());\n"
                   "    return true;\n"
                   "  }\n"),
            std::string::npos)
      << c;
  // Searches the whole source, so a copy of the answer outside the Write would be found too.
  EXPECT_EQ(c.find("SyncModel"), std::string::npos) << c;
  // Without the forms the write copies its answer, and refuses nothing.
  auto plain = LoadDial(kCall);
  // The control: the same call with neither form. It shows that the differences above come from
  // `settle` and `refuse`, not from the dial's other settings.
  ASSERT_TRUE(plain.has_value()) << plain.error().Text();
  const auto plain_files = Emit(*plain, "codegen/dial.yaml");
  const std::string& p = plain_files.at("resource_dial_resource.cpp");
  // The copy that must be missing above is present here, so the earlier search was for a name the
  // generator does write.
  EXPECT_NE(p.find("    common::SyncModel(ctx, Sync, m, *got, diags);\n"), std::string::npos) << p;
  // The phrase is part of the comment that heads the refusal's lines, so its absence stands for
  // the absence of the whole block.
  EXPECT_EQ(p.find("validator did not see"), std::string::npos) << p;
}

TEST(TfgenPlannedWrite, TheAnswersFieldIsTheOneRequired) {
  // No `id_from:` in this one, so the return must follow the record's check directly, with no id
  // line and no blank line between them.
  auto r = LoadDial(std::string(kCall) + "    answer: JSON202\n    settle: planned\n");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  // Held by value, so the text does not depend on the map it was taken from.
  const std::string c = Emit(*r, "codegen/dial.yaml").at("resource_dial_resource.cpp");
  EXPECT_NE(c.find("    if (common::Record(t.client, answer, &::gen::PutDialResponse::JSON202, summary, diags) == "
                   "nullptr) return false;\n"
                   "    return true;\n"),
            std::string::npos)
      << c;
}

// Each case is meant to trip one check. The two without `call:` name a Write hook in its place,
// and the error must still be that of the form. The case with `above` keeps the three proper keys,
// so that the unknown one is what is refused; the one with `name` gives an attribute that exists
// but is a string.
TEST(TfgenPlannedWrite, AWrongUseIsRefusedWithTheFileAndTheKey) {
  const struct {
    // `write` and `api` go to LoadDial as they are; `error` leaves out the file and section, which
    // the loop puts in front.
    std::string write, api, error;
  } cases[] = {
      {std::string(kCall) + "    settle: read\n", "", "write: settle: is planned"},
      {"    settle: planned\n", "  hooks: {Write: dials::write}\n",
       "write: settle: keeps the plan after the write's call: name it"},
      {std::string(kCall) + "    settle: planned\n", "  hooks: {SyncWritten: dials::copy}\n",
       "write: settle: planned copies no answer: no SyncWritten hook or kept_while_as_many"},
      {std::string(kCall) + "    refuse: [level]\n", "", "write: refuse: a mapping of its attribute, below and detail"},
      {std::string(kCall) + "    refuse: {attribute: level, below: 0, detail: x, above: 9}\n", "",
       "write: refuse: unknown key \"above\""},
      {"    refuse: {attribute: level, below: 0, detail: x}\n", "  hooks: {Write: dials::write}\n",
       "write: refuse: checks the model before the write's call: name it"},
      {std::string(kCall) + "    refuse: {attribute: name, below: 0, detail: x}\n", "",
       "write: refuse: attribute: names a top-level int64 attribute"},
      {std::string(kCall) + "    refuse: {attribute: level, below: low, detail: x}\n", "",
       "write: refuse: below: is an integer"},
      {std::string(kCall) + "    refuse: {attribute: level, below: 0}\n", "", "write: refuse: detail: is the error's text"},
  };
  for (const auto& c : cases) {
    auto r = LoadDial(c.write, c.api);
    // Printing the case's YAML tells which row failed, as the rows have no names.
    ASSERT_FALSE(r.has_value()) << c.write << c.api;
    // The prefix and the message are searched as one text, so the error has to name the file and
    // `api:` directly before the key.
    EXPECT_NE(r.error().Text().find("dial.yaml: api: " + c.error), std::string::npos) << r.error().Text();
  }
}

}  // namespace
}  // namespace tfgen
