// A value the area keeps while it means the same as the answer.
#include "tools/tfgen/forms.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "tools/tfgen/emitter.h"
#include "tools/tfgen/loader.h"

namespace tfgen {
namespace {

// The text stops inside the `attributes:` mapping, after `id`, so what a test appends must be
// attributes indented by two spaces to continue it.
constexpr const char* kRuleSetApi = R"(type: velmora_rule_set
api:
  file: rules
  record: RuleSet
  bodies:
    put: PutRuleSetRequest
attributes:
  id: {kind: string, computed: true, api: id}
)";

base::Result<Resource> LoadRuleSet(const std::string& attributes) {
  return LoadResource({.file = "rule_set.yaml", .text = kRuleSetApi + attributes});
}

// Returned by value, so the text a test searches does not depend on the life of what Emit gave
// back.
std::string RuleSetHeader(const Resource& r) { return Emit(r, "codegen/rule_set.yaml").at("resource_rule_set_api.h"); }

TEST(TfgenKeptBy, TheCopyHandsTheHeldValueAndItsReadToTheAreasFunction) {
  // Three attributes show the form on a nested list, on a plain string with a read rule of its
  // own, and, with `size`, an attribute without the form to compare against.
  auto r = LoadRuleSet(
      "  rules:\n    kind: list_nested\n    required: true\n"
      "    api: {field: rules, kept_by: things::keepSameRules}\n"
      "    attributes:\n      name: {kind: string, required: true, api: name}\n"
      "  note: {kind: string, optional: true, api: {field: note, read: keep_empty, kept_by: things::keepNote}}\n"
      "  size: {kind: int64, optional: true, api: size}\n");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string h = RuleSetHeader(*r);
  // With no `read:` the rule is kAsAnswered. The held m.Rules appears twice: as the first argument
  // of the area's function and again inside ReadObjects, whose result is the second argument.
  EXPECT_NE(h.find("  m.Rules = ::things::keepSameRules(m.Rules, "
                   "common::fields::ReadObjects<common::fields::ReadRule::kAsAnswered, RulesValue>(\n"
                   "      m.Rules, r.Rules,\n"),
            std::string::npos)
      << h;
  // The first parenthesis after the last `diags` ends ReadObjects and the second ends
  // keepSameRules. The match also pins that the line of Size follows directly, though `note`
  // stands between the two in the description.
  EXPECT_NE(h.find("            diags);\n      },\n      diags));\n  m.Size = "), std::string::npos) << "the call closes\n" << h;
  // A stated `read: keep_empty` still picks the rule of the inner Read; the form wraps that call
  // and does not replace it.
  EXPECT_NE(h.find("  m.Note = ::things::keepNote(m.Note, "
                   "common::fields::Read<common::fields::ReadRule::kKeepEmpty>(m.Note, r.Note, diags));\n"),
            std::string::npos)
      << h;
  EXPECT_NE(h.find("  m.Size = common::fields::Read<common::fields::ReadRule::kAsAnswered>(m.Size, r.Size, diags);\n"),
            std::string::npos)
      << "another attribute is copied as before\n" << h;
  // Sending is unchanged.
  EXPECT_NE(h.find("common::fields::SendObjects<common::fields::SendRule::kAsPlanned, RulesValue>(\n      plan.Rules, "),
            std::string::npos)
      << h;
}

TEST(TfgenKeptBy, AWrongUseIsRefusedWithTheFileAndTheAttribute) {
  struct Case {
    std::string attribute, error;
  };
  // The first three cases share one error: a name without an area, a sequence in place of a text,
  // and a name with a hyphen. The next three have nothing read by a rule: `none`, `unanswered`,
  // and `none` beside a JSON text. The last puts the form on a member, which the error names by
  // its path, o.b.
  for (const Case& c : std::initializer_list<Case>{
           {"  note: {kind: string, optional: true, api: {field: note, kept_by: keepNote}}\n",
            "rule_set.yaml: attribute note: api: kept_by: names the area's function (area::function) that keeps "
            "the held value"},
           {"  note: {kind: string, optional: true, api: {field: note, kept_by: [things::keepNote]}}\n",
            "rule_set.yaml: attribute note: api: kept_by: names the area's function (area::function) that keeps "
            "the held value"},
           {"  note: {kind: string, optional: true, api: {field: note, kept_by: \"things::keep-note\"}}\n",
            "rule_set.yaml: attribute note: api: kept_by: names the area's function (area::function) that keeps "
            "the held value"},
           {"  note: {kind: string, optional: true, api: {field: note, read: none, kept_by: things::keepNote}}\n",
            "rule_set.yaml: attribute note: api: kept_by: keeps what the copy reads"},
           {"  note: {kind: string, optional: true, api: {field: note, read: unanswered, kept_by: things::keepNote}}\n",
            "rule_set.yaml: attribute note: api: kept_by: keeps what the copy reads"},
           {"  note: {kind: string, optional: true, api: {field: note, read: none, json: members, "
            "kept_by: things::keepNote}}\n",
            "rule_set.yaml: attribute note: api: kept_by: keeps what the copy reads"},
           {"  o:\n    kind: single_nested\n    optional: true\n    api: o\n    attributes:\n"
            "      b: {kind: string, optional: true, api: {field: b, kept_by: things::keepB}}\n",
            "rule_set.yaml: attribute o.b: api: kept_by: only a top-level attribute is kept by the area's function"},
       }) {
    auto r = LoadRuleSet(c.attribute);
    // ASSERT leaves the test at the first description that loads, since the next line reads an
    // error that a loaded one does not have.
    ASSERT_FALSE(r.has_value()) << c.attribute;
    EXPECT_NE(r.error().Text().find(c.error), std::string::npos) << r.error().Text();
  }
}

}  // namespace
}  // namespace tfgen
