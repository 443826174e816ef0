/*
 * Loads small descriptions of a set, with and without `copies`, and checks either the generated
 * API header or the refusal's text. LoadCreatedSet splices each test's YAML into one fixed
 * description, so a case differs from the next only in its create and the section lines after it.
 */
#include "tools/tfgen/forms.h"

#include <gtest/gtest.h>

#include <string>

#include "tools/tfgen/emitter.h"
#include "tools/tfgen/loader.h"

namespace tfgen {
namespace {

// A set of the area `things` created by the frame's form with `create` at
// the end of the create's mapping, and `api` the section's lines after it.
base::Result<Resource> LoadCreatedSet(const std::string& create, const std::string& api) {
  // `create` lands inside the flow mapping straight after `answer: JSON202`, so it has to open
  // with a comma. `api` lands between the create and `attributes:`, so its lines need two spaces
  // of indent and a final newline to stay in the section.
  return LoadResource({.file = "set.yaml",
                       .text = "type: velmora_set\napi:\n  file: things\n  record: Set\n  area: things\n"
                               "  bodies: {create: CreateSetRequest}\n"
                               "  create: {call: CreateSet, path: [project_id], body: create, summary: Create set,\n"
                               "           noun: set, key: client_random, answer: JSON202" +
                               create + "}\n" + api +
                               "attributes:\n"
                               "  id: {kind: string, computed: true}\n"
                               "  name: {kind: string, optional: true, computed: true, api: name}\n"
                               "  note: {kind: string, optional: true}\n"
                               "  project_id: {kind: string, optional: true, computed: true}\n"
                               "  servers: {kind: list, element: string, optional: true, api: servers}\n"});
}

std::string SetHeader(const Resource& r) { return Emit(r, "codegen/set.yaml").at("resource_set_api.h"); }

TEST(TfgenCreatedCopy, TheCreatedRecordSetsOnlyTheNamedAttributes) {
  auto r = LoadCreatedSet(", copies: {id: id, name: name}", "");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string h = SetHeader(*r);
  // Matched as one string from signature to closing brace, so a further copied attribute, a
  // missing one or another order fails. `project_id` is computed too but not named in `copies`,
  // and must not appear.
  EXPECT_NE(h.find("  static void SyncCreated(Model& m, const ::gen::Set& r, tf::diag::Diagnostics& diags) {\n"
                   "    m.Id = common::fields::Read<common::fields::ReadRule::kAsAnswered>(m.Id, r.Id, diags);\n"
                   "    m.Name = common::fields::Read<common::fields::ReadRule::kAsAnswered>(m.Name, r.Name, diags);\n"
                   "  }\n"),
            std::string::npos)
      << h;
  // The same set without `copies` must get no SyncCreated, not one with an empty body.
  auto whole = LoadCreatedSet("", "");
  ASSERT_TRUE(whole.has_value()) << whole.error().Text();
  EXPECT_EQ(SetHeader(*whole).find("SyncCreated"), std::string::npos);
}

TEST(TfgenCreatedCopy, AWrongUseIsRefusedWithTheFileAndTheKey) {
  // `servers` exists but is a list and `other` does not exist; both meet the same refusal. `the
  // id` fails as a JSON name. The `set.yaml: api: ` in front is not part of ReadCreatedCopy's own
  // text, which starts at `create:`.
  const struct {
    std::string create;
    std::string api;
    std::string error;
  } cases[] = {
      {", copies: [id]", "", "set.yaml: api: create: copies maps each attribute the answer sets to the record's field"},
      {", copies: {}", "", "set.yaml: api: create: copies maps each attribute the answer sets to the record's field"},
      {", copies: {id: id}", "  include: [internal/resources/things/set.h]\n  hooks: {SyncCreated: things::syncSet}\n",
       "set.yaml: api: create: copies is the SyncCreated; hooks name no SyncCreated or SyncAnswer"},
      {", copies: {servers: servers}", "", "set.yaml: api: create: copies: \"servers\" is not a top-level string attribute"},
      {", copies: {other: other}", "", "set.yaml: api: create: copies: \"other\" is not a top-level string attribute"},
      {", copies: {id: \"the id\"}", "",
       "set.yaml: api: create: copies: id: the record's field is a JSON name (dhcpOptionsId)"},
  };
  for (const auto& c : cases) {
    auto r = LoadCreatedSet(c.create, c.api);
    ASSERT_FALSE(r.has_value()) << c.create << c.api;
    EXPECT_NE(r.error().Text().find(c.error), std::string::npos) << r.error().Text();
  }
}

}  // namespace
}  // namespace tfgen
