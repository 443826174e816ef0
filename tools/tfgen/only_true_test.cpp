// The body rule of a flag sent only when true.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "tools/tfgen/emitter.h"
#include "tools/tfgen/loader.h"

namespace tfgen {
namespace {

constexpr const char* kOnlyTrueApi = R"(type: velmora_thing
api:
  file: things
  record: Thing
  bodies:
    create: CreateThingRequest
attributes:
  id: {kind: string, computed: true, api: id}
)";

base::Result<Resource> LoadOnlyTrue(const std::string& attributes) {
  return LoadResource({.file = "thing.yaml", .text = kOnlyTrueApi + attributes});
}

TEST(TfgenOnlyTrue, AFlagSentOnlyWhenTrueTakesTheRuleInItsBody) {
  auto r = LoadOnlyTrue("  force: {kind: bool, optional: true, api: {field: force, send: {create: only_true}}}\n");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const auto force = std::ranges::find_if(r->attributes, [](const Attribute& a) { return a.name == "force"; });
  ASSERT_NE(force, r->attributes.end());
  EXPECT_EQ(force->api->sends,
            (std::vector<std::pair<std::string, std::string>>{{"create", "kOnlyTrue"}}));
  const std::string h = Emit(*r, "codegen/thing.yaml").at("resource_thing_api.h");
  EXPECT_NE(h.find("common::fields::Send<common::fields::SendRule::kOnlyTrue>(plan.Force, "), std::string::npos) << h;
}

TEST(TfgenOnlyTrue, RefusesTheRuleOnAnythingButABool) {
  auto r = LoadOnlyTrue("  name: {kind: string, optional: true, api: {field: name, send_rule: only_true}}\n");
  ASSERT_FALSE(r.has_value());
  EXPECT_NE(r.error().Text().find("thing.yaml: attribute name: api: only a bool is sent only when true"), std::string::npos)
      << r.error().Text();
}

}  // namespace
}  // namespace tfgen
