// The body rule of an update that sends only what changed against the
// prior state.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "tools/tfgen/emitter.h"
#include "tools/tfgen/loader.h"

namespace tfgen {
namespace {

// The text ends inside the attributes mapping, so whatever a test appends must be indented by two
// spaces to become a further attribute.
constexpr const char* kChangedApi = R"(type: velmora_thing
api:
  file: things
  record: Thing
  bodies:
    create: CreateThingRequest
    update: UpdateThingRequest
attributes:
  id: {kind: string, computed: true, api: id}
)";

base::Result<Resource> LoadChanged(const std::string& attributes) {
  return LoadResource({.file = "thing.yaml", .text = kChangedApi + attributes});
}

TEST(TfgenChanged, AnUpdateSendingWhatChangedTakesThePriorState) {
  // name is sent by both bodies under different rules, while scopes is sent by update alone. Only
  // the update body therefore has a reason to look at the prior state.
  auto r = LoadChanged(
      "  name: {kind: string, required: true, api: {field: name, send: {create: as_planned, update: changed}}}\n"
      "  scopes: {kind: list, element: string, optional: true, api: {field: scopes, send: {update: changed}}}\n");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const auto name = std::ranges::find_if(r->attributes, [](const Attribute& a) { return a.name == "name"; });
  ASSERT_NE(name, r->attributes.end());
  // The pairs keep the order of the send mapping and hold the rule as the enumerator's name, so
  // as_planned becomes kAsPlanned.
  EXPECT_EQ(name->api->sends,
            (std::vector<std::pair<std::string, std::string>>{{"create", "kAsPlanned"}, {"update", "kChanged"}}));
  // bodies follows the order of the description: 0 is create, 1 is update. One attribute sent as
  // changed is enough to set with_prior for its body.
  EXPECT_FALSE(r->api->bodies[0].with_prior);
  EXPECT_TRUE(r->api->bodies[1].with_prior);
  const std::string& h = Emit(*r, "codegen/thing.yaml").at("resource_thing_api.h");
  EXPECT_NE(h.find("UpdateBody(const ThingModel& plan, const ThingModel& prior, tf::diag::Diagnostics& diags)"),
            std::string::npos)
      << h;
  // The second argument is what the planned value is compared with, so it must come from prior
  // here.
  EXPECT_NE(h.find("common::fields::Send<common::fields::SendRule::kChanged>(plan.Name, prior.Name, body.Name, "),
            std::string::npos)
      << h;
  EXPECT_NE(h.find("common::fields::Send<common::fields::SendRule::kChanged>(plan.Scopes, prior.Scopes, "),
            std::string::npos)
      << h;
}

TEST(TfgenChanged, RefusesTheRuleWhereNoPriorStateOrNoComparisonFits) {
  // One case for each limit of the rule: a body that has no prior state, a kind that is not
  // compared (a map), and a member of a nested object, which is named by its path o.x.
  const struct {
    std::string attributes;
    std::string error;
  } cases[] = {
      {"  name: {kind: string, required: true, api: {field: name, send: {create: changed}}}\n",
       "thing.yaml: attribute name: api: the create body has no prior state to send a change against"},
      {"  tags: {kind: map, element: string, optional: true, api: {field: tags, send: {update: changed}}}\n",
       "thing.yaml: attribute tags: api: only a text, a bool, an int64 or a list of strings is sent when changed"},
      {"  o: {kind: single_nested, optional: true, api: {field: o, send: [update]}, attributes: {x: {kind: string, "
       "optional: true, api: {field: x, send: {update: changed}}}}}\n",
       "thing.yaml: attribute o.x: api: a member is not sent against a prior state"},
  };
  for (const auto& c : cases) {
    auto r = LoadChanged(c.attributes);
    ASSERT_FALSE(r.has_value()) << c.attributes;
    EXPECT_NE(r.error().Text().find(c.error), std::string::npos) << r.error().Text();
  }
}

}  // namespace
}  // namespace tfgen
