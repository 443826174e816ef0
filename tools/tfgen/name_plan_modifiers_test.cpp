/*
 * Checks the DNS name and replacement modifiers from end to end: a small description is loaded,
 * and either the generated resource_binding.cpp is searched for the runtime call and its include,
 * or the load must fail with a given message. Going through the loader also covers the check of
 * `without`, which needs the attributes of the whole resource. The refusals are tables of
 * descriptions and errors, run by a loop that reports the description or the text it got.
 */
#include "tools/tfgen/name_plan_modifiers.h"

#include <gtest/gtest.h>

#include <string>

#include "tools/tfgen/emitter.h"
#include "tools/tfgen/loader.h"

namespace tfgen {
namespace {

// The text opens the `attributes` mapping, so each attribute passed in needs an indent of two
// spaces. No `api` is given: the modifiers are tested without any calls. The errors begin with
// binding.yaml, the file name set here.
base::Result<Resource> LoadNames(const std::string& attributes) {
  return LoadResource({.file = "binding.yaml", .text = "type: velmora_binding\nattributes:\n" + attributes});
}

// Has every form with and without its optional argument, some alone and some followed by
// requires_replace, so that the order of the entries shows in the output.
TEST(TfgenNamePlanModifiers, EachFormIsItsRuntimeInItsPlace) {
  auto r = LoadNames(
      "  domain: {kind: string, required: true, plan_modifiers: [same_dns_name, requires_replace]}\n"
      "  names: {kind: set, element: string, optional: true,\n"
      "          plan_modifiers: [{same_dns_names: {without: domain}}, requires_replace]}\n"
      "  zones: {kind: list, element: string, required: true, plan_modifiers: [same_dns_names]}\n"
      "  token: {kind: string, optional: true, plan_modifiers: [{requires_replace_unless_new: binding}]}\n"
      "  zone: {kind: string, required: true, plan_modifiers: [trailing_dot, requires_replace]}\n"
      "  forward: {kind: string, required: true, plan_modifiers: [{trailing_dot: ignore_case}]}\n");
  // Must be an ASSERT: the next line dereferences the result, which holds no resource after a
  // failure.
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string cpp = Emit(*r, "codegen/binding.yaml").at("resource_binding.cpp");
  // The calls need their declarations, so the generated source has to include the runtime's
  // headers as well as name its functions.
  EXPECT_NE(cpp.find("#include \"internal/resources/common/dns_names_plan.h\""), std::string::npos) << cpp;
  EXPECT_NE(cpp.find("#include \"internal/resources/common/same_members.h\""), std::string::npos) << cpp;
  // The punctuation around each call is part of the test. The brace before it says the modifier
  // comes first in its list; a comma after it says requires_replace follows, and a closing brace
  // says it stands alone.
  for (const char* code : {"{common::keepSameDomainName(),", "{common::keepSameNameSet(\"domain\"),",
                           "{common::keepSameNameSet()}", "{common::requiresReplaceUnlessNew(\"binding\")}",
                           "{common::keepNameWithFinalDot(),", "{common::keepNameWithFinalDot(true)}"}) {
    EXPECT_NE(cpp.find(code), std::string::npos) << code << "\n" << cpp;
  }
}

// Either spelling of a renamed input replaces by the value the two resolve
// to (common::floatingIPPoolReplace).
TEST(TfgenNamePlanModifiers, EitherSpellingReplacesByTheResolvedValue) {
  // One text serves both attributes, as each spelling carries the same entry, with `current` and
  // `alias` the same way round on either.
  const std::string either =
      "[{requires_replace_of_either: {current: pool, alias: old_pool, description: \"Either name.\"}}]";
  auto r = LoadNames("  pool: {kind: string, optional: true, plan_modifiers: " + either + "}\n" +
                     "  old_pool: {kind: string, optional: true, plan_modifiers: " + either + "}\n");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string cpp = Emit(*r, "codegen/binding.yaml").at("resource_binding.cpp");
  EXPECT_NE(cpp.find("#include \"internal/resources/common/alias_replace.h\""), std::string::npos) << cpp;
  // The three arguments come out in the order current, alias, description, whatever attribute
  // holds the modifier.
  EXPECT_NE(cpp.find("{common::floatingIPPoolReplace(\"pool\", \"old_pool\", \"Either name.\")}"), std::string::npos)
      << cpp;
  // The first case has a complete argument on an int64, because the argument is checked before the
  // kind. The second lacks two of the three keys, and the third is the bare word with no argument
  // at all.
  const struct {
    std::string attributes;
    std::string error;
  } cases[] = {
      {"  a: {kind: int64, optional: true, plan_modifiers: " + either + "}\n",
       "binding.yaml: attribute a: plan modifier requires_replace_of_either applies to a string, not to a int64"},
      {"  a: {kind: string, optional: true, plan_modifiers: [{requires_replace_of_either: {current: a}}]}\n",
       "binding.yaml: attribute a: plan modifier requires_replace_of_either takes {current: ATTRIBUTE, alias: "
       "ATTRIBUTE, description: TEXT}"},
      {"  a: {kind: string, optional: true, plan_modifiers: [requires_replace_of_either]}\n",
       "binding.yaml: attribute a: plan modifier requires_replace_of_either takes"},
  };
  for (const auto& c : cases) {
    auto bad = LoadNames(c.attributes);
    ASSERT_FALSE(bad.has_value()) << c.attributes;
    EXPECT_NE(bad.error().Text().find(c.error), std::string::npos) << bad.error().Text();
  }
}

// Goes through the ways an entry can be wrong: the attribute's kind, an argument where none is
// taken, a missing or misshapen one, and a `without` that names the wrong attribute.
TEST(TfgenNamePlanModifiers, RefusesAFormThatDoesNotFit) {
  // Two cases look alike but fail differently: `without: d` names no attribute, while `without: b`
  // names one that is a bool. Both get the same message, as only another top-level string will do.
  // Likewise an empty noun and a missing noun share theirs.
  const struct {
    std::string attributes;
    std::string error;
  } cases[] = {
      {"  a: {kind: int64, optional: true, plan_modifiers: [same_dns_name]}\n",
       "binding.yaml: attribute a: plan modifier same_dns_name applies to a string, not to a int64 attribute"},
      {"  a: {kind: string, optional: true, plan_modifiers: [{same_dns_name: x}]}\n",
       "binding.yaml: attribute a: plan modifier same_dns_name takes no arguments"},
      {"  a: {kind: set, element: int64, optional: true, plan_modifiers: [same_dns_names]}\n",
       "binding.yaml: attribute a: plan modifier same_dns_names applies to a set or list of string, not to a set of "
       "int64 attribute"},
      {"  a: {kind: set, element: string, optional: true, plan_modifiers: [{same_dns_names: domain}]}\n",
       "binding.yaml: attribute a: plan modifier same_dns_names takes {without: ATTRIBUTE}"},
      {"  a: {kind: set, element: string, optional: true, plan_modifiers: [{same_dns_names: {without: d}}]}\n"
       "  b: {kind: bool, optional: true}\n",
       "binding.yaml: attribute a: plan modifier same_dns_names: without names \"d\", which is no other top-level "
       "string attribute"},
      {"  a: {kind: set, element: string, optional: true, plan_modifiers: [{same_dns_names: {without: b}}]}\n"
       "  b: {kind: bool, optional: true}\n",
       "binding.yaml: attribute a: plan modifier same_dns_names: without names \"b\", which is no other top-level "
       "string attribute"},
      {"  a: {kind: string, optional: true, plan_modifiers: [{requires_replace_unless_new: \"\"}]}\n",
       "binding.yaml: attribute a: plan modifier requires_replace_unless_new takes the noun"},
      {"  a: {kind: string, optional: true, plan_modifiers: [requires_replace_unless_new]}\n",
       "binding.yaml: attribute a: plan modifier requires_replace_unless_new takes the noun"},
      {"  a: {kind: list, element: string, optional: true, plan_modifiers: [trailing_dot]}\n",
       "binding.yaml: attribute a: plan modifier trailing_dot applies to a string, not to a list of string attribute"},
      {"  a: {kind: string, optional: true, plan_modifiers: [{trailing_dot: true}]}\n",
       "binding.yaml: attribute a: plan modifier trailing_dot takes nothing or ignore_case"},
  };
  // Some expected errors stop before the message ends, which works because they are searched for
  // within the text, not compared with it.
  for (const auto& c : cases) {
    auto r = LoadNames(c.attributes);
    ASSERT_FALSE(r.has_value()) << c.attributes;
    EXPECT_NE(r.error().Text().find(c.error), std::string::npos) << r.error().Text();
  }
}

}  // namespace
}  // namespace tfgen
