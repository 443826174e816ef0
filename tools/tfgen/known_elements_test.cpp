// The body rules of a list sent with its known elements only, and the path
// a nested list's send reports a stray element at.
#include <gtest/gtest.h>

#include <string>

#include "tools/tfgen/emitter.h"
#include "tools/tfgen/loader.h"

namespace tfgen {
namespace {

// The text stops inside the attributes mapping, so whatever a test appends has to start at a
// two-space indent to be read as a further attribute beside id.
constexpr const char* kKnownElementsApi = R"(type: velmora_thing
api:
  file: things
  record: Thing
  bodies:
    create: CreateThingRequest
attributes:
  id: {kind: string, computed: true, api: id}
)";

base::Result<Resource> LoadKnownElements(const std::string& attributes) {
  return LoadResource({.file = "thing.yaml", .text = kKnownElementsApi + attributes});
}

// The outer list gives no send_rule and comes out as kAsPlanned, while the two rules named inside
// it land on the nested ports and tags.
TEST(TfgenKnownElements, AListAndANestedListTakeTheRulesInTheirBodies) {
  auto r = LoadKnownElements(R"(  rules:
    kind: list_nested
    optional: true
    api: rules
    attributes:
      ports: {kind: list, element: string, optional: true, api: {field: ports, send_rule: known_elements}}
      tags:
        kind: list_nested
        optional: true
        api: {field: tags, send_rule: known_non_empty}
        attributes:
          key: {kind: string, required: true, api: key}
)");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string h = Emit(*r, "codegen/thing.yaml").at("resource_thing_api.h");
  // Adjacent literals join into one fragment and a comma ends it. Losing a comma would merge two
  // fragments into one that has to appear unbroken in the header.
  for (const char* want : {
           "  common::fields::SendObjects<common::fields::SendRule::kAsPlanned, RulesValue>(\n"
           "      plan.Rules, body.Rules,\n",
           "        common::fields::Send<common::fields::SendRule::kKnownElements>(p.Ports, p.Ports, o.Ports, diags);\n",
           "        common::fields::SendObjects<common::fields::SendRule::kKnownNonEmpty, TagsValue>(\n"
           "            p.Tags, o.Tags,\n",
           // Only the outer list has its element's index to place an error at.
           "            },\n"
           "            diags);\n",
           "      },\n"
           "      diags, tf::tftypes::AttributePath().WithAttributeName(\"rules\"));\n",
       }) {
    EXPECT_NE(h.find(want), std::string::npos) << want << "\n---\n" << h;
  }
}

// The refusal comes from loading, before anything is emitted, and both rules must give the same
// text for a string attribute.
TEST(TfgenKnownElements, RefusesTheRulesOnAnythingButAList) {
  for (const char* rule : {"known_elements", "known_non_empty"}) {
    auto r = LoadKnownElements(std::string("  name: {kind: string, optional: true, api: {field: name, send_rule: ") +
                               rule + "}}\n");
    // The assertion guards the error() reads below it. A failure leaves the whole test, so the
    // second rule is then not tried.
    ASSERT_FALSE(r.has_value()) << rule;
    EXPECT_NE(r.error().Text().find("thing.yaml: attribute name: api: only a list is sent with its known elements"),
              std::string::npos)
        << r.error().Text();
  }
}

}  // namespace
}  // namespace tfgen
