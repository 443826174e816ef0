/*
 * Checks how the `alone` key is read and what C++ text is written for it. LoadBlock wraps an `api`
 * mapping and member lines in a fixed thing.yaml and has LoadResource parse it; Header takes the
 * generated resource_thing_api.h out of what Emit returns. Accepted descriptions are checked by
 * searching that header for exact text, refused ones by the error's text, in which the attribute
 * is named by its path.
 */
#include "tools/tfgen/forms.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "tools/tfgen/emitter.h"
#include "tools/tfgen/loader.h"

namespace tfgen {
namespace {

// A description whose `blueprint` block maps as `api` (a flow mapping's
// contents) and holds `members` (lines of its attributes).
base::Result<Resource> LoadBlock(const std::string& api, const std::string& members =
                                                              "      image_id: {kind: string, required: true, api: imageId}\n"
                                                              "      note: {kind: string, optional: true, api: {field: note, read: text_keeping_empty}}\n") {
  // `members` lands under the block's own `attributes:`, so its lines must be indented past that
  // key's four spaces. `api` goes between braces and is written without them. The bodies are
  // listed create first, then update, which the test of a block that no body sends relies on.
  return LoadResource({.file = "thing.yaml",
                       .text = "type: velmora_thing\napi:\n  file: things\n  record: Thing\n"
                               "  bodies: {create: CreateThingRequest, update: UpdateThingRequest}\n"
                               "attributes:\n"
                               "  id: {kind: string, computed: true, api: id}\n"
                               "  blueprint:\n"
                               "    kind: single_nested\n"
                               "    required: true\n"
                               "    api: {" + api + "}\n"
                               "    attributes:\n" + members});
}

// `at` throws when Emit gives no file of that name, so a renamed output stops the test instead of
// comparing against an empty text.
std::string Header(const Resource& r) { return Emit(r, "codegen/thing.yaml").at("resource_thing_api.h"); }

TEST(TfgenAloneBlock, TheBlockIsReadFromItsRecordAndSentAsItsBody) {
  // `read: none` keeps the block out of the type's own copy and `send: [create]` out of the update
  // body, yet both functions of its own must still be written.
  auto r = LoadBlock("field: blueprint, read: none, send: [create], alone: {record: ThingVersion, body: ThingSpec}");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string h = Header(*r);
  // The search covers the whole function, so a changed line break or indent fails here too. Each
  // member keeps its own rule: text_keeping_empty on `note` becomes kTextKeepingEmpty, while
  // `image_id`, which names none, gets kAsAnswered.
  EXPECT_NE(h.find("// The `blueprint` block alone, from gen::ThingVersion: each member by its own rule against the held\n"
                   "// block's.\n"
                   "inline BlueprintValue ReadBlueprint(const BlueprintValue& held, const ::gen::ThingVersion& r, "
                   "tf::diag::Diagnostics& diags) {\n"
                   "  return common::fields::ReadObjects<common::fields::ReadRule::kAsAnswered, BlueprintValue>(\n"
                   "      held, r,\n"
                   "      [&](const BlueprintValue& h, const auto& e) {\n"
                   "        return NewBlueprintValue(BlueprintValue::AttributeTypes(),\n"
                   "            {{\"image_id\", common::fields::Read<common::fields::ReadRule::kAsAnswered>(h.ImageId, "
                   "e.ImageId, diags)},\n"
                   "             {\"note\", common::fields::Read<common::fields::ReadRule::kTextKeepingEmpty>(h.Note, "
                   "e.Note, diags)}},\n"
                   "            diags);\n"
                   "      },\n"
                   "      diags);\n"
                   "}\n"),
            std::string::npos)
      << h;
  // Here the block is the entire plan and the record the entire body, hence `plan, body` where the
  // type's create body has `plan.Blueprint, body.Blueprint`.
  EXPECT_NE(h.find("// The `blueprint` block alone as a gen::ThingSpec, each member sent as the create body sends it.\n"
                   "inline ::gen::ThingSpec BlueprintBody(const BlueprintValue& plan, tf::diag::Diagnostics& diags) {\n"
                   "  ::gen::ThingSpec body;\n"
                   "  common::fields::SendObjects<common::fields::SendRule::kAsPlanned, BlueprintValue>(\n"
                   "      plan, body,\n"
                   "      [&](const BlueprintValue& p, auto& o) {\n"
                   "        common::fields::Send<common::fields::SendRule::kAsPlanned>(p.ImageId, p.ImageId, o.ImageId, "
                   "diags);\n"
                   "        common::fields::Send<common::fields::SendRule::kAsPlanned>(p.Note, p.Note, o.Note, diags);\n"
                   "      },\n"
                   "      diags, tf::tftypes::AttributePath().WithAttributeName(\"blueprint\"), \"blueprint\");\n"
                   "  return body;\n"
                   "}\n"),
            std::string::npos)
      << h;
  // The type's own copy does not read it; its create body sends it.
  EXPECT_EQ(h.find("m.Blueprint = "), std::string::npos) << h;
  EXPECT_NE(h.find("      plan.Blueprint, body.Blueprint,\n"), std::string::npos) << h;
}

TEST(TfgenAloneBlock, WithoutTheKeyNoFunctionIsWritten) {
  auto r = LoadBlock("field: blueprint");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  // Called directly rather than through Header, so that the result is shown to be the empty text
  // and not merely a header without the two functions.
  EXPECT_EQ(AloneBlockFunctions(*r), "");
}

TEST(TfgenAloneBlock, RefusesABlockThatCannotStandAlone) {
  struct Case {
    const char* api;
    const char* error;
    // Cases that leave this out get a block with one plain member; the nested case replaces it.
    const char* members = "      image_id: {kind: string, required: true, api: imageId}\n";
  };
  // The first three break the shape of `alone` itself: a key short, a scalar in place of the
  // mapping, a key too many. The last has a plain outer block and puts `alone` one level down, so
  // the error must name blueprint.options.
  for (const Case& c : std::initializer_list<Case>{
           {"field: blueprint, alone: {record: ThingVersion}",
            "thing.yaml: attribute blueprint: api: alone names the block's record and body: {record: R, body: B}"},
           {"field: blueprint, alone: ThingVersion",
            "thing.yaml: attribute blueprint: api: alone names the block's record and body: {record: R, body: B}"},
           {"field: blueprint, alone: {record: ThingVersion, body: ThingSpec, read: Thing}",
            "thing.yaml: attribute blueprint: api: alone: unknown key \"read\""},
           {"field: blueprint",
            "thing.yaml: attribute blueprint.options: api: alone is a top-level single nested attribute's",
            "      image_id: {kind: string, required: true, api: imageId}\n"
            "      options:\n"
            "        kind: single_nested\n"
            "        optional: true\n"
            "        api: {field: options, alone: {record: Options, body: OptionsSpec}}\n"
            "        attributes:\n"
            "          hops: {kind: int64, optional: true, api: hops}\n"},
       }) {
    auto r = LoadBlock(c.api, c.members);
    // ASSERT leaves the test at the first description accepted by mistake, before error() is asked
    // of a result that has none.
    ASSERT_FALSE(r.has_value()) << c.api;
    EXPECT_TRUE(r.error().Text().starts_with(c.error)) << r.error().Text();
  }
}

TEST(TfgenAloneBlock, ABlockNoBodySendsTakesItsMembersRulesInTheFirstBody) {
  // `names` lists its update rule before its create rule, but `bodies` has create first. The
  // type's order decides: kNonEmpty must come out, where taking the member's first entry would
  // give kAsPlanned.
  auto r = LoadBlock("field: blueprint, read: none, send: [], alone: {record: ThingVersion, body: ThingSpec}",
                     "      image_id: {kind: string, required: true, api: imageId}\n"
                     "      names: {kind: list, element: string, optional: true,\n"
                     "              api: {field: names, send: {update: as_planned, create: non_empty}}}\n");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string h = Header(*r);
  EXPECT_NE(h.find("// The `blueprint` block alone as a gen::ThingSpec, each member sent as the create body sends it.\n"),
            std::string::npos)
      << h;
  EXPECT_NE(h.find("        common::fields::Send<common::fields::SendRule::kNonEmpty>(p.Names, p.Names, o.Names, diags);\n"),
            std::string::npos)
      << h;
  // Neither the type's copy nor its bodies move it.
  EXPECT_EQ(h.find("plan.Blueprint, body.Blueprint"), std::string::npos) << h;
}

TEST(TfgenAloneBlock, RefusesABlockOfATypeWithoutABodyOrAnAttributeThatIsNoBlock) {
  struct Case {
    const char* bodies;
    const char* attributes;
    const char* error;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"",
            "  blueprint:\n"
            "    kind: single_nested\n"
            "    optional: true\n"
            "    api: {field: blueprint, read: none, alone: {record: ThingVersion, body: ThingSpec}}\n"
            "    attributes:\n"
            "      hops: {kind: int64, optional: true, api: hops}\n",
            "thing.yaml: attribute blueprint: api: alone: the type has no body whose rules its members would take"},
           {"  bodies: {create: CreateThingRequest}\n",
            "  names: {kind: list, element: string, optional: true,\n"
            "          api: {field: names, alone: {record: Names, body: NamesSpec}}}\n",
            "thing.yaml: attribute names: api: alone is a top-level single nested attribute's"},
       }) {
    // LoadBlock fixes two bodies and a nested block, so these descriptions are put together here:
    // one with no bodies at all, one whose attribute is a list.
    auto r = LoadResource({.file = "thing.yaml",
                           .text = std::string("type: velmora_thing\napi:\n  file: things\n  record: Thing\n") +
                                   c.bodies + "attributes:\n" + c.attributes});
    ASSERT_FALSE(r.has_value()) << c.attributes;
    EXPECT_EQ(r.error().Text(), c.error);
  }
}

}  // namespace
}  // namespace tfgen
