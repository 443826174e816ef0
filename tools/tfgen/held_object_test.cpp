/*
 * Follows the holds_object rule from YAML text to the generated header or the error. LoadHeld
 * supplies the type and its record, and each test adds the attribute lines.
 */
#include "tools/tfgen/forms.h"

#include <gtest/gtest.h>

#include <string>

#include "tools/tfgen/emitter.h"
#include "tools/tfgen/loader.h"

namespace tfgen {
namespace {

// A description whose attributes are `attributes`, its record Thing.
base::Result<Resource> LoadHeld(const std::string& attributes) {
  return LoadResource({.file = "thing.yaml",
                       .text = "type: velmora_thing\napi:\n  file: things\n  record: Thing\nattributes:\n" + attributes});
}

// address holds the object and port does not: the guard for Address is followed directly by the
// return of NewEndpointValue, so a missing port does not make the object null.
TEST(TfgenHeldObject, TheCopyOfAnObjectIsNullWhileTheAnswerLeavesItsHolderOut) {
  auto r = LoadHeld(
      "  endpoint:\n"
      "    api: endpoint\n"
      "    kind: single_nested\n"
      "    computed: true\n"
      "    attributes:\n"
      "      address: {kind: string, computed: true, api: {field: address, read: holds_object}}\n"
      "      port: {kind: int64, computed: true, api: {field: port, read: zero_if_absent}}\n");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string h = Emit(*r, "codegen/thing.yaml").at("resource_thing_api.h");
  // The guard stands before the object is built, at eight spaces: six from HeldObjectGuards and
  // two from the indent passed to it. Returning EndpointValue() there skips the reads of the
  // members.
  EXPECT_NE(h.find("      [&](const EndpointValue& h, const auto& e) {\n"
                   "        // Without its address the answer holds no such object yet.\n"
                   "        if (!e.Address) return EndpointValue();\n"
                   "        return NewEndpointValue(EndpointValue::AttributeTypes(),\n"
                   "            {{\"address\", common::fields::Read<common::fields::ReadRule::kHoldsObject>(h.Address, "
                   "e.Address, diags)},\n"),
            std::string::npos)
      << h;
}

// The first case is refused by CheckHeldObjects itself, since name is top-level and has no object
// around it. In the second, ports maps onto a field but is a list, so CheckMembers refuses it and
// reports the path ports.number.
TEST(TfgenHeldObject, RefusesTheRuleButOnAMemberOfASingleNestedAttributeThatMaps) {
  const struct {
    std::string attributes;
    std::string error;
  } cases[] = {
      {"  name: {kind: string, computed: true, api: {field: name, read: holds_object}}\n",
       "thing.yaml: attribute name: api: holds_object is a member's of a single nested attribute"},
      {"  ports:\n"
       "    api: ports\n"
       "    kind: list_nested\n"
       "    computed: true\n"
       "    attributes:\n"
       "      number: {kind: int64, computed: true, api: {field: number, read: holds_object}}\n",
       "thing.yaml: attribute ports.number: api: holds_object is a member's of a single nested attribute that maps"},
  };
  for (const auto& c : cases) {
    auto r = LoadHeld(c.attributes);
    ASSERT_FALSE(r.has_value()) << c.attributes;
    // A substring is compared, and the wording of the first message is also the start of the
    // second's; the paths name and ports.number tell the two apart.
    EXPECT_NE(r.error().Text().find(c.error), std::string::npos) << r.error().Text();
  }
}

}  // namespace
}  // namespace tfgen
