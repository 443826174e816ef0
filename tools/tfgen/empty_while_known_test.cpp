// The read rule of a list or map of strings that stays known and empty
// while the held one was known.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tools/tfgen/emitter.h"
#include "tools/tfgen/loader.h"

namespace tfgen {
namespace {

// Checks the empty_while_known read rule from a description's text to the generated header. Both
// tests append attribute lines to this shared description and load it from memory; one carries the
// loaded model on to the emitter and searches the header, the other expects the load itself to
// fail. The text ends inside the attributes mapping, so appended lines need a two-space indent to
// become its entries.
constexpr const char* kEmptyWhileKnownApi = R"(type: velmora_thing
api:
  file: things
  record: Thing
  bodies:
    create: CreateThingRequest
attributes:
  id: {kind: string, computed: true, api: id}
)";

base::Result<Resource> LoadEmptyWhileKnown(const std::string& attributes) {
  return LoadResource({.file = "thing.yaml", .text = kEmptyWhileKnownApi + attributes});
}

TEST(TfgenEmptyWhileKnown, AListOrMapOfStringsIsReadByTheRule) {
  auto r = LoadEmptyWhileKnown(
      "  ids: {kind: list, element: string, optional: true, api: {field: ids, read: empty_while_known}}\n"
      "  tags: {kind: map, element: string, optional: true, api: {field: tags, read: empty_while_known}}\n");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const auto ids = std::ranges::find_if(r->attributes, [](const Attribute& a) { return a.name == "ids"; });
  ASSERT_NE(ids, r->attributes.end());
  // The model holds the enumerator's name, not the description's spelling: empty_while_known has
  // become kEmptyWhileKnown once the load returns.
  EXPECT_EQ(ids->api->read, "kEmptyWhileKnown");
  const std::string& h = Emit(*r, "codegen/thing.yaml").at("resource_thing_api.h");
  EXPECT_NE(h.find("m.Ids = common::fields::Read<common::fields::ReadRule::kEmptyWhileKnown>(m.Ids, r.Ids, diags);"),
            std::string::npos)
      << h;
  EXPECT_NE(h.find("m.Tags = common::fields::Read<common::fields::ReadRule::kEmptyWhileKnown>(m.Tags, r.Tags, diags);"),
            std::string::npos)
      << h;
}

TEST(TfgenEmptyWhileKnown, RefusesTheRuleOnAnythingButStrings) {
  // Each case breaks one half of the condition: name holds a string but is no collection, and
  // sizes is a list but of int64.
  for (const std::string attribute :
       {"  name: {kind: string, optional: true, api: {field: name, read: empty_while_known}}\n",
        "  sizes: {kind: list, element: int64, optional: true, api: {field: sizes, read: empty_while_known}}\n"}) {
    auto r = LoadEmptyWhileKnown(attribute);
    ASSERT_FALSE(r.has_value()) << attribute;
    EXPECT_NE(r.error().Text().find("api: only a list, set or map of strings is kept empty while known"),
              std::string::npos)
        << r.error().Text();
  }
}

}  // namespace
}  // namespace tfgen
