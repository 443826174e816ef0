// The body rule of a DNS name sent with its final dot.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "tools/tfgen/emitter.h"
#include "tools/tfgen/loader.h"

namespace tfgen {
namespace {

// Checks the with_final_dot send rule from a description to the body code in the header. This
// shared text declares one body, create, which the accepted case names in its send mapping. Each
// test appends one attribute and loads the result: the accepted one goes on to the emitter, the
// refused one ends with the loader's error.
constexpr const char* kFinalDotApi = R"(type: velmora_thing
api:
  file: things
  record: Thing
  bodies:
    create: CreateThingRequest
attributes:
  id: {kind: string, computed: true, api: id}
)";

base::Result<Resource> LoadFinalDot(const std::string& attributes) {
  return LoadResource({.file = "thing.yaml", .text = kFinalDotApi + attributes});
}

TEST(TfgenWithFinalDot, ANameSentWithItsDotTakesTheRuleInItsBody) {
  auto r = LoadFinalDot(
      "  name: {kind: string, required: true, api: {field: name, read: none, send: {create: with_final_dot}}}\n");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const auto name = std::ranges::find_if(r->attributes, [](const Attribute& a) { return a.name == "name"; });
  ASSERT_NE(name, r->attributes.end());
  // The mapping create: with_final_dot becomes one pair, the body's key and the enumerator's name;
  // an extra pair would fail the comparison too.
  EXPECT_EQ(name->api->sends, (std::vector<std::pair<std::string, std::string>>{{"create", "kWithFinalDot"}}));
  const std::string h = Emit(*r, "codegen/thing.yaml").at("resource_thing_api.h");
  EXPECT_NE(h.find("common::fields::Send<common::fields::SendRule::kWithFinalDot>(plan.Name, "), std::string::npos)
      << h;
  EXPECT_EQ(h.find("r.Name"), std::string::npos) << h;  // read: none
}

TEST(TfgenWithFinalDot, RefusesTheRuleOnAnythingButAText) {
  // The rule comes by send_rule here, which names no body; the int64 kind is what gets it refused.
  auto r = LoadFinalDot("  ttl: {kind: int64, optional: true, api: {field: ttl, send_rule: with_final_dot}}\n");
  ASSERT_FALSE(r.has_value());
  EXPECT_NE(r.error().Text().find("thing.yaml: attribute ttl: api: only a text is sent with a final dot"),
            std::string::npos)
      << r.error().Text();
}

}  // namespace
}  // namespace tfgen
