/*
 * Feeds small YAML descriptions to LoadResource and checks either the model that comes back, the
 * text Emit writes for it, or the words of the refusal. A description travels one way: string to
 * Resource, then Resource to a map of file names and contents, out of which the tests take the API
 * header. The generated code is only searched as text, so the expected fragments fix spaces, line
 * breaks and argument order as well as meaning, and a change to the emitter's layout has to be
 * made here too. The tests share a description prefix and its loader but no changing state, so
 * they can run in any order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "tools/tfgen/emitter.h"
#include "tools/tfgen/loader.h"

namespace tfgen {
namespace {

// Ends right after "attributes:", so whatever is appended must be entries indented by at least one
// space. The bodies stand in the order create, update, which is why tests read bodies[0] as the
// create and bodies[1] as the update. The api section is closed by then: a test that needs a read,
// create, update or delete call has to write its whole description.
constexpr const char* kApi = R"(type: velmora_thing
markdown_description: "A `thing`."
api:
  file: things
  record: Thing
  bodies:
    create: CreateThingRequest
    update: UpdateThingRequest
attributes:
)";

// Hands back the Result unopened, so the same helper serves the tests that expect a model and
// those that expect a refusal.
base::Result<Resource> LoadWithApi(const std::string& attributes) {
  // The file name is given because the loader's errors begin with it, as in "thing.yaml: attribute
  // name: ...". A raw string that opens with a line break only adds a blank line after
  // "attributes:", which YAML ignores.
  return LoadResource({.file = "thing.yaml", .text = kApi + attributes});
}

// Looks at the loaded model before any text is written from it, so a fault in reading the
// description shows here and not as a puzzling difference in generated code.
TEST(TfgenApi, ReadsEachMappingWithItsRulesAndBodies) {
  // The four attributes cover the ways to write a mapping: a bare field name, a list of bodies, a
  // map from body to send rule, and no send key at all.
  auto r = LoadWithApi(R"(
  id: {kind: string, computed: true, api: id}
  name: {kind: string, required: true, api: {field: spec.name, read: ignore_case, send: [create]}}
  note:
    kind: string
    optional: true
    api: {field: note, read: text_keeping_empty, send: {create: as_planned, update: changed}}
  secret: {kind: string, optional: true, sensitive: true, api: {field: secret, read: none}}
)");
  // An ASSERT, since the lines below dereference the result. The streamed error is evaluated only
  // when the check fails, so error() is not called on a result that holds a value.
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  ASSERT_TRUE(r->api);
  EXPECT_EQ(r->markdown_description, "A `thing`.");
  // The entries are in the order id, name, note, secret, which is both the order written above and
  // the order of names. The indexes below depend on it, so an attribute added to this description
  // may shift them.
  const auto& a = r->attributes;
  EXPECT_EQ(a[0].api->member, "Id");
  EXPECT_TRUE(a[0].api->sends.empty());  // computed only: never sent
  // Each part of a dotted field becomes a member name of its own: spec.name turns into Spec.Name,
  // which the emitter can put straight after the record or the body.
  EXPECT_EQ(a[1].api->member, "Spec.Name");
  // Rules are kept as the enumerator's name, ignore_case as kIgnoreCase, ready to be written after
  // ReadRule:: in the header.
  EXPECT_EQ(a[1].api->read, "kIgnoreCase");
  // With a map under send, each body has its own rule. The pairs hold the body's name from the
  // description, not its C++ type, and the comparison includes their order.
  EXPECT_EQ(a[2].api->sends, (std::vector<std::pair<std::string, std::string>>{{"create", "kAsPlanned"},
                                                                              {"update", "kChanged"}}));
  // "read: none" is held as an empty rule, so the field gets no line in the state copy.
  EXPECT_EQ(a[3].api->read, "");
  // With no send key, an attribute that can be configured goes into every body of the description,
  // here create and update, hence 2.
  EXPECT_EQ(a[3].api->sends.size(), 2u);
  // The create sends name and secret without comparing them and note as_planned, so nothing in it
  // asks for a prior state.
  EXPECT_FALSE(r->api->bodies[0].with_prior);
  EXPECT_TRUE(r->api->bodies[1].with_prior);  // the changed text needs the prior state
}

// Each description breaks one rule of the mapping, and the loader has to refuse it before anything
// is emitted. The refusals fall into groups: unknown words, mappings with no effect, objects
// nested where they cannot map, and send rules that do not fit the value or the body.
TEST(TfgenApi, RefusesAMappingThatCannotHold) {
  // A row is a description's attributes and a piece of the expected message. For example, an
  // attribute that is only computed goes into no body, and "read: none" takes it out of the state
  // copy as well, so that row expects "neither read nor sent". Rows that expect "attribute o.x:
  // ..." also fix how a member is named, by its path from the top-level attribute.
  const struct {
    std::string attributes;
    // Matched as a substring, so the message may have a prefix, such as the file's name, that the
    // row leaves out.
    std::string error;
  } cases[] = {
      {"  a: {kind: string, optional: true, api: {field: a, read: sideways}}\n", "unknown read rule \"sideways\""},
      {"  a: {kind: string, optional: true, api: {field: a, send: [delete]}}\n", "no body \"delete\""},
      {"  a: {kind: string, optional: true, api: {field: a, send_rule: loudly}}\n", "unknown send rule"},
      {"  a: {kind: string, computed: true, api: {field: a, read: none}}\n", "neither read nor sent"},
      {"  a: {kind: string, optional: true, api: {read: none}}\n", "the field is a JSON name"},
      {"  o: {kind: map_nested, optional: true, api: o, attributes: {x: {kind: string, optional: true}}}\n",
       "only a top-level attribute maps"},
      {"  o: {kind: single_nested, optional: true, attributes: {x: {kind: string, optional: true, api: x}}}\n",
       "only a top-level attribute maps"},
      {"  o: {kind: list_nested, optional: true, api: {field: o, read: ignore_case}, attributes: {x: {kind: string, "
       "optional: true}}}\n",
       "a nested attribute is read as_answered"},
      {"  o: {kind: list_nested, optional: true, api: {field: o, read: zero_if_absent}, attributes: {x: {kind: "
       "string, optional: true}}}\n",
       "only a single nested attribute is read zero_if_absent"},
      {"  o: {kind: set_nested, optional: true, api: {field: o, send_rule: or_empty}, attributes: {x: {kind: string, "
       "optional: true}}}\n",
       "a nested attribute is sent as_planned or non_empty"},
      {"  o: {kind: list_nested, optional: true, attributes: {i: {kind: single_nested, optional: true, api: i, "
       "attributes: {x: {kind: string, optional: true}}}}}\n",
       "only a top-level attribute maps"},
      {"  o: {kind: list_nested, optional: true, api: o, attributes: {i: {kind: map_nested, optional: true, api: i, "
       "attributes: {x: {kind: string, optional: true}}}}}\n",
       "only a top-level attribute maps"},
      {"  a: {kind: string, required: true, api: {field: a, send: {create: changed}}}\n",
       "attribute a: api: the create body has no prior state to send a change against"},
      {"  t: {kind: map, element: string, optional: true, api: {field: t, send: {update: changed}}}\n",
       "attribute t: api: only a text, a bool, an int64 or a list of strings is sent when changed"},
      {"  o: {kind: single_nested, optional: true, api: {field: o, send: [update]}, attributes: {x: {kind: string, "
       "optional: true, api: {field: x, send: {update: changed}}}}}\n",
       "attribute o.x: api: a member is not sent against a prior state"},
  };
  // The ASSERT ends the whole test at the first description that is wrongly accepted, because
  // error() may not be read from a result holding a value. A wrong message is only an EXPECT, so
  // the remaining rows still run.
  for (const auto& c : cases) {
    auto r = LoadWithApi(c.attributes);
    ASSERT_FALSE(r.has_value()) << c.attributes;
    EXPECT_NE(r.error().Text().find(c.error), std::string::npos) << r.error().Text();
  }
  // Written out in full because the shared prefix always brings an api section, and this case is a
  // mapped attribute in a description without one.
  auto bare = LoadResource({.file = "thing.yaml", .text = "type: velmora_thing\nattributes:\n"
                                                          "  a: {kind: string, optional: true, api: a}\n"});
  ASSERT_FALSE(bare.has_value());
  EXPECT_NE(bare.error().Text().find("the type has no api section"), std::string::npos) << bare.error().Text();
}

// Covers the plain path for top-level attributes: one line for each in Sync, and one function for
// each body holding only what that body sends.
TEST(TfgenApi, WritesTheStateCopyAndABodyPerCall) {
  auto r = LoadWithApi(R"(
  id: {kind: string, computed: true, api: id}
  note: {kind: string, optional: true, api: {field: note, send: {create: as_planned, update: changed}}}
  tags: {kind: map, element: string, optional: true, api: {field: tags, read: keep_empty, send: [create]}}
)");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  // The result is kept in a variable because two of its files are looked at below, and h refers to
  // a string inside it.
  auto files = Emit(*r, "codegen/thing.yaml");
  // Checked first, since at() throws for a name that is not there and would hide the reason.
  ASSERT_TRUE(files.contains("resource_thing_api.h"));
  const std::string& h = files.at("resource_thing_api.h");
  EXPECT_NE(h.find("#include \"api/gen/things.models.gen.h\""), std::string::npos) << h;
  // The fragment runs from the signature to the closing brace, so an extra or reordered line in
  // Sync fails the test. The held value is passed along with the answered one because a rule may
  // choose between them. All three attributes are read, also id, which no body sends.
  EXPECT_NE(h.find("inline void Sync(ThingModel& m, const ::gen::Thing& r, tf::diag::Diagnostics& diags) {\n"
                   "  m.Id = common::fields::Read<common::fields::ReadRule::kAsAnswered>(m.Id, r.Id, diags);\n"
                   "  m.Note = common::fields::Read<common::fields::ReadRule::kAsAnswered>(m.Note, r.Note, diags);\n"
                   "  m.Tags = common::fields::Read<common::fields::ReadRule::kKeepEmpty>(m.Tags, r.Tags, diags);\n"
                   "}"),
            std::string::npos)
      << h;
  // No create rule here compares with an earlier value, so the signature has the plan and the
  // diagnostics but no prior.
  EXPECT_NE(h.find("inline ::gen::CreateThingRequest CreateBody(const ThingModel& plan, tf::diag::Diagnostics& diags)"),
            std::string::npos)
      << h;
  // Fixed from the signature to the return, which also shows what is left out: tags is sent by the
  // create alone and id is computed, so note is the one field sent. Its changed rule is what adds
  // the prior parameter and the prior.Note argument.
  EXPECT_NE(h.find("inline ::gen::UpdateThingRequest UpdateBody(const ThingModel& plan, const ThingModel& prior, "
                   "tf::diag::Diagnostics& diags) {\n  ::gen::UpdateThingRequest body;\n"
                   "  common::fields::Send<common::fields::SendRule::kChanged>(plan.Note, prior.Note, body.Note, "
                   "diags);\n  return body;"),
            std::string::npos)
      << h;
  // The type's own description is the schema's.
  EXPECT_NE(files.at("resource_thing.cpp").find("  schema.markdown_description = \"A `thing`.\";"), std::string::npos);
  // Without an api section there is no such header.
  auto plain = LoadResource({.file = "thing.yaml", .text = "type: velmora_thing\nattributes:\n  a: {kind: string, "
                                                           "optional: true}\n"});
  ASSERT_TRUE(plain.has_value());
  // The check is on the file's name in the map: a resource without the section must not get an
  // empty header either.
  EXPECT_FALSE(Emit(*plain, "codegen/thing.yaml").contains("resource_thing_api.h"));
}

// A nested attribute is copied through a function the generated code passes to ReadObjects or
// SendObjects, which handles one element: h and e are the held and the answered element, p and o
// the planned one and the one being filled.
TEST(TfgenApi, WritesANestedAttributeElementByElement) {
  // The two objects are chosen for their differences. The rules are a set sent by the create
  // alone, with one member that has no mapping. The limits are a single object sent by both
  // bodies, while its one member is sent only by the update.
  auto r = LoadWithApi(R"(
  rules:
    kind: set_nested
    optional: true
    api: {field: rules, read: keep_empty, send: {create: non_empty}}
    attributes:
      port: {kind: int64, optional: true, api: port}
      source: {kind: string, required: true, api: {field: source.value, read: ignore_case}}
      note: {kind: string, optional: true}
  limits:
    kind: single_nested
    optional: true
    api: limits
    attributes:
      max: {kind: int64, optional: true, api: {field: max, send: [update]}}
)");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  // Taken as a copy, so the text does not depend on how long the map Emit returns lives.
  const std::string h = Emit(*r, "codegen/thing.yaml").at("resource_thing_api.h");
  // The members in the copy come in name order, note, port, source, though the description lists
  // port first; a new member has to be expected at its sorted place. The create still sends limits
  // but none of its members, so its function would leave both parameters unused, and "(void)p,
  // (void)o;" stands in the body to use them. A member is sent with the planned value in both
  // value places, because there is no prior element to pair it with.
  for (const char* want : {
           // Each member by its own rule against the held element; one without a mapping as held.
           "  m.Rules = common::fields::ReadObjects<common::fields::ReadRule::kKeepEmpty, RulesValue>(\n"
           "      m.Rules, r.Rules,\n"
           "      [&](const RulesValue& h, const auto& e) {\n"
           "        return NewRulesValue(RulesValue::AttributeTypes(),\n"
           "            {{\"note\", h.Note},\n"
           "             {\"port\", common::fields::Read<common::fields::ReadRule::kAsAnswered>(h.Port, e.Port, diags)},\n"
           "             {\"source\", common::fields::Read<common::fields::ReadRule::kIgnoreCase>(h.Source, e.Source.Value, "
           "diags)}},\n"
           "            diags);\n"
           "      },\n"
           "      diags);\n",
           "  m.Limits = common::fields::ReadObjects<common::fields::ReadRule::kAsAnswered, LimitsValue>(\n",
           // A body sends the members it sends, and only where it sends the object.
           "  common::fields::SendObjects<common::fields::SendRule::kNonEmpty, RulesValue>(\n"
           "      plan.Rules, body.Rules,\n"
           "      [&](const RulesValue& p, auto& o) {\n"
           "        common::fields::Send<common::fields::SendRule::kAsPlanned>(p.Port, p.Port, o.Port, diags);\n"
           "        common::fields::Send<common::fields::SendRule::kAsPlanned>(p.Source, p.Source, o.Source.Value, "
           "diags);\n"
           "      },\n",
           "  common::fields::SendObjects<common::fields::SendRule::kAsPlanned, LimitsValue>(\n"
           "      plan.Limits, body.Limits,\n"
           "      [&](const LimitsValue& p, auto& o) {\n"
           "        (void)p, (void)o;\n",
       }) {
    // Streams the wanted fragment and the whole header, since a bare npos would not tell which
    // fragment differs or how.
    EXPECT_NE(h.find(want), std::string::npos) << want << "\n---\n" << h;
  }
  // The update body does not send the rules at all.
  const std::string update = h.substr(h.find("UpdateBody("));
  // The text searched runs from the first "UpdateBody(" to the end of the header. The create body
  // does mention plan.Rules, so this holds only while the create is written before the update.
  EXPECT_EQ(update.find("plan.Rules"), std::string::npos) << update;
  // The counterpart of the empty function in the create: the update is where the limits' member is
  // sent.
  EXPECT_NE(update.find("o.Max"), std::string::npos) << update;
}

// After a create that settles by read_back, the object is fetched again with the description's own
// read call, so the create depends on the read section being there.
TEST(TfgenApi, ACreateReadBackReadsTheAnsweredObjectByTheReadsCall) {
  // A whole description, because the read and create calls belong in the api section, which the
  // shared prefix has already closed.
  auto r = LoadResource({.file = "thing.yaml", .text = R"(type: velmora_thing
api:
  file: things
  record: Thing
  bodies: {create: CreateThingRequest}
  read: {call: GetThing, path: [project_id, id], summary: Read thing}
  create: {call: CreateThing, path: [project_id], body: create, summary: Create thing, noun: thing,
           key: own_random, status: 201, gone_text: "thing {id} is gone", settle_failed: "",
           answer: JSON201, settle: read_back, project: project_id}
attributes:
  id: {kind: string, computed: true, api: id}
  project_id: {kind: string, optional: true, computed: true}
)"});
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string h = Emit(*r, "codegen/thing.yaml").at("resource_thing_api.h");
  // The read's path is project_id, id. In the read-back the project still comes from the model,
  // while the id is the parameter of the function, filled from the member &::gen::Thing::Id of the
  // created object. The {id} in the gone text is written through unreplaced. The gone and
  // settle_failed texts appear because the description gives them; a create without those keys
  // gets a shorter initializer.
  for (const char* want : {
           "{.noun = \"thing\", .keyed = common::KeyChoice::kOwnRandom, .status = 201, "
           ".gone = \"thing {id} is gone\", .settle_failed = \"\"}",
           "        &::gen::CreateThingResponse::JSON201, common::ReadBackBy(t.client, "
           "&::gen::Thing::Id, [&](const std::string& id) {\n          return "
           "t.client.things->GetThingWithResponse(ctx, m.ProjectId.ValueString(), id);\n        }));",
       }) {
    EXPECT_NE(h.find(want), std::string::npos) << want << "\n---\n" << h;
  }
  // The same create with no read section. There is then no call to read back with, so the loader
  // refuses the description and no header is written that could not work.
  auto unread = LoadResource({.file = "thing.yaml", .text = R"(type: velmora_thing
api:
  file: things
  record: Thing
  bodies: {create: CreateThingRequest}
  create: {call: CreateThing, path: [project_id], body: create, summary: Create thing, noun: thing,
           key: own_random, status: 201, answer: JSON201, settle: read_back}
attributes:
  id: {kind: string, computed: true, api: id}
  project_id: {kind: string, optional: true, computed: true}
)"});
  ASSERT_FALSE(unread.has_value());
  EXPECT_NE(unread.error().Text().find("reads back by the read"), std::string::npos) << unread.error().Text();
}

// One object list inside another. The inner copy is written as an expression in the outer
// element's name and value pair, so it ends in ")}" where a top-level copy ends in a semicolon.
TEST(TfgenApi, WritesAnObjectNestedDeeperThroughItsPair) {
  auto r = LoadWithApi(R"(
  statements:
    kind: list_nested
    optional: true
    api: statements
    attributes:
      conditions:
        kind: list_nested
        optional: true
        api: {field: conditions, read: null_if_empty}
        attributes:
          key: {kind: string, required: true, api: key}
      effect: {kind: string, required: true, api: effect}
)");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string h = Emit(*r, "codegen/thing.yaml").at("resource_thing_api.h");
  // The inner function's parameters carry the depth as a suffix, h1 and e1, p1 and o1, so they do
  // not hide the outer ones: the inner call is still made on h.Conditions and e.Conditions.
  // Indentation grows with the depth and is part of the match.
  for (const char* want : {
           "            {{\"conditions\", common::fields::ReadObjects<common::fields::ReadRule::kNullIfEmpty, "
           "ConditionsValue>(\n"
           "                h.Conditions, e.Conditions,\n"
           "                [&](const ConditionsValue& h1, const auto& e1) {\n"
           "                  return NewConditionsValue(ConditionsValue::AttributeTypes(),\n"
           "                      {{\"key\", common::fields::Read<common::fields::ReadRule::kAsAnswered>(h1.Key, e1.Key, "
           "diags)}},\n"
           "                      diags);\n"
           "                },\n"
           "                diags)},\n"
           "             {\"effect\", ",
           "        common::fields::SendObjects<common::fields::SendRule::kAsPlanned, ConditionsValue>(\n"
           "            p.Conditions, o.Conditions,\n"
           "            [&](const ConditionsValue& p1, auto& o1) {\n"
           "              common::fields::Send<common::fields::SendRule::kAsPlanned>(p1.Key, p1.Key, o1.Key, diags);\n"
           "            },\n"
           "            diags);\n",
       }) {
    EXPECT_NE(h.find(want), std::string::npos) << want << "\n---\n" << h;
  }
}

// With the kept_after_write rule the copy depends on whether the answer is to a read or to a
// write, which Sync's signature cannot say. The lines move to SyncAnswer, which takes that as a
// parameter, and Sync becomes a call to it.
TEST(TfgenApi, AFieldKeptAfterAWriteMakesTheCopyAskWhatTheAnswerIsTo) {
  auto r = LoadResource({.file = "thing.yaml", .text = R"(type: velmora_thing
api:
  file: things
  record: Thing
  read: {call: GetThing, path: [id], summary: Read thing}
attributes:
  id: {kind: string, computed: true, api: id}
  path: {kind: string, optional: true, api: {field: path, read: kept_after_write}}
)"});
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string h = Emit(*r, "codegen/thing.yaml").at("resource_thing_api.h");
  // One use of the rule changes the whole header, but only the field that has it passes "to" on:
  // m.Id is read as before. Sync keeps its signature and means a read, so its callers are
  // unaffected, while the frame's SyncCreated and SyncUpdated pass kWrite.
  for (const char* want : {
           "inline void SyncAnswer(ThingModel& m, const ::gen::Thing& r, common::AnswerTo to, "
           "tf::diag::Diagnostics& diags) {\n"
           "  m.Id = common::fields::Read<common::fields::ReadRule::kAsAnswered>(m.Id, r.Id, diags);\n"
           "  m.Path = common::fields::Read<common::fields::ReadRule::kKeptAfterWrite>(m.Path, r.Path, to, diags);\n}",
           "inline void Sync(ThingModel& m, const ::gen::Thing& r, tf::diag::Diagnostics& diags) {\n"
           "  SyncAnswer(m, r, common::AnswerTo::kRead, diags);\n}",
           "  static constexpr auto Sync = ::resource_thing::Sync;\n"
           "  static void SyncCreated(Model& m, const ::gen::Thing& r, tf::diag::Diagnostics& diags) {\n"
           "    ::resource_thing::SyncAnswer(m, r, common::AnswerTo::kWrite, diags);\n  }\n"
           "  static void SyncUpdated(Model& m, const ::gen::Thing& r, tf::diag::Diagnostics& diags) {\n"
           "    ::resource_thing::SyncAnswer(m, r, common::AnswerTo::kWrite, diags);\n  }\n",
       }) {
    EXPECT_NE(h.find(want), std::string::npos) << want << "\n---\n" << h;
  }
}

// Shows the rule accepted for both a list and a map of strings; the kinds it does not fit are
// refused in a test of their own further down.
TEST(TfgenApi, AListOrMapOfStringsKeptEmptyWhileKnownIsReadByItsRule) {
  auto r = LoadWithApi(R"(
  id: {kind: string, computed: true, api: id}
  ids: {kind: list, element: string, optional: true, api: {field: ids, read: empty_while_known}}
  tags: {kind: map, element: string, optional: true, api: {field: tags, read: empty_while_known}}
)");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  // Index 1 is ids, after id.
  EXPECT_EQ(r->attributes[1].api->read, "kEmptyWhileKnown");
  const std::string h = Emit(*r, "codegen/thing.yaml").at("resource_thing_api.h");
  for (const char* want : {
           "  m.Ids = common::fields::Read<common::fields::ReadRule::kEmptyWhileKnown>(m.Ids, r.Ids, diags);\n",
           "  m.Tags = common::fields::Read<common::fields::ReadRule::kEmptyWhileKnown>(m.Tags, r.Tags, diags);\n",
       }) {
    EXPECT_NE(h.find(want), std::string::npos) << want << "\n---\n" << h;
  }
}

// The mapping has an empty send list, which takes an attribute that could be configured out of
// both bodies and leaves it read only.
TEST(TfgenApi, AFieldHeldIfAbsentIsReadByItsRule) {
  auto r = LoadWithApi(R"(
  id: {kind: string, computed: true, api: id}
  project_id: {kind: string, optional: true, computed: true, api: {field: projectId, send: [], read: held_if_absent}}
)");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  EXPECT_EQ(r->attributes[1].api->read, "kHeldIfAbsent");
  // The two sides get their names from different places: m.ProjectId from the attribute
  // project_id, r.ProjectId from the JSON field projectId, whose first letter is raised.
  EXPECT_NE(Emit(*r, "codegen/thing.yaml")
                .at("resource_thing_api.h")
                .find("  m.ProjectId = common::fields::Read<common::fields::ReadRule::kHeldIfAbsent>(m.ProjectId, "
                      "r.ProjectId, diags);\n"),
            std::string::npos);
}

// Both halves of the condition are tried: a string, which is not a collection, and a list, whose
// elements are int64.
TEST(TfgenApi, RefusesKeepingEmptyAnythingButStrings) {
  for (const std::string attribute : {
           "  name: {kind: string, optional: true, api: {field: name, read: empty_while_known}}\n",
           "  sizes: {kind: list, element: int64, optional: true, api: {field: sizes, read: empty_while_known}}\n",
       }) {
    auto r = LoadWithApi(attribute);
    ASSERT_FALSE(r.has_value()) << attribute;
    EXPECT_NE(r.error().Text().find("api: only a list, set or map of strings is kept empty while known"),
              std::string::npos)
        << r.error().Text();
  }
}

// The Frame struct gathers what a generic resource needs to run this type: model, schema, state
// copy, calls and import parts. Each expected fragment belongs to one key of the api section.
TEST(TfgenApi, WritesTheFramesStepsTheDescriptionNames) {
  // Names every kind of step at once. The project_id attribute has no mapping of its own and is
  // still used in paths, which take their values from the model.
  auto r = LoadResource({.file = "thing.yaml", .text = R"(type: velmora_thing
api:
  file: things
  record: Thing
  bodies: {create: CreateThingRequest, update: UpdateThingRequest}
  read: {call: GetThing, path: [project_id, id], summary: Read thing}
  delete: {call: DeleteThing, path: [project_id, id], summary: Delete thing, gone: no_content}
  update: {call: UpdateThing, path: [project_id, id], body: update, summary: Update thing}
  create: {call: CreateThing, path: [project_id], body: create, summary: Create thing, noun: thing,
           key: own_random, status: 201, answer: JSON201, settle: read_back, project: project_id}
  import: "{project_id}/{id}"
attributes:
  id: {kind: string, computed: true, api: id}
  project_id: {kind: string, optional: true, computed: true}
  note: {kind: string, optional: true, api: note}
)"});
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string h = Emit(*r, "codegen/thing.yaml").at("resource_thing_api.h");
  // The update takes its path from prior, the object that exists, and its body from the plan.
  // Answer is named through decltype so that the function can return a failure of the call's own
  // type when the body did not convert, before anything is sent. The type suffix is the type's
  // name without its provider, velmora_thing giving "_thing", and the import's project_id is not
  // among kImportParts, which holds just "id".
  for (const char* want : {
           "#include \"api/gen/things.api.gen.h\"",
           "struct Frame {\n  using Model = ThingModel;\n  static constexpr const char* kTypeSuffix = \"_thing\";\n"
           "  static constexpr auto Schema = ThingResourceSchema;\n  static constexpr auto Sync = ::resource_thing::Sync;",
           "    return t.client.things->GetThingWithResponse(ctx, m.ProjectId.ValueString(), m.Id.ValueString());",
           "  static constexpr auto Gone = common::GoneOrNoContent;",
           "  static constexpr std::array kImportParts = {\"id\"};",
           "    const ::gen::UpdateThingRequest body = UpdateBody(plan, diags);\n"
           "    using Answer = decltype(t.client.things->UpdateThingWithResponse(ctx, prior.ProjectId.ValueString(), "
           "prior.Id.ValueString(), body));\n"
           "    if (diags.HasError()) return Answer(base::Fail(\"the update's body does not convert\"));\n"
           "    return t.client.things->UpdateThingWithResponse(ctx, prior.ProjectId.ValueString(), "
           "prior.Id.ValueString(), body);",
           "  static constexpr auto kProject = &Model::ProjectId;",
           "{.noun = \"thing\", .keyed = common::KeyChoice::kOwnRandom, .status = 201}",
           "          return t.client.things->CreateThingWithResponse(ctx, m.ProjectId.ValueString(), body, {editor});",
           "        &::gen::CreateThingResponse::JSON201, common::ReadBackBy(t.client, &::gen::Thing::Id, "
           "[&](const std::string& id) {\n          return t.client.things->GetThingWithResponse(ctx, "
           "m.ProjectId.ValueString(), id);",
       }) {
    EXPECT_NE(h.find(want), std::string::npos) << want << "\n---\n" << h;
  }
  // An object the read names by its name is read back by it.
  auto named = LoadResource({.file = "thing.yaml", .text = R"(type: velmora_thing
api:
  file: things
  record: Thing
  bodies: {create: CreateThingRequest}
  read: {call: GetThing, path: [project_id, name], summary: Read thing}
  create: {call: CreateThing, path: [project_id], body: create, summary: Create thing, noun: thing,
           key: own_random, status: 201, answer: JSON201, settle: read_back, project: project_id}
attributes:
  name: {kind: string, required: true, api: name}
  project_id: {kind: string, optional: true, computed: true}
)"});
  // This description has no id attribute at all; the read's path ends in name, which is enough to
  // read the object back.
  ASSERT_TRUE(named.has_value()) << named.error().Text();
  const std::string by_name = Emit(*named, "codegen/thing.yaml").at("resource_thing_api.h");
  // The member pointer follows the path to &::gen::Thing::Name, while the function's parameter is
  // still called id, whatever it carries.
  EXPECT_NE(by_name.find("        &::gen::CreateThingResponse::JSON201, common::ReadBackBy(t.client, &::gen::Thing::Name, "
                         "[&](const std::string& id) {\n          return t.client.things->GetThingWithResponse(ctx, "
                         "m.ProjectId.ValueString(), id);"),
            std::string::npos)
      << by_name;
  // A path value has to be written into the call as a text or a number, so a bool in the path is
  // refused when the description is loaded.
  auto refused = LoadResource({.file = "thing.yaml", .text = R"(type: velmora_thing
api:
  file: things
  record: Thing
  read: {call: GetThing, path: [ready], summary: Read thing}
attributes:
  ready: {kind: bool, computed: true}
)"});
  ASSERT_FALSE(refused.has_value());
  EXPECT_NE(refused.error().Text().find("ready is not a string or an int64"), std::string::npos)
      << refused.error().Text();
  // The second kind a path accepts. The description also gives update as a single word in place of
  // a call, which the frame turns into a constant.
  auto numbered = LoadResource({.file = "thing.yaml", .text = R"(type: velmora_thing
api:
  file: things
  record: Thing
  read: {call: GetThing, path: [number], summary: Read thing}
  update: writes_plan
attributes:
  number: {kind: int64, computed: true}
)"});
  ASSERT_TRUE(numbered.has_value()) << numbered.error().Text();
  const std::string n = Emit(*numbered, "codegen/thing.yaml").at("resource_thing_api.h");
  // An int64 is read with ValueInt64 where the string paths above use ValueString, so the
  // argument's type follows the attribute's kind.
  EXPECT_NE(n.find("GetThingWithResponse(ctx, m.Number.ValueInt64());"), std::string::npos) << n;
  EXPECT_NE(n.find("  static constexpr bool kUpdateWritesPlan = true;"), std::string::npos) << n;
}

// For a type whose update has nothing to call, the frame says so with a constant in place of an
// update function.
TEST(TfgenApi, AnUpdateThatKeepsThePriorStateSendsNothing) {
  // The one configurable attribute requires replacement, so a change to it makes a new object and
  // leaves nothing to update in place.
  auto r = LoadResource({.file = "thing.yaml", .text = R"(type: velmora_thing
api:
  file: things
  record: Thing
  update: keeps_prior
attributes:
  name: {kind: string, required: true, api: name, plan_modifiers: [requires_replace]}
)"});
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string h = Emit(*r, "codegen/thing.yaml").at("resource_thing_api.h");
  EXPECT_NE(h.find("  static constexpr bool kUpdateKeepsPrior = true;"), std::string::npos) << h;
  // The trailing space matters: without it the search would also hit kUpdateKeepsPrior, which has
  // to be there.
  EXPECT_EQ(h.find("kUpdate "), std::string::npos) << h;
  EXPECT_EQ(h.find("kUpdateWritesPlan"), std::string::npos) << h;
}


// These rules stand on members of a list's element, so the lines they give are inside the outer
// list's function, while the outer list itself keeps the as_planned rule.
TEST(TfgenKnownElements, AListAndANestedListTakeTheRulesInTheirBodies) {
  auto r = LoadWithApi(R"(  rules:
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
  // The calls differ by kind: ports holds strings and goes through Send, tags holds objects and
  // goes through SendObjects with a function for its element. The outer call ends with a path
  // built from the attribute's name and with "rule", the singular of rules; the inner one ends at
  // diags.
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
           "      diags, tf::tftypes::AttributePath().WithAttributeName(\"rules\"), \"rule\");\n",
       }) {
    EXPECT_NE(h.find(want), std::string::npos) << want << "\n---\n" << h;
  }
}

// Both rule names lead to one message, so the loop puts each into the same string attribute.
TEST(TfgenKnownElements, RefusesTheRulesOnAnythingButAList) {
  for (const char* rule : {"known_elements", "known_non_empty"}) {
    auto r = LoadWithApi(std::string("  name: {kind: string, optional: true, api: {field: name, send_rule: ") +
                               rule + "}}\n");
    ASSERT_FALSE(r.has_value()) << rule;
    // Includes the file and the attribute, so this also fixes how a refusal says where it arose.
    EXPECT_NE(r.error().Text().find("thing.yaml: attribute name: api: only a list is sent with its known elements"),
              std::string::npos)
        << r.error().Text();
  }
}

// One list of strings with a different rule in each body: the create may leave the field out, the
// update may send it empty. The read rule that goes with them is checked on the same attribute.
TEST(TfgenKnownElements, AListOfStringsIsLeftOutWithNoKnownElementOrSentEmptyWhenNull) {
  auto r = LoadWithApi(R"(
  id: {kind: string, computed: true, api: id}
  ids:
    kind: list
    element: string
    optional: true
    api: {field: ids, read: same_members_or_empty, send: {create: known_if_any, update: known_or_empty}}
)");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string h = Emit(*r, "codegen/thing.yaml").at("resource_thing_api.h");
  // The two send fragments stop at the opening parenthesis, so they check which rule each body got
  // and not the arguments.
  for (const char* want : {
           "  m.Ids = common::fields::Read<common::fields::ReadRule::kSameMembersOrEmpty>(m.Ids, r.Ids, diags);\n",
           "common::fields::Send<common::fields::SendRule::kKnownIfAny>(",
           "common::fields::Send<common::fields::SendRule::kKnownOrEmpty>(",
       }) {
    EXPECT_NE(h.find(want), std::string::npos) << want << "\n---\n" << h;
  }
  // The first two rows misuse the send rules, on a plain string and on a list of numbers; the
  // third misuses the read rule on a map, which has no order to keep.
  const struct {
    std::string attribute;
    std::string error;
  } cases[] = {
      {"  name: {kind: string, optional: true, api: {field: name, send_rule: known_if_any}}\n",
       "api: only a list of strings is left out or sent empty by its known elements"},
      {"  sizes: {kind: list, element: int64, optional: true, api: {field: sizes, send_rule: known_or_empty}}\n",
       "api: only a list of strings is left out or sent empty by its known elements"},
      {"  tags: {kind: map, element: string, optional: true, api: {field: tags, read: same_members_or_empty}}\n",
       "api: only a list of strings keeps its order and its empty value"},
  };
  for (const auto& c : cases) {
    auto w = LoadWithApi(c.attribute);
    ASSERT_FALSE(w.has_value()) << c.attribute;
    // The start of the message is checked apart from the row's text because the attribute's name
    // stands between them and differs by row.
    EXPECT_NE(w.error().Text().find("thing.yaml: attribute"), std::string::npos) << w.error().Text();
    EXPECT_NE(w.error().Text().find(c.error), std::string::npos) << w.error().Text();
  }
}

TEST(TfgenApi, AListReadAsZeroWhenAbsentKeepsItsOrderAndFitsOnlyAListOfStrings) {
  auto r = LoadWithApi(
      "  ids: {kind: list, element: string, optional: true, api: {field: ids, read: same_members_zero_if_absent}}\n");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string h = Emit(*r, "codegen/thing.yaml").at("resource_thing_api.h");
  EXPECT_NE(h.find("  m.Ids = common::fields::Read<common::fields::ReadRule::kSameMembersZeroIfAbsent>(m.Ids, r.Ids, "
                   "diags);\n"),
            std::string::npos)
      << h;
  // Still strings, but in a map. The element type alone is not enough for this rule; the
  // collection has to be a list.
  auto w = LoadWithApi(
      "  tags: {kind: map, element: string, optional: true, api: {field: tags, read: same_members_zero_if_absent}}\n");
  ASSERT_FALSE(w.has_value());
  EXPECT_NE(w.error().Text().find("thing.yaml: attribute tags: api: only a list of strings keeps its order and its "
                                  "zero"),
            std::string::npos)
      << w.error().Text();
}

// An update that sends only what changed against the prior state.
TEST(TfgenApi, AnUpdateSendingWhatChangedTakesThePriorState) {
  // The scopes name only the update under send, so the create body does not carry them, while name
  // goes into both bodies under different rules.
  auto r = LoadWithApi(
      "  id: {kind: string, computed: true, api: id}\n"
      "  name: {kind: string, required: true, api: {field: name, send: {create: as_planned, update: changed}}}\n"
      "  scopes: {kind: list, element: string, optional: true, api: {field: scopes, send: {update: changed}}}\n");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  // Found by name and not by index, so the check does not depend on where the loader puts the
  // attribute.
  const auto name = std::ranges::find_if(r->attributes, [](const Attribute& a) { return a.name == "name"; });
  ASSERT_NE(name, r->attributes.end());
  EXPECT_EQ(name->api->sends,
            (std::vector<std::pair<std::string, std::string>>{{"create", "kAsPlanned"}, {"update", "kChanged"}}));
  // A prior state is asked for body by body: the changed rule on the update leaves the create's
  // signature as it was.
  EXPECT_FALSE(r->api->bodies[0].with_prior);
  EXPECT_TRUE(r->api->bodies[1].with_prior);
  const std::string h = Emit(*r, "codegen/thing.yaml").at("resource_thing_api.h");
  EXPECT_NE(h.find("UpdateBody(const ThingModel& plan, const ThingModel& prior, tf::diag::Diagnostics& diags)"),
            std::string::npos)
      << h;
  EXPECT_NE(h.find("common::fields::Send<common::fields::SendRule::kChanged>(plan.Name, prior.Name, body.Name, "),
            std::string::npos)
      << h;
  // The changed rule also takes a list of strings, and the prior list is passed in the same place
  // as a prior text.
  EXPECT_NE(h.find("common::fields::Send<common::fields::SendRule::kChanged>(plan.Scopes, prior.Scopes, "),
            std::string::npos)
      << h;
}

// A value no answer carries keeps the held one, an unknown one made null.
TEST(TfgenApi, AnUnansweredValueKeepsTheHeldOneWithNoUnknown) {
  // One text and one list, to show that the treatment does not depend on the kind. The boot
  // attribute is still sent by the create: not being answered says nothing about being sent.
  auto r = LoadWithApi(
      "  id: {kind: string, computed: true, api: id}\n"
      "  boot: {kind: string, optional: true, computed: true, api: {field: boot, read: unanswered, send: [create]}}\n"
      "  zones:\n"
      "    {kind: list, element: string, optional: true, computed: true, api: {field: zones, read: unanswered}}\n");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const auto boot = std::ranges::find_if(r->attributes, [](const Attribute& a) { return a.name == "boot"; });
  ASSERT_NE(boot, r->attributes.end());
  // The read rule is empty here just as for "read: none", so this flag is what tells the two apart
  // and gives the attribute its line in the copy.
  EXPECT_TRUE(boot->api->unanswered);
  EXPECT_EQ(boot->api->read, "");
  EXPECT_EQ(boot->api->sends.size(), 1u);
  const std::string h = Emit(*r, "codegen/thing.yaml").at("resource_thing_api.h");
  // The line takes the model's value alone and changes it in place; there is no answered value to
  // weigh it against.
  EXPECT_NE(h.find("  common::NullIfUnknown(m.Boot);\n"), std::string::npos) << h;
  EXPECT_NE(h.find("  common::NullIfUnknown(m.Zones);\n"), std::string::npos) << h;
  // The record must not be touched, since the answer has no such field and a mention of it would
  // not compile.
  EXPECT_EQ(h.find("r.Boot"), std::string::npos) << h;

  // Both places below the top level are tried, the object itself and a member of an object, and
  // both get the same message.
  for (const char* wrong : {
           "  o: {kind: single_nested, optional: true, api: {field: o, read: unanswered}, attributes: {x: {kind: "
           "string, optional: true}}}\n",
           "  o: {kind: single_nested, optional: true, api: o, attributes: {x: {kind: string, optional: true, api: "
           "{field: x, read: unanswered}}}}\n",
       }) {
    auto refused = LoadWithApi(wrong);
    ASSERT_FALSE(refused.has_value()) << wrong;
    EXPECT_NE(refused.error().Text().find("only a top-level value is left unanswered"), std::string::npos)
        << refused.error().Text();
  }
}

// A flag no answer carries and no body sends keeps the held one, false when
// it is null or unknown; a text so is the held one, an unknown one null.
TEST(TfgenApi, AnUnansweredFlagIsFalseUnlessHeldAndNeedsNoBody) {
  // Both attributes have an empty send list and are not read from the answer either. That is
  // accepted here, unlike "read: none" on a computed attribute, because the state copy still has a
  // line to write for each.
  auto r = LoadWithApi(
      "  id: {kind: string, computed: true, api: id}\n"
      "  now: {kind: bool, optional: true, computed: true, api: {field: now, read: unanswered_or_false, send: []}}\n"
      "  last: {kind: string, optional: true, api: {field: last, read: unanswered, send: []}}\n");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string h = Emit(*r, "codegen/thing.yaml").at("resource_thing_api.h");
  // The bool gets a function of its own because its unset value ends as false, where the text
  // beside it ends as null.
  EXPECT_NE(h.find("  common::FalseIfUnset(m.Now);\n"), std::string::npos) << h;
  EXPECT_NE(h.find("  common::NullIfUnknown(m.Last);\n"), std::string::npos) << h;
  EXPECT_EQ(h.find("r.Now"), std::string::npos) << h;
  // With an empty send list neither body may mention the flag.
  EXPECT_EQ(h.find("body.Now"), std::string::npos) << h;

  // The rule needs both a bool and the top level: the first row has the right place and the wrong
  // kind, the second the right kind inside an object.
  for (const char* wrong : {
           "  now: {kind: string, optional: true, api: {field: now, read: unanswered_or_false}}\n",
           "  o: {kind: single_nested, optional: true, api: o, attributes: {x: {kind: bool, optional: true, api: "
           "{field: x, read: unanswered_or_false}}}}\n",
       }) {
    auto refused = LoadWithApi(wrong);
    ASSERT_FALSE(refused.has_value()) << wrong;
    EXPECT_NE(refused.error().Text().find("only a top-level bool is left unanswered or false"), std::string::npos)
        << refused.error().Text();
  }
}

// A create's `gone_answer: tracked` keeps the object an answer named that reads as gone.
TEST(TfgenGoneAnswer, ATrackedCreateKeepsTheAnsweredObjectThatReadsAsGone) {
  // Puts the given text between the read call and the attributes, so it is still part of the api
  // section: it has to be indented by two spaces and end with a line break, or the "attributes:"
  // line would run into it.
  const auto load = [](const std::string& tail) {
    return LoadResource({.file = "thing.yaml", .text = "type: velmora_thing\napi:\n  file: things\n  record: Thing\n"
                                                       "  bodies: {create: CreateThingRequest}\n"
                                                       "  read: {call: GetThing, path: [project_id, id], "
                                                       "summary: Read thing}\n" +
                                                           tail +
                                                           "attributes:\n"
                                                           "  id: {kind: string, computed: true, api: id}\n"
                                                           "  name: {kind: string, required: true, api: name}\n"
                                                           "  project_id: {kind: string, optional: true, computed: true}\n"});
  };
  auto r = load(
      "  create: {call: CreateThing, body: create, summary: Create thing, noun: thing, key: own_random, "
      "status: 201, answer: JSON201, gone_text: \"thing {id} is gone\", gone_answer: tracked}\n");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string h = Emit(*r, "codegen/thing.yaml").at("resource_thing_api.h");
  // The order is part of the match, and C++ asks for it too: designated initializers have to
  // follow the order in which the struct declares its members. The closing brace shows that
  // nothing comes after gone_answer.
  EXPECT_NE(h.find(".gone = \"thing {id} is gone\", .gone_answer = common::GoneAnswer::kTracked},"), std::string::npos)
      << h;
  // The first text has gone_answer in the right place with a word other than tracked, the second
  // has the right word on a delete. One message covers both.
  for (const char* refused :
       {"  create: {call: CreateThing, body: create, summary: S, noun: n, key: own_random, answer: JSON201, "
        "gone_answer: dropped}\n",
        "  delete: {call: DeleteThing, path: [project_id, id], summary: Delete thing, gone_answer: tracked}\n"}) {
    auto refusedLoad = load(refused);
    ASSERT_FALSE(refusedLoad.has_value()) << refused;
    EXPECT_NE(refusedLoad.error().Text().find("gone_answer is a create's, and tracked"), std::string::npos)
        << refusedLoad.error().Text();
  }
}

}  // namespace
}  // namespace tfgen
