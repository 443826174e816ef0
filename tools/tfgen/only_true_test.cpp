// The body rules of one kind: a flag sent only when true, a DNS name sent
// with its final dot.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "tools/tfgen/emitter.h"
#include "tools/tfgen/loader.h"

namespace tfgen {
namespace {

// The text ends inside attributes:, so a test adds its own attribute simply by appending a line
// indented by two spaces.
constexpr const char* kBodyRuleApi = R"(type: velmora_thing
api:
  file: things
  record: Thing
  bodies:
    create: CreateThingRequest
attributes:
  id: {kind: string, computed: true, api: id}
)";

base::Result<Resource> LoadBodyRule(const std::string& attributes) {
  return LoadResource({.file = "thing.yaml", .text = kBodyRuleApi + attributes});
}

// Follows the rule through both stages: the loader turns only_true into the name kOnlyTrue, and
// the emitter writes that name as a template argument of Send.
TEST(TfgenOnlyTrue, AFlagSentOnlyWhenTrueTakesTheRuleInItsBody) {
  auto r = LoadBodyRule("  force: {kind: bool, optional: true, api: {field: force, send: {create: only_true}}}\n");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const auto force = std::ranges::find_if(r->attributes, [](const Attribute& a) { return a.name == "force"; });
  // The iterator is dereferenced next, so a missing attribute has to end the test here.
  ASSERT_NE(force, r->attributes.end());
  // Each entry pairs a body's name with the rule used in it, so one attribute can follow different
  // rules in different bodies.
  EXPECT_EQ(force->api->sends,
            (std::vector<std::pair<std::string, std::string>>{{"create", "kOnlyTrue"}}));
  const std::string h = Emit(*r, "codegen/thing.yaml").at("resource_thing_api.h");
  // The searched text stops after the first argument; what follows the comma is left open.
  EXPECT_NE(h.find("common::fields::Send<common::fields::SendRule::kOnlyTrue>(plan.Force, "), std::string::npos) << h;
}

// The rule is given here through send_rule and not per body in send, and the kind is checked for
// that form too.
TEST(TfgenOnlyTrue, RefusesTheRuleOnAnythingButABool) {
  auto r = LoadBodyRule("  name: {kind: string, optional: true, api: {field: name, send_rule: only_true}}\n");
  ASSERT_FALSE(r.has_value());
  EXPECT_NE(r.error().Text().find("thing.yaml: attribute name: api: only a bool is sent only when true"), std::string::npos)
      << r.error().Text();
}

TEST(TfgenWithFinalDot, ANameSentWithItsDotTakesTheRuleInItsBody) {
  // create is the single body that gets the rule. read: none is set so that the last check can
  // show that the attribute is sent but not read back.
  auto r = LoadBodyRule(
      "  name: {kind: string, required: true, api: {field: name, read: none, send: {create: with_final_dot}}}\n");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const auto name = std::ranges::find_if(r->attributes, [](const Attribute& a) { return a.name == "name"; });
  ASSERT_NE(name, r->attributes.end());
  EXPECT_EQ(name->api->sends, (std::vector<std::pair<std::string, std::string>>{{"create", "kWithFinalDot"}}));
  const std::string h = Emit(*r, "codegen/thing.yaml").at("resource_thing_api.h");
  EXPECT_NE(h.find("common::fields::Send<common::fields::SendRule::kWithFinalDot>(plan.Name, "), std::string::npos)
      << h;
  // The record's field must not appear anywhere in the header, since nothing may copy the answer's
  // name into the model.
  EXPECT_EQ(h.find("r.Name"), std::string::npos) << h;  // read: none
}

// A number has no final dot to add, so an int64 is refused with the attribute's name in the
// message.
TEST(TfgenWithFinalDot, RefusesTheRuleOnAnythingButAText) {
  auto r = LoadBodyRule("  ttl: {kind: int64, optional: true, api: {field: ttl, send_rule: with_final_dot}}\n");
  ASSERT_FALSE(r.has_value());
  EXPECT_NE(r.error().Text().find("thing.yaml: attribute ttl: api: only a text is sent with a final dot"),
            std::string::npos)
      << r.error().Text();
}

}  // namespace
}  // namespace tfgen
