/*
 * Runs small descriptions of a thing through the loader and the emitter, and checks the step after
 * a create from both sides. Accepted descriptions are judged by exact pieces of the generated API
 * header, indentation and newline included, so a change in the emitted layout shows up here.
 * Refused ones are judged by the beginning of the error's text, with the file and the key in
 * front. The last test covers the Find and ValidateConfig hooks by the same means.
 */
#include "tools/tfgen/after_create.h"

#include <gtest/gtest.h>

#include <string>

#include "tools/tfgen/emitter.h"
#include "tools/tfgen/loader.h"

namespace tfgen {
namespace {

// A thing created by the frame's form, with `api` the lines of the section
// after it.
base::Result<Resource> LoadCreated(const std::string& create, const std::string& api) {
  // `create` is pasted just before the closing brace of the create's flow mapping, so it must
  // begin with a comma or be empty. `api` lands between the create and the attributes, so it needs
  // whole lines, indented by two spaces and ended by a newline.
  return LoadResource({.file = "thing.yaml",
                       .text = "type: velmora_thing\napi:\n  file: things\n  record: Thing\n  area: things\n"
                               "  include: [internal/resources/things/thing.h]\n"
                               "  bodies: {create: CreateThingRequest}\n"
                               "  create: {call: CreateThing, path: [project_id], body: create, "
                               "summary: Create thing,\n"
                               "           noun: thing, key: client_random, answer: JSON201" +
                                   create + "}\n" + api +
                                   "attributes:\n"
                                   "  id: {kind: string, computed: true, api: id}\n"
                                   "  project_id: {kind: string, optional: true, computed: true}\n"});
}

// The lookup by at() throws when the emitter gives no file of this name, which fails the test
// instead of searching an empty text.
std::string ThingHeader(const Resource& r) { return Emit(r, "codegen/thing.yaml").at("resource_thing_api.h"); }

TEST(TfgenAfterCreate, TheFrameNamesTheStepsSummaryAndBindsItsHook) {
  auto r = LoadCreated(", after: {summary: Accept thing}", "  hooks: {AfterCreate: things::acceptThing}\n");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string h = ThingHeader(*r);
  // The hook's name gains a leading :: in the binding, so it is looked up from the global
  // namespace.
  EXPECT_NE(h.find("  static constexpr auto AfterCreate = ::things::acceptThing;\n"), std::string::npos) << h;
  EXPECT_NE(h.find("  static constexpr const char* kAfterCreate = \"Accept thing\";\n"), std::string::npos) << h;
}

TEST(TfgenAfterCreate, ACreateWithoutTheStepHasNone) {
  auto r = LoadCreated("", "");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  // The bare name also matches inside kAfterCreate, so this one search rules out the summary's
  // line and the step alike.
  EXPECT_EQ(ThingHeader(*r).find("AfterCreate"), std::string::npos);
}

TEST(TfgenAfterCreate, AWrongUseIsRefusedWithTheFileAndTheKey) {
  // The rows are a summary without its hook, a hook without its summary, an `after` that is plain
  // text, and a call beside the hook. The last two expect the same words but reach them by
  // different checks: the text fails as no mapping in ReadAfterCreate, while the call is refused
  // against the hook in ReadAfterCall.
  const struct {
    std::string create;
    std::string api;
    std::string error;
  } cases[] = {
      {", after: {summary: Accept thing}", "", "thing.yaml: api: create: after: the step is the AfterCreate hook's"},
      {"", "  hooks: {AfterCreate: things::acceptThing}\n",
       "thing.yaml: api: hooks: AfterCreate is the step of a create's after: name its summary"},
      {", after: Accept thing", "  hooks: {AfterCreate: things::acceptThing}\n",
       "thing.yaml: api: create: after: a mapping of the step's summary"},
      {", after: {summary: Accept thing, call: AcceptThing}", "  hooks: {AfterCreate: things::acceptThing}\n",
       "thing.yaml: api: create: after: a mapping of the step's summary"},
  };
  for (const auto& c : cases) {
    auto r = LoadCreated(c.create, c.api);
    ASSERT_FALSE(r.has_value()) << c.create << c.api;
    // The expected texts are only beginnings of the messages, hence a search and not a comparison.
    EXPECT_NE(r.error().Text().find(c.error), std::string::npos) << r.error().Text();
  }
}

// A step that names its call is generated whole: the call on the plan's
// project and the created object's id, and with `when` the flag that lets it
// run, stored by the created copy.
TEST(TfgenAfterCreate, AStepOfItsCallIsGeneratedUnlessThePlanSaysNot) {
  const std::string flag = "  accept: {kind: bool, optional: true, computed: true}\n";
  // LoadCreated has a fixed set of attributes without `accept`, so the `when` of an otherwise
  // fitting step finds no attribute.
  auto r = LoadCreated(", after: {summary: Accept thing, call: AcceptThing, path: [project_id, id], when: accept}",
                       "");
  ASSERT_FALSE(r.has_value());  // the flag must be an attribute
  // Written out in full because the flag has to be added under attributes. It lists no include of
  // its own, so the resource_frame.h line expected below does not come from the description.
  r = LoadResource({.file = "thing.yaml",
                    .text = "type: velmora_thing\napi:\n  file: things\n  record: Thing\n  area: things\n"
                            "  bodies: {create: CreateThingRequest}\n"
                            "  create: {call: CreateThing, path: [project_id], body: create, summary: Create thing,\n"
                            "           noun: thing, key: client_random, answer: JSON201,\n"
                            "           after: {summary: Accept thing, call: AcceptThing, path: [project_id, id], "
                            "when: accept}}\n"
                            "attributes:\n" + flag +
                            "  id: {kind: string, computed: true, api: id}\n"
                            "  project_id: {kind: string, optional: true, computed: true}\n"});
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string h = ThingHeader(*r);
  // project_id is in the create's path and is read from planned, while id is not and is read from
  // created. The SyncCreated text spans two lines on purpose: it also fixes that the choice is
  // stored before Sync runs.
  for (const char* want : {
           "  static constexpr const char* kAfterCreate = \"Accept thing\";\n",
           "    return tf::types::Known(v) ? v.ValueBool() : true;\n",
           "  static std::optional<base::Result<::gen::AcceptThingResponse>> AfterCreate(\n",
           "    if (!AfterCreateRuns(planned.Accept)) return std::nullopt;\n",
           "    return t.client.things->AcceptThingWithResponse(ctx, planned.ProjectId.ValueString(), "
           "created.Id.ValueString());\n",
           "    m.Accept = tf::types::BoolValue::Known(AfterCreateRuns(m.Accept));\n    Sync(m, r, diags);\n",
           "#include \"internal/resources/common/resource_frame.h\"\n",
       }) {
    EXPECT_NE(h.find(want), std::string::npos) << want << h;
  }
  // A bound hook would read "AfterCreate = ::area::function". The kAfterCreate line has a quote
  // after the equals sign, so it does not match.
  EXPECT_EQ(h.find("AfterCreate = ::"), std::string::npos) << h;

  // Without `when` the call is unconditional, and a path of id alone leaves no argument from the
  // plan.
  auto always = LoadCreated(", after: {summary: Accept thing, call: AcceptThing, path: [id]}", "");
  ASSERT_TRUE(always.has_value()) << always.error().Text();
  const std::string a = ThingHeader(*always);
  EXPECT_NE(a.find("    return t.client.things->AcceptThingWithResponse(ctx, created.Id.ValueString());\n"),
            std::string::npos)
      << a;
  // Both helpers exist only for the flag, so neither may appear here.
  EXPECT_EQ(a.find("AfterCreateRuns"), std::string::npos) << a;
  EXPECT_EQ(a.find("SyncCreated"), std::string::npos) << a;
}

TEST(TfgenAfterCreate, AWrongStepOfItsCallIsRefusedWithTheFileAndTheKey) {
  // Each row passes the checks before the one it aims at. project_id, for instance, is optional,
  // computed and without an API field, so as a `when` it fails by its kind alone; and a call given
  // as a list is refused for not being a scalar, though it holds a usable name.
  const struct {
    std::string create;
    std::string api;
    std::string error;
  } cases[] = {
      {", after: {summary: Accept thing, call: AcceptThing, path: [id], by: x}", "",
       "thing.yaml: api: create: after: unknown key \"by\""},
      {", after: {summary: Accept thing, call: AcceptThing}", "", "thing.yaml: api: create: after: path lists"},
      {", after: {summary: Accept thing, call: AcceptThing, path: [name]}", "",
       "thing.yaml: api: create: after: path: \"name\" is not a top-level string attribute"},
      {", after: {summary: Accept thing, call: AcceptThing, path: [id], when: project_id}", "",
       "thing.yaml: api: create: after: when: \"project_id\" is not an optional, computed bool"},
      {", after: {summary: Accept thing, call: [AcceptThing], path: [id]}", "",
       "thing.yaml: api: create: after: call names the client's call"},
  };
  // The inputs are printed on failure because the rows have no names of their own.
  for (const auto& c : cases) {
    auto r = LoadCreated(c.create, c.api);
    ASSERT_FALSE(r.has_value()) << c.create << c.api;
    EXPECT_NE(r.error().Text().find(c.error), std::string::npos) << r.error().Text();
  }
}

// The read of a Find hook (common::ReadFound) and a check of the whole
// configuration are hooks of their own.
TEST(TfgenAfterCreate, AFindHookIsTheReadsCallAndAConfigurationCheckAHook) {
  // The read gives a summary and no call, which is enough here because the Find hook does the
  // reading.
  auto r = LoadCreated("", "  read: {summary: Read thing}\n"
                           "  hooks: {Find: things::findThing, ValidateConfig: things::checkThing}\n");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string h = ThingHeader(*r);
  EXPECT_NE(h.find("  static constexpr const char* kRead = \"Read thing\";\n"), std::string::npos) << h;
  // The summary is still emitted as kRead, but no Get function may be generated beside Find.
  EXPECT_EQ(h.find("static auto Get("), std::string::npos) << h;
  EXPECT_NE(h.find("  static constexpr auto Find = ::things::findThing;\n"), std::string::npos) << h;
  EXPECT_NE(h.find("  static constexpr auto ValidateConfig = ::things::checkThing;\n"), std::string::npos) << h;
  // Find and Get would both claim the read, so the pair is refused even though each name is a
  // valid hook.
  auto both = LoadCreated("", "  read: {summary: Read thing}\n  hooks: {Find: things::findThing, Get: things::get}\n");
  ASSERT_FALSE(both.has_value());
  EXPECT_NE(both.error().Text().find("thing.yaml: api: hooks: Find is the read's call; it takes no Get or Found hook"),
            std::string::npos)
      << both.error().Text();
}

}  // namespace
}  // namespace tfgen
