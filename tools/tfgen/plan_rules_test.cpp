/*
 * Tests `plan_rules:` by its effects: a server description is loaded with varying `api:` lines,
 * and either the emitted files or the loader's error is compared as text. The good cases cover
 * framework modifiers, alias_replace and an area's own functions, and that nothing changes for a
 * resource without rules. The bad cases go through the checks of ReadPlanRules and of the helpers
 * that build each modifier. The expected strings repeat the generator's exact output, so a change
 * of spacing or wording there has to be made here too.
 */
#include "tools/tfgen/forms.h"

#include <gtest/gtest.h>

#include <string>

#include "tools/tfgen/emitter.h"
#include "tools/tfgen/loader.h"

namespace tfgen {
namespace {

// A server of the API file `things`, with `api` the lines of its section.
base::Result<Resource> LoadServer(const std::string& api) {
  // The attributes are picked for the cases below: `disk` and `tags` are not strings, `pool` and
  // `old_pool` are two spellings of one setting, and `zone` has a modifier of its own already.
  // `box` holds a nested attribute that is also called `pool`, beside the top-level one that the
  // rules mean.
  return LoadResource({.file = "server.yaml",
                       .text = "type: velmora_server\napi:\n  file: things\n  record: Server\n" + api +
                               "attributes:\n"
                               "  id: {kind: string, computed: true, api: id}\n"
                               "  offline: {kind: bool, optional: true, computed: true, plan_modifiers: "
                               "[use_state_for_unknown]}\n"
                               "  disk: {kind: int64, optional: true}\n"
                               "  pool: {kind: string, optional: true, computed: true}\n"
                               "  old_pool: {kind: string, optional: true}\n"
                               "  zone: {kind: string, optional: true, computed: true, plan_modifiers: "
                               "[requires_replace]}\n"
                               "  tags: {kind: map, element: string, optional: true}\n"
                               "  box:\n"
                               "    kind: single_nested\n"
                               "    optional: true\n"
                               "    attributes:\n"
                               "      pool: {kind: string, optional: true}\n"});
}

// `at` throws when the emitter made no file of that name, so a renamed output ends the test at
// once instead of comparing against empty text.
std::string ServerHeader(const Resource& r) { return Emit(r, "codegen/server.yaml").at("resource_server_api.h"); }

TEST(TfgenPlanRules, TheFramesSchemaAddsEachRuleToTheGeneratedOne) {
  // `pool` takes two modifiers in one sequence and must keep their order. The same alias rule sits
  // on both spellings, which AliasReplace allows, and gives the same call on each.
  auto r = LoadServer(
      "  plan_rules:\n"
      "    add:\n"
      "      pool: [use_state_for_unknown, {alias_replace: {current: pool, alias: old_pool, description: P}}]\n"
      "      old_pool: [{alias_replace: {current: pool, alias: old_pool, description: P}}]\n"
      );
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string h = ServerHeader(*r);
  // The whole function is matched as one piece, from its comment to the closing brace, so the
  // order of the statements is tested along with their text.
  EXPECT_NE(h.find("  // The generated schema with the resource's own plan rules.\n"
                   "  static tf::schema::Schema Schema(const base::Context& ctx) {\n"
                   "    tf::schema::Schema s = ServerResourceSchema(ctx);\n"
                   "    s.attributes.at(\"pool\").options.plan_modifiers.push_back("
                   "tf::planmodifier::UseStateForUnknown());\n"
                   "    s.attributes.at(\"pool\").options.plan_modifiers.push_back("
                   "common::floatingIPPoolReplace(\"pool\", \"old_pool\", \"P\"));\n"
                   "    s.attributes.at(\"old_pool\").options.plan_modifiers.push_back("
                   "common::floatingIPPoolReplace(\"pool\", \"old_pool\", \"P\"));\n"
                   "    return s;\n"
                   "  }\n"),
            std::string::npos)
      << h;
  // The frame has either this constant or the function above. Both together would declare Schema
  // twice in one class.
  EXPECT_EQ(h.find("static constexpr auto Schema"), std::string::npos) << h;
  // The first two headers come with any rule; alias_replace.h is there because a stored line calls
  // floatingIPPoolReplace.
  for (const char* include : {"framework/planmodifier/standard.h", "internal/resources/common/replacement.h",
                              "internal/resources/common/alias_replace.h"}) {
    EXPECT_NE(h.find(std::string("#include \"") + include + "\""), std::string::npos) << include;
  }
  // The schema module itself holds only the attributes' own modifiers.
  const std::string cpp = Emit(*r, "codegen/server.yaml").at("resource_server.cpp");
  // The call must stay out of this file, since the schema module can't reach the resources'
  // runtime.
  EXPECT_EQ(cpp.find("floatingIPPoolReplace"), std::string::npos) << cpp;

  // With no rules the frame simply names the generated function, and the headers for the rules are
  // left out as well.
  auto without = LoadServer("");
  ASSERT_TRUE(without.has_value()) << without.error().Text();
  EXPECT_NE(ServerHeader(*without).find("  static constexpr auto Schema = ServerResourceSchema;"), std::string::npos);
  EXPECT_EQ(ServerHeader(*without).find("replacement.h"), std::string::npos);
}

TEST(TfgenPlanRules, AnAreasModifierIsCalledWithItsTextsAndAttributeLists) {
  // `server` is no attribute and passes because a bare scalar is plain text, while `pool` and
  // `disk` stand in a list and are looked up. The second rule shows a name with more than one "::"
  // and a list of one, which keeps its braces: [[offline]] becomes {"offline"}.
  auto r = LoadServer(
      "  include: [internal/resources/things/rules.h]\n"
      "  plan_rules:\n"
      "    add:\n"
      "      zone: [{area: {call: things::zoneFixed, args: [server, [pool, disk]]}},\n"
      "             {area: {call: things::rules::kept, args: [[offline]]}}]\n");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string h = ServerHeader(*r);
  EXPECT_NE(h.find("    s.attributes.at(\"zone\").options.plan_modifiers.push_back("
                   "::things::zoneFixed(\"server\", {\"pool\", \"disk\"}));\n"
                   "    s.attributes.at(\"zone\").options.plan_modifiers.push_back("
                   "::things::rules::kept({\"offline\"}));\n"
                   "    return s;\n"),
            std::string::npos)
      << h;
  // The area's header comes from the description's own `include:`, not from PlanRuleIncludes.
  EXPECT_NE(h.find("#include \"internal/resources/things/rules.h\""), std::string::npos) << h;
}

TEST(TfgenPlanRules, AWrongUseIsRefusedWithTheFileAndTheKey) {
  // Each case breaks one rule and keeps the earlier ones, because the first failed check decides
  // the message. So the area case without an include has a well-formed call, and the ones with a
  // malformed call do name an include. In the alias cases `Old` fails as a name before any lookup,
  // whereas `older` is a good name that no attribute has and `tags` exists but is a map.
  // `requires_replace_empty_is_null` does resolve, and is refused because the generated schema
  // could name it itself.
  const struct {
    std::string api;
    std::string error;
  } cases[] = {
      {"  plan_rules: {}\n", "api: plan_rules is a mapping of add: and add_first:"},
      {"  plan_rules: [x]\n", "api: plan_rules is a mapping of add: and add_first:"},
      {"  plan_rules: {first: {}}\n", "api: plan_rules: unknown key \"first\": use add or add_first"},
      {"  plan_rules: {add: []}\n", "api: plan_rules: add is a mapping of attributes to their modifiers"},
      {"  plan_rules: {add: {size: [requires_replace]}}\n", "api: plan_rules: add: \"size\" is no top-level attribute"},
      {"  plan_rules: {add: {zone: requires_replace}}\n", "api: plan_rules: add: zone: the modifiers are a sequence"},
      {"  plan_rules: {add: {tags: [requires_replace_empty_is_null]}}\n",
       "api: plan_rules: add: tags: a modifier the generated schema can name goes in the attribute's plan_modifiers"},
      {"  plan_rules: {add: {zone: [keep]}}\n", "api: plan_rules: add: zone: unknown plan modifier"},
      {"  include: [internal/compute/x.h]\n  hooks: {Schema: x::schema}\n"
       "  plan_rules: {add: {zone: [use_state_for_unknown]}}\n",
       "api: plan_rules: a Schema hook is the whole schema; it takes no plan rules beside it"},
      {"  plan_rules: {add: {disk: [{alias_replace: {current: disk, alias: pool, description: d}}]}}\n",
       "api: plan_rules: add: disk: plan modifier alias_replace applies to a string, not to a int64 attribute"},
      {"  plan_rules: {add: {pool: [{alias_replace: {current: pool, description: d}}]}}\n",
       "api: plan_rules: add: pool: plan modifier alias_replace takes {current: ATTRIBUTE, alias: ATTRIBUTE"},
      {"  plan_rules: {add: {pool: [{alias_replace: {current: pool, alias: Old, description: d}}]}}\n",
       "api: plan_rules: add: pool: plan modifier alias_replace takes {current: ATTRIBUTE, alias: ATTRIBUTE"},
      {"  plan_rules: {add: {zone: [{alias_replace: {current: pool, alias: old_pool, description: d}}]}}\n",
       "api: plan_rules: add: zone: plan modifier alias_replace sits on one of its two spellings, \"pool\" and "
       "\"old_pool\""},
      {"  plan_rules: {add: {pool: [{alias_replace: {current: pool, alias: pool, description: d}}]}}\n",
       "api: plan_rules: add: pool: plan modifier alias_replace sits on one of its two spellings"},
      {"  plan_rules: {add: {pool: [{alias_replace: {current: pool, alias: older, description: d}}]}}\n",
       "api: plan_rules: add: pool: plan modifier alias_replace: \"older\" is no top-level string attribute"},
      {"  plan_rules: {add: {pool: [{alias_replace: {current: pool, alias: tags, description: d}}]}}\n",
       "api: plan_rules: add: pool: plan modifier alias_replace: \"tags\" is no top-level string attribute"},
      {"  plan_rules: {add: {zone: [{area: {call: things::f, args: [x]}}]}}\n",
       "api: plan_rules: add: zone: plan modifier area: name the area's header that declares it in include:"},
      {"  include: [internal/things/a.h]\n  plan_rules: {add: {zone: [{area: {call: f, args: [x]}}]}}\n",
       "api: plan_rules: add: zone: plan modifier area takes {call: area::function, args: [TEXT or [ATTRIBUTE, ...]]}"},
      {"  include: [internal/things/a.h]\n"
       "  plan_rules: {add: {zone: [{area: {call: \"things::f(); x\", args: [x]}}]}}\n",
       "api: plan_rules: add: zone: plan modifier area takes {call: area::function"},
      {"  include: [internal/things/a.h]\n  plan_rules: {add: {zone: [{area: {call: things::f}}]}}\n",
       "api: plan_rules: add: zone: plan modifier area takes {call: area::function"},
      {"  include: [internal/things/a.h]\n  plan_rules: {add: {zone: [{area: {call: things::f, args: [[]]}}]}}\n",
       "api: plan_rules: add: zone: plan modifier area takes {call: area::function"},
      {"  include: [internal/things/a.h]\n  plan_rules: {add: {zone: [{area: {call: things::f, args: [[size]]}}]}}\n",
       "api: plan_rules: add: zone: plan modifier area: \"size\" is no top-level attribute"},
  };
  // Every case gets a fresh description, so rules stored before an error in one can't reach the
  // next.
  for (const auto& c : cases) {
    auto r = LoadServer(c.api);
    // This has to be an ASSERT: reading error() from a result that holds a value is not allowed,
    // so the test stops and prints the lines that loaded by mistake.
    ASSERT_FALSE(r.has_value()) << c.api;
    // The search takes part of a message, which lets long ones be cut after the words that tell
    // the case apart. The file name in front is always checked with it.
    EXPECT_NE(r.error().Text().find("server.yaml: " + c.error), std::string::npos) << r.error().Text();
  }
}

}  // namespace
}  // namespace tfgen
