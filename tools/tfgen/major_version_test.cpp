// The shared plan modifier of a bare major met by the running version
// (common::majorMetByRunningVersion): named in a description like the
// framework's, on a string only, in the description's place.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/tfgen/emitter.h"
#include "tools/tfgen/loader.h"

namespace tfgen {
namespace {

// There is no `api:` section here; the attributes' lines must come indented by two spaces.
base::Result<Resource> LoadVersioned(const std::string& attributes) {
  return LoadResource({.file = "thing.yaml", .text = "type: velmora_thing\nattributes:\n" + attributes});
}

// Three modifiers are listed on a nested string, with the shared one first, to show that it works
// below the top level and keeps its place.
TEST(TfgenMajorVersion, ABareMajorMetByTheRunningVersionPlansFirstWhereTheDescriptionPutsIt) {
  auto r = LoadVersioned(
      "  target:\n"
      "    kind: single_nested\n"
      "    required: true\n"
      "    attributes:\n"
      "      engine_version:\n"
      "        kind: string\n"
      "        optional: true\n"
      "        computed: true\n"
      "        plan_modifiers: [major_met_by_running_version, use_state_for_unknown, requires_replace]\n");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  EXPECT_TRUE(r->uses_shared_plan_modifiers);
  // `pairs[0]` is the `target` object and `members[0]` its `engine_version`. The names become
  // calls in the listed order: the shared one under `common::`, the other two under
  // `tf::planmodifier::`.
  EXPECT_EQ(r->pairs[0].members[0].plan_modifiers,
            (std::vector<std::string>{"common::majorMetByRunningVersion()", "tf::planmodifier::UseStateForUnknown()",
                                      "tf::planmodifier::RequiresReplace()"}));
  const std::string h = Emit(*r, "codegen/thing.yaml").at("resource_thing.cpp");
  EXPECT_NE(h.find("#include \"internal/resources/common/major_version.h\"\n"), std::string::npos) << h;

  // The counterpart: a description with a different modifier must not bring in the header, so the
  // include depends on this modifier being used.
  auto plain = LoadVersioned("  ids: {kind: list, element: string, optional: true, "
                             "plan_modifiers: [same_members_keep_state]}\n");
  ASSERT_TRUE(plain.has_value()) << plain.error().Text();
  EXPECT_EQ(Emit(*plain, "codegen/thing.yaml").at("resource_thing.cpp").find("major_version.h"), std::string::npos);
}

TEST(TfgenMajorVersion, RefusesTheModifierOnAnythingButAString) {
  // An int64 attribute is otherwise fine here, so the refusal can only come from the modifier's
  // type check.
  auto r = LoadVersioned("  size: {kind: int64, optional: true, plan_modifiers: [major_met_by_running_version]}\n");
  ASSERT_FALSE(r.has_value());
  // The text must name the file, the attribute, the modifier and the kind found.
  EXPECT_NE(r.error().Text().find("thing.yaml: attribute size: plan modifier major_met_by_running_version applies "
                                  "to a string, not to a int64 attribute"),
            std::string::npos)
      << r.error().Text();
}

}  // namespace
}  // namespace tfgen
