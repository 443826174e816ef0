/*
 * Covers `add_first:` from the YAML description to the emitted header, and the errors for its
 * wrong uses. Each test loads a small zone resource with its own `api:` lines; the good case then
 * compares the text of the generated Schema function, and the bad ones compare the loader's error.
 */
#include <gtest/gtest.h>

#include <string>

#include "tools/tfgen/emitter.h"
#include "tools/tfgen/loader.h"

namespace tfgen {
namespace {

// A zone of the API file `things`, with `api` the lines of its section.
base::Result<Resource> LoadZone(const std::string& api) {
  // The fixture names an include because an `area:` modifier is refused without one. `targets` has
  // a generated modifier of its own, so there is something for add_first to go in front of.
  return LoadResource({.file = "zone.yaml",
                       .text = "type: velmora_zone\napi:\n  file: things\n  record: Zone\n"
                               "  include: [internal/things/zone.h]\n" +
                               api +
                               "attributes:\n"
                               "  id: {kind: string, computed: true, api: id}\n"
                               "  targets: {kind: list, element: string, required: true, plan_modifiers: "
                               "[requires_replace]}\n"
                               "  records: {kind: list, element: string, optional: true}\n"});
}

// add_first puts its modifier in front of the generated ones, add after
// them; both in the frame's Schema.
TEST(TfgenPlanFirst, TheModifierGoesInFrontOfTheGeneratedOnes) {
  // add_first is written before add here on purpose: ReadPlanRules takes add first whatever the
  // order in the YAML, so the expected PlanFirst line comes second.
  auto r = LoadZone(
      "  plan_rules:\n"
      "    add_first: {targets: [{area: {call: things::keepSpelling, args: []}}]}\n"
      "    add: {records: [{area: {call: things::keepOrder, args: []}}]}\n");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string h = Emit(*r, "codegen/zone.yaml").at("resource_zone_api.h");
  // One unbroken block is searched for, so a changed order or an extra line between the calls
  // fails the test.
  EXPECT_NE(h.find("    tf::schema::Schema s = ZoneResourceSchema(ctx);\n"
                   "    s.attributes.at(\"records\").options.plan_modifiers.push_back(::things::keepOrder());\n"
                   "    common::PlanFirst(s, \"targets\", ::things::keepSpelling());\n"
                   "    return s;\n"),
            std::string::npos)
      << h;
  EXPECT_NE(h.find("#include \"internal/resources/common/replacement.h\""), std::string::npos) << h;
}

TEST(TfgenPlanFirst, AWrongUseIsRefusedWithTheFileAndTheKey) {
  // The messages may be cut short, as they are searched for within the full text. In the area case
  // `f` fails for want of a "::", before its arguments are looked at.
  const struct {
    std::string api;
    std::string error;
  } cases[] = {
      {"  plan_rules: {add_first: []}\n", "api: plan_rules: add_first is a mapping of attributes to their modifiers"},
      {"  plan_rules: {add_first: {nope: [requires_replace]}}\n",
       "api: plan_rules: add_first: \"nope\" is no top-level attribute"},
      {"  plan_rules: {add_first: {targets: requires_replace}}\n",
       "api: plan_rules: add_first: targets: the modifiers are a sequence"},
      {"  plan_rules: {add_first: {targets: [use_state_for_unknown, requires_replace]}}\n",
       "api: plan_rules: add_first: targets: one modifier goes first"},
      {"  plan_rules: {add_first: {targets: [{area: {call: f, args: []}}]}}\n",
       "api: plan_rules: add_first: targets: plan modifier area takes {call: area::function"},
      {"  plan_rules: {first: {}}\n", "api: plan_rules: unknown key \"first\": use add or add_first"},
  };
  for (const auto& c : cases) {
    auto r = LoadZone(c.api);
    ASSERT_FALSE(r.has_value()) << c.api;
    // The file name is joined to the message, so the test also proves that the error says which
    // description is wrong.
    EXPECT_NE(r.error().Text().find("zone.yaml: " + c.error), std::string::npos) << r.error().Text();
  }
}

}  // namespace
}  // namespace tfgen
