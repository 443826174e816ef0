/*
 * Pins the generated code for held defaults and the errors for descriptions that do not fit. A
 * fixture wraps the given api lines in a gadget with two nested objects, one that may use the form
 * and one that may not. The first test compares emitted C++ text, with and without the form; the
 * second loads faulty forms and compares the errors.
 */
#include "tools/tfgen/defaults_held.h"

#include <gtest/gtest.h>

#include <string>

#include "tools/tfgen/emitter.h"
#include "tools/tfgen/loader.h"

namespace tfgen {
namespace {

// A gadget of the API file `things` whose `options` object holds a text and
// a number, with `api` the rest of its section.
base::Result<Resource> LoadHeld(const std::string& api) {
  // `api` continues the section opened before it, so its lines carry two spaces and end in a
  // newline. `options` has `read: none`, which the form requires; `plain` lacks it, so it can be
  // named to provoke the refusal.
  return LoadResource({.file = "gadget.yaml",
                       .text = "type: velmora_gadget\napi:\n  file: things\n  bodies: {create: CreateGadgetRequest}\n" + api +
                               "attributes:\n"
                               "  id: {kind: string, computed: true, api: id}\n"
                               "  options:\n"
                               "    kind: single_nested\n    optional: true\n    computed: true\n"
                               "    api: {field: options, read: none}\n"
                               "    attributes:\n"
                               "      mode: {kind: string, optional: true, computed: true, api: mode}\n"
                               "      hops: {kind: int64, optional: true, computed: true, api: hopLimit}\n"
                               "  plain:\n"
                               "    kind: single_nested\n    optional: true\n    api: plain\n"
                               "    attributes:\n"
                               "      flag: {kind: bool, optional: true, api: flag}\n"});
}

std::string HeldHeader(const Resource& r) { return Emit(r, "codegen/gadget.yaml").at("resource_gadget_api.h"); }

TEST(TfgenDefaultsHeld, TheCopyKeepsAHeldDefaultTheAnswerLeavesOut) {
  // The default of mode is a text and that of hops a number, so both branches of the generator are
  // covered: a quoted "enabled" with ValueString, a bare 1 with ValueInt64.
  auto r = LoadHeld("  record: Gadget\n  defaults_held: {options: {mode: enabled, hops: 1}}\n");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string h = HeldHeader(*r);
  // hops comes before mode although the YAML names mode first, because the generator walks the
  // pair's members and not the `defaults_held` mapping.
  const std::string function =
      "template <class Reported>\n"
      "inline OptionsValue OptionsWithDefaults(const std::optional<Reported>& reported, const OptionsValue& was,\n"
      "                                        tf::diag::Diagnostics& diags) {\n"
      "  if (!reported && !tf::types::Known(was)) return OptionsValue();\n"
      "  const Reported got = reported.value_or(Reported{});\n"
      "  const OptionsValue held = tf::types::Known(was) ? was : OptionsValue();\n"
      "  return NewOptionsValue(OptionsValue::AttributeTypes(),\n"
      "                         {\n"
      "      {\"hops\", got.HopLimit ? common::fields::Read<common::fields::ReadRule::kAsAnswered>(held.Hops, "
      "got.HopLimit, diags)\n"
      "            : tf::types::Known(held.Hops) && held.Hops.ValueInt64() == 1 ? held.Hops : tf::types::Int64Value()},\n"
      "      {\"mode\", got.Mode ? common::fields::Read<common::fields::ReadRule::kAsAnswered>(held.Mode, got.Mode, "
      "diags)\n"
      "            : tf::types::Known(held.Mode) && held.Mode.ValueString() == \"enabled\" ? held.Mode : "
      "tf::types::StringValue()},\n"
      "      },\n"
      "      diags);\n"
      "}\n";
  EXPECT_NE(h.find(function), std::string::npos) << h;
  // The closing brace right after the call pins it as the last statement of its function, where it
  // has the final say over m.Options.
  EXPECT_NE(h.find("  m.Options = OptionsWithDefaults(r.Options, m.Options, diags);\n}\n"), std::string::npos) << h;
  // The function comes before the copy that calls it.
  EXPECT_LT(h.find("inline OptionsValue OptionsWithDefaults("), h.find("inline void Sync(")) << h;
  // The form is optional: without it no function and no call may appear.
  auto without = LoadHeld("  record: Gadget\n");
  ASSERT_TRUE(without.has_value()) << without.error().Text();
  EXPECT_EQ(HeldHeader(*without).find("WithDefaults"), std::string::npos);
}

TEST(TfgenDefaultsHeld, AWrongUseIsRefusedWithTheFileAndTheKey) {
  // The cases follow the order of the reader's checks: shape of the mapping, fitness of the
  // object, count of members, then each member's name and default. In {mode, nope} the count of 2
  // is right, so the error names hops, the member left without a default.
  const struct {
    std::string api, error;
  } cases[] = {
      {"  record: Gadget\n  defaults_held: [options]\n", "defaults_held maps objects to their members' defaults"},
      {"  record: Gadget\n  defaults_held: {id: {mode: enabled}}\n", "\"id\" is not a top-level single nested"},
      {"  record: Gadget\n  defaults_held: {plain: {flag: true}}\n", "\"plain\" is not a top-level single nested"},
      {"  record: Gadget\n  defaults_held: {options: {mode: enabled}}\n", "options: maps each of its members"},
      {"  record: Gadget\n  defaults_held: {options: {mode: enabled, nope: 1}}\n",
       "options: hops: names a string or int64 member"},
      {"  record: Gadget\n  defaults_held: {options: {mode: enabled, hops: one}}\n",
       "options: hops: the default of an int64 member is an integer"},
  };
  for (const auto& c : cases) {
    auto r = LoadHeld(c.api);
    ASSERT_FALSE(r.has_value()) << c.api;
    EXPECT_TRUE(r.error().Text().starts_with("gadget.yaml: api: ")) << r.error().Text();
    EXPECT_NE(r.error().Text().find(c.error), std::string::npos) << c.api << ": " << r.error().Text();
  }
}

}  // namespace
}  // namespace tfgen
