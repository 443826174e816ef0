// The read rules of a list of strings that keep the held order and a form
// of none: same_members_empty_unless_null, same_members_keeping_empty,
// and keep_empty on a list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/tfgen/emitter.h"
#include "tools/tfgen/loader.h"

namespace tfgen {
namespace {

// The literals join first and the attributes are added after them, so the argument continues the
// attributes mapping and needs its two-space indent.
base::Result<Resource> LoadListed(const std::string& attributes) {
  return LoadResource({.file = "thing.yaml",
                       .text = "type: velmora_thing\napi:\n  file: things\n  record: Thing\nattributes:\n"
                               "  id: {kind: string, computed: true, api: id}\n" +
                               attributes});
}

// Each read word becomes the template argument of the generated copy, for example keep_empty gives
// ReadRule::kKeepEmpty. The model's held list is both the first argument and the target, since
// these rules depend on what was held before.
TEST(TfgenListRules, EachListRuleIsTheCopysRule) {
  auto r = LoadListed(
      "  cidrs: {kind: list, element: string, optional: true, api: {field: cidrs, read: same_members_keeping_empty}}\n"
      "  servers: {kind: list, element: string, optional: true, api: {field: servers, read: keep_empty}}\n"
      "  subnets: {kind: list, element: string, optional: true, api: {field: subnets, "
      "read: same_members_empty_unless_null}}\n");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string h = Emit(*r, "codegen/thing.yaml").at("resource_thing_api.h");
  for (const char* want : {
           "  m.Cidrs = common::fields::Read<common::fields::ReadRule::kSameMembersKeepingEmpty>(m.Cidrs, r.Cidrs, "
           "diags);\n",
           "  m.Servers = common::fields::Read<common::fields::ReadRule::kKeepEmpty>(m.Servers, r.Servers, diags);\n",
           "  m.Subnets = common::fields::Read<common::fields::ReadRule::kSameMembersEmptyUnlessNull>(m.Subnets, "
           "r.Subnets, diags);\n",
       }) {
    EXPECT_NE(h.find(want), std::string::npos) << want << "\n---\n" << h;
  }
}

// The cases miss the condition in different ways: a string is no list, a set is no list either,
// and the last is a list whose elements are int64.
TEST(TfgenListRules, ARuleOfAListOnAnotherKindIsRefused) {
  for (const char* attribute : {
           "  name: {kind: string, optional: true, api: {field: name, read: same_members_empty_unless_null}}\n",
           "  ids: {kind: set, element: string, optional: true, api: {field: ids, read: same_members_keeping_empty}}\n",
           "  ids: {kind: list, element: int64, optional: true, api: {field: ids, "
           "read: same_members_empty_unless_null}}\n",
       }) {
    auto r = LoadListed(attribute);
    ASSERT_FALSE(r.has_value()) << attribute;
    // The attribute's part of the message lies between the file name and the refusal and differs
    // by case, so the two ends are looked for separately.
    EXPECT_NE(r.error().Text().find("thing.yaml: "), std::string::npos) << r.error().Text();
    EXPECT_NE(r.error().Text().find(": api: only a list of strings keeps its order and its form of none"),
              std::string::npos)
        << r.error().Text();
  }
}

}  // namespace
}  // namespace tfgen
