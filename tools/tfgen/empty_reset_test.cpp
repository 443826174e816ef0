/*
 * Checks the reset of a list setting from YAML text to generated C++. LoadEntries builds a small
 * description around a given reset fragment and loads it; the tests then either emit the resource
 * source and search it for the expected lines, or expect the load to fail with a given message.
 * The matches are exact on spacing and line breaks, so a change to the wording or layout of the
 * generated Reset has to be made here as well.
 */
#include "tools/tfgen/forms.h"

#include <gtest/gtest.h>

#include <string>

#include "tools/tfgen/emitter.h"
#include "tools/tfgen/loader.h"

namespace tfgen {
namespace {

// A list of entries written whole by a Write hook, with `reset` the write's
// last key (or none) and `hooks` the section's hooks.
base::Result<Resource> LoadEntries(const std::string& reset, const std::string& hooks = "") {
  // `reset` lands inside the flow mapping of `write` and `hooks` inside that of `hooks`, so a
  // non-empty fragment must start with a comma and leave the outer closing brace to this text. The
  // file name given here is the prefix of the error texts expected below.
  return LoadResource({.file = "entries.yaml",
                       .text = "type: velmora_entries\napi:\n  file: lists\n  record: EntryList\n  area: lists\n"
                               "  include: [internal/resources/lists/entries.h]\n"
                               "  bodies: {replace: EntryList}\n"
                               "  hooks: {Write: lists::putEntries" +
                                   hooks + "}\n  write: {create: Replace entries, update: Replace entries" + reset +
                                   "}\nattributes:\n"
                                   "  id: {kind: string, computed: true}\n"
                                   "  list_id: {kind: string, required: true}\n"
                                   "  project_id: {kind: string, optional: true, computed: true}\n"});
}

// Covers the defaults: with neither `answer` nor `missing` given, the generated code accepts
// JSON200 and treats a 404 as done. The path keeps its YAML order, so project_id comes before
// list_id in the call.
TEST(TfgenEmptyReset, DestroySendsTheBodyWithItsListEmpty) {
  auto r = LoadEntries(",\n          reset: {call: ReplaceEntries, path: [project_id, list_id], body: replace, "
                       "empty: items, summary: Delete entries}");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string c = Emit(*r, "codegen/entries.yaml").at("resource_entries_resource.cpp");
  // Both includes are matched as one string, so they must stay adjacent and in this order.
  EXPECT_NE(c.find("#include \"api/gen/lists.api.gen.h\"\n#include \"api/gen/lists.gen.h\"\n"), std::string::npos) << c;
  EXPECT_NE(c.find("  // Destroy sends the list empty; a 404 (its scope is gone) is done too.\n"
                   "  static void Reset(const common::frameTools& t, const base::Context& ctx, const Model& m,\n"
                   "                    tf::diag::Diagnostics& diags) {\n"
                   "    ::gen::EntryList empty{.Items = decltype(::gen::EntryList::Items)::Empty()};\n"
                   "    auto answer = t.client.lists->ReplaceEntriesWithResponse(ctx, m.ProjectId.ValueString(), "
                   "m.ListId.ValueString(), empty);\n"
                   "    if (!answer) {\n"
                   "      diags.AddError(\"Delete entries\", answer.error().Text());\n"
                   "      return;\n"
                   "    }\n"
                   "    if (answer->StatusCode() == 404 || answer->JSON200) return;\n"
                   "    diags.AddError(\"Delete entries\", "
                   "t.client.HTTPError(answer->StatusCode(), answer->Body).Text());\n"
                   "  }\n"),
            std::string::npos)
      << c;
}

TEST(TfgenEmptyReset, AWrongUseIsRefusedWithTheFileAndTheKey) {
  // The inner mapping is left open after `empty: items, ` so that a case can add the summary and
  // any further key before closing it.
  const std::string reset = ",\n          reset: {call: ReplaceEntries, path: [list_id], body: replace, empty: items, ";
  const struct {
    std::string reset;
    std::string hooks;
    std::string error;
  } cases[] = {
      {reset + "summary: Delete entries}", ", Reset: lists::resetEntries",
       "entries.yaml: api: write: reset: the reset is the write's empty list: no Reset or Kept hook"},
      {",\n          reset: {call: ReplaceEntries, body: replace, empty: items}", "",
       "entries.yaml: api: write: reset: name its summary"},
      {",\n          reset: {call: ReplaceEntries, body: put, empty: items, summary: Delete entries}", "",
       "entries.yaml: api: write: reset: no body \"put\""},
      {",\n          reset: {call: ReplaceEntries, body: replace, empty: Items, summary: Delete entries}", "",
       "entries.yaml: api: write: reset: empty is the JSON name of the body's list"},
      {reset + "summary: Delete entries, wait: true}", "", "entries.yaml: api: write: reset: unknown key \"wait\""},
      {",\n          reset: Delete entries", "", "entries.yaml: api: write: reset: a mapping of the call"},
  };
  for (const auto& c : cases) {
    auto r = LoadEntries(c.reset, c.hooks);
    ASSERT_FALSE(r.has_value()) << c.reset;
    // A substring match, so a case may give just the start of a message, as the one for `empty`
    // does by stopping before its `(items)` example.
    EXPECT_NE(r.error().Text().find(c.error), std::string::npos) << r.error().Text();
  }
}

// Covers both optional keys and a reset with no path. Without path arguments nothing in the
// generated body reads the model, so its parameter is expected unnamed, as `const Model&,`.
TEST(TfgenEmptyReset, AnAnswerOfItsOwnAndAMissingScopeThatIsAnError) {
  auto r = LoadEntries(",\n          reset: {call: ReplaceEntries, body: replace, empty: items, "
                       "summary: Delete entries, answer: JSON202, missing: error}");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string c = Emit(*r, "codegen/entries.yaml").at("resource_entries_resource.cpp");
  EXPECT_NE(c.find("  // Destroy sends the list empty.\n"
                   "  static void Reset(const common::frameTools& t, const base::Context& ctx, const Model&,\n"),
            std::string::npos)
      << c;
  EXPECT_NE(c.find("    auto answer = t.client.lists->ReplaceEntriesWithResponse(ctx, empty);\n"), std::string::npos)
      << c;
  // With `missing: error` the condition has no 404 test, so a 404 falls through to AddError like
  // other answers that lack the JSON202 record.
  EXPECT_NE(c.find("    if (answer->JSON202) return;\n"
                   "    diags.AddError(\"Delete entries\", "
                   "t.client.HTTPError(answer->StatusCode(), answer->Body).Text());\n"),
            std::string::npos)
      << c;

  // `Items` lacks the JSON prefix, `JSON2020` has one digit too many, and `gone` is neither done
  // nor error. The rest of the entry is valid, so the load reaches these last checks.
  const struct {
    std::string options;
    std::string error;
  } refused[] = {
      {"answer: Items", "entries.yaml: api: write: reset: answer is the answer's field that holds the record"},
      {"answer: JSON2020", "entries.yaml: api: write: reset: answer is the answer's field that holds the record"},
      {"missing: gone", "entries.yaml: api: write: reset: missing is done"},
  };
  for (const auto& f : refused) {
    auto wrong = LoadEntries(",\n          reset: {call: ReplaceEntries, body: replace, empty: items, "
                             "summary: Delete entries, " +
                             f.options + "}");
    ASSERT_FALSE(wrong.has_value()) << f.options;
    EXPECT_NE(wrong.error().Text().find(f.error), std::string::npos) << wrong.error().Text();
  }
}

}  // namespace
}  // namespace tfgen
