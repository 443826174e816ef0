// The form of a create that sends no more than it must: a create followed by
// an update of the desired state it does not take (desired_state.cpp).
#include <gtest/gtest.h>

#include <string>

#include "tools/tfgen/emitter.h"
#include "tools/tfgen/loader.h"

namespace tfgen {
namespace {

// A thing whose update mapping ends with `update` and whose create mapping
// ends with `create` (each "" or ", key: value...").
std::string ThingWith(const std::string& update, const std::string& create) {
  // The raw text stops inside the update mapping, before its closing brace, and the create mapping
  // is left open the same way, so `, desired: {...}` passed as `create` becomes one more key of
  // that mapping.
  return std::string(R"(type: velmora_thing
api:
  file: things
  record: Thing
  area: things
  bodies:
    create: CreateThingRequest
    update: UpdateThingRequest
  read: {call: GetThing, path: [project_id, id], summary: Read thing}
  update: {call: UpdateThing, path: [project_id, id], body: update, summary: Update thing)") +
         update + "}\n" +
         "  create: {call: CreateThing, path: [project_id], body: create, summary: Create thing, noun: thing,\n"
         "           key: client_random, answer: JSON201, settle: as_answered, project: project_id" +
         create + "}\n";
}

// state is sent by the update when it changed and not by the create, which is the gap `desired`
// fills; project_id, with an empty `send`, is listed for no body and serves the paths.
constexpr const char* kDesiredAttributes = R"(attributes:
  id: {kind: string, computed: true, api: id}
  project_id: {kind: string, optional: true, computed: true, api: {field: projectId, send: []}}
  name: {kind: string, required: true, api: name}
  state: {kind: string, optional: true, computed: true, api: {field: state, send: {update: changed}}}
)";

// `desired` is the bare key with its mapping; the comma that joins it to the create mapping is
// added here.
base::Result<Resource> LoadDesired(const std::string& desired, const std::string& attributes = kDesiredAttributes) {
  return LoadResource({.file = "thing.yaml", .text = ThingWith("", ", " + desired) + attributes});
}

TEST(TfgenDesiredState, TheFrameFollowsTheCreateWithAnUpdateOfTheDesiredAttribute) {
  auto r = LoadDesired("desired: {attribute: state, summary: Set thing state}");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  EXPECT_EQ(r->api->create->desired, "state");
  EXPECT_EQ(r->api->create->desired_summary, "Set thing state");
  const std::string h = Emit(*r, "codegen/thing.yaml").at("resource_thing_api.h");
  // The header needs the second step's title, the test whether the answer's state differs from the
  // planned one, the body that carries the planned state, and the update call, whose path takes
  // its ids from `m`.
  EXPECT_NE(h.find("  static constexpr const char* kDesired = \"Set thing state\";"), std::string::npos) << h;
  EXPECT_NE(h.find("    return common::DesiredDiffers(plan.State, made.State);"), std::string::npos) << h;
  EXPECT_NE(h.find("    body.State.emplace(plan.State.ValueString());"), std::string::npos) << h;
  EXPECT_NE(h.find("    return t.client.things->UpdateThingWithResponse(ctx, m.ProjectId.ValueString(), "
                   "m.Id.ValueString(), body);"),
            std::string::npos)
      << h;
  EXPECT_EQ(h.find("SyncDesired"), std::string::npos) << h;
}

TEST(TfgenDesiredState, TheSummaryIsTheCreates) {
  // No summary is given, so `desired_summary` falls back to the create's own, "Create thing".
  auto r = LoadDesired("desired: {attribute: state}");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  EXPECT_EQ(r->api->create->desired_summary, "Create thing");
}

TEST(TfgenDesiredState, RefusesADesiredAttributeTheStepsDoNotFit) {
  // `api: state` without a `send` puts state in the create's body too, so nothing is left for a
  // later update to set.
  const std::string sent_by_create = R"(attributes:
  id: {kind: string, computed: true, api: id}
  project_id: {kind: string, optional: true, computed: true, api: {field: projectId, send: []}}
  state: {kind: string, optional: true, computed: true, api: state}
)";
  // Only the kind of attribute is wrong here: state is sent by the update alone, but it is
  // required instead of optional and computed.
  const std::string required = R"(attributes:
  id: {kind: string, computed: true, api: id}
  project_id: {kind: string, optional: true, computed: true, api: {field: projectId, send: []}}
  state: {kind: string, required: true, api: {field: state, send: {update: changed}}}
)";
  const struct {
    std::string desired, attributes, error;
  } cases[] = {
      {"desired: {attribute: status}", kDesiredAttributes,
       "thing.yaml: api: create: desired: no attribute \"status\""},
      {"desired: {attribute: state, wait: true}", kDesiredAttributes,
       "thing.yaml: api: create: desired: unknown key \"wait\""},
      {"desired: {summary: Set thing state}", kDesiredAttributes,
       "thing.yaml: api: create: desired: name the attribute the create does not take"},
      {"desired: {attribute: state}", sent_by_create,
       "thing.yaml: api: create: desired: state is sent by the update's body and not by the create's"},
      {"desired: {attribute: state}", required,
       "thing.yaml: api: create: desired: state is an optional, computed text the answer carries"},
  };
  // An accepted case ends the whole test at the ASSERT, as its result holds no error to read; the
  // message is matched as a part, so text may follow it.
  for (const auto& c : cases) {
    auto r = LoadDesired(c.desired, c.attributes);
    ASSERT_FALSE(r.has_value()) << c.desired;
    EXPECT_NE(r.error().Text().find(c.error), std::string::npos) << r.error().Text();
  }
}

}  // namespace
}  // namespace tfgen
