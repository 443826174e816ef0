// The generated resource unit and the hooks a description names.
#include <gtest/gtest.h>

#include <string>

#include "tools/tfgen/emitter.h"
#include "tools/tfgen/loader.h"

namespace tfgen {
namespace {

constexpr const char* kUnitHead = R"(type: velmora_thing
api:
  file: things
  record: Thing
  bodies: {create: CreateThingRequest}
)";
constexpr const char* kUnitAttributes = R"(attributes:
  id: {kind: string, computed: true, api: id}
  project_id: {kind: string, optional: true, computed: true}
  note: {kind: string, optional: true, api: note}
)";

base::Result<Resource> LoadWithUnit(const std::string& api) {
  return LoadResource({.file = "thing.yaml", .text = kUnitHead + api + kUnitAttributes});
}

TEST(TfgenUnit, ReadsTheAreaTheHooksAndThePlansConstants) {
  auto r = LoadWithUnit(R"(  area: things
  include: [internal/resources/things/values.h]
  hooks: {Import: things::importThing, Schema: things::thingSchema}
  keep_prior_when_inputs_unchanged: true
)");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  EXPECT_EQ(r->api->area, "things");
  ASSERT_EQ(r->api->hooks.size(), 2u);
  EXPECT_EQ(r->api->hooks[0], (std::pair<std::string, std::string>{"Import", "things::importThing"}));
  EXPECT_EQ(r->api->hooks[1], (std::pair<std::string, std::string>{"Schema", "things::thingSchema"}));
  EXPECT_TRUE(r->api->keep_prior);
}

TEST(TfgenUnit, RefusesWhatDoesNotFitNamingFileAndKey) {
  struct Case {
    const char* api;
    const char* error;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"  hooks: {Refresh: things::refresh}\n", "thing.yaml: api: hooks: \"Refresh\" is not a static the frame takes"},
           {"  hooks: {Import: importThing}\n", "thing.yaml: api: hooks: Import: names a qualified C++ function"},
           {"  hooks: {Import: \"things::a(); evil\"}\n", "thing.yaml: api: hooks: Import: names a qualified C++ function"},
           {"  hooks: {Import: \"things::\"}\n", "thing.yaml: api: hooks: Import: names a qualified C++ function"},
           {"  hooks: {Import: things::importThing}\n  import: \"{project_id}/{id}\"\n",
            "thing.yaml: api: hooks: Import is the import; leave out import"},
           {"  hooks: [things::importThing]\n", "thing.yaml: api: hooks map a static of the frame"},
           {"  hooks: {Forgets: things::thingEnded}\n",
            "thing.yaml: api: hooks: Forgets is of the frame's delete: name delete"},
           {"  area: Things\n", "thing.yaml: api: area names the area's folder"},
           {"  keep_prior_when_inputs_unchanged: false\n", "thing.yaml: api: keep_prior_when_inputs_unchanged is true"},
           // A step without its hook still names its call.
           {"  read: {summary: Read thing}\n", "thing.yaml: api: read: name its call and summary"},
           {"  create: {summary: Create thing}\n", "thing.yaml: api: create: name its call and summary"},
           {"  hooks: {Create: things::createThing}\n  create: {project: project_id}\n",
            "thing.yaml: api: create: name its call and summary"},
       }) {
    auto r = LoadWithUnit(c.api);
    ASSERT_FALSE(r.has_value()) << c.api;
    EXPECT_NE(r.error().Text().find(c.error), std::string::npos) << c.api << "\n" << r.error().Text();
  }
}

TEST(TfgenUnit, TheFrameBindsEachHookInPlaceOfWhatItWouldGenerate) {
  auto r = LoadWithUnit(R"(  area: things
  read: {summary: Read thing}
  delete: {summary: Delete thing, gone: accepted}
  create: {summary: Create thing, project: project_id}
  hooks:
    Schema: things::thingSchema
    Sync: things::syncThing
    Get: things::getThing
    Delete: things::deleteThing
    Create: things::createThing
  keep_prior_when_inputs_unchanged: true
)");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string h = Emit(*r, "codegen/thing.yaml").at("resource_thing_api.h");
  EXPECT_NE(h.find("struct Frame {\n"
                   "  using Model = ThingModel;\n"
                   "  static constexpr const char* kTypeSuffix = \"_thing\";\n"
                   "  static constexpr const char* kRead = \"Read thing\";\n"
                   "  static constexpr const char* kDelete = \"Delete thing\";\n"
                   "  static constexpr auto Gone = common::GoneOrAccepted;\n"
                   "  static constexpr const char* kCreate = \"Create thing\";\n"
                   "  static constexpr auto kProject = &Model::ProjectId;\n"
                   "  static constexpr auto Schema = ::things::thingSchema;\n"
                   "  static constexpr auto Sync = ::things::syncThing;\n"
                   "  static constexpr auto Get = ::things::getThing;\n"
                   "  static constexpr auto Delete = ::things::deleteThing;\n"
                   "  static constexpr auto Create = ::things::createThing;\n"
                   "  static constexpr bool kKeepPriorWhenInputsUnchanged = true;\n"
                   "};\n"),
            std::string::npos)
      << h;
}

TEST(TfgenUnit, TheConfigurationsRulesAreAHookOfTheFrame) {
  auto r = LoadWithUnit(R"(  area: things
  read: {call: GetThing, path: [project_id, id], summary: Read thing}
  hooks: {ValidateConfig: things::validateThing}
)");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string h = Emit(*r, "codegen/thing.yaml").at("resource_thing_api.h");
  EXPECT_NE(h.find("  static constexpr auto ValidateConfig = ::things::validateThing;\n"), std::string::npos) << h;
}

TEST(TfgenUnit, ABodyHookStandsForTheGeneratedBodyInTheSteps) {
  auto r = LoadWithUnit(R"(  area: things
  include: [internal/resources/things/bodies.h]
  create: {call: CreateThing, path: [project_id], body: create, summary: Create thing, noun: thing,
           key: own_random, status: 201, answer: JSON201, settle: as_answered}
  hooks: {CreateBody: things::createThingBody}
)");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string h = Emit(*r, "codegen/thing.yaml").at("resource_thing_api.h");
  // The generated function stays, for the hook to build on.
  EXPECT_NE(h.find("inline ::gen::CreateThingRequest CreateBody("), std::string::npos) << h;
  // Inside the Frame the static hides it, so the step sends the hook's body.
  EXPECT_NE(h.find("    const ::gen::CreateThingRequest body = CreateBody(m, diags);\n"), std::string::npos) << h;
  EXPECT_NE(h.find("  static constexpr auto CreateBody = ::things::createThingBody;\n};\n"), std::string::npos) << h;

  auto without = LoadWithUnit("  hooks: {UpdateBody: things::updateThingBody}\n");
  ASSERT_FALSE(without.has_value());
  EXPECT_NE(without.error().Text().find(
                "thing.yaml: api: hooks: UpdateBody stands for the body \"update\", which bodies name"),
            std::string::npos)
      << without.error().Text();
}

TEST(TfgenUnit, WritesTheResourcesUnitForADescriptionThatNamesItsArea) {
  auto r = LoadWithUnit("  area: things\n  hooks: {Import: things::importThing}\n");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const auto files = Emit(*r, "codegen/thing.yaml");
  EXPECT_EQ(files.at("resource_thing_resource.h"),
            "// Generated by tools/tfgen from codegen/thing.yaml. Do not edit: change the description or the "
            "generator.\n"
            "#ifndef VELMORA_CODEGEN_GENERATED_RESOURCE_THING_RESOURCE_H_\n"
            "#define VELMORA_CODEGEN_GENERATED_RESOURCE_THING_RESOURCE_H_\n\n"
            "#include <memory>\n\n"
            "#include \"framework/resource/resource.h\"\n"
            "#include \"internal/resources/common/client_api.h\"\n"
            "#include \"internal/velmoraclient/wait_clock.h\"\n\n"
            "namespace resource_thing {\n\n"
            "// velmora_thing, on common::resourceFrame<Frame>.\n"
            "std::unique_ptr<tf::resource::Resource> NewResource();\n"
            "// The same, configured already: calling through `client`, waiting on `clock`\n"
            "// (which must outlive it); for tests.\n"
            "std::unique_ptr<tf::resource::Resource> NewResourceForTest(std::shared_ptr<const common::clientAPI> "
            "client,\n"
            "                                                           const velmoraclient::WaitClock& clock);\n\n"
            "}  // namespace resource_thing\n\n"
            "#endif  // VELMORA_CODEGEN_GENERATED_RESOURCE_THING_RESOURCE_H_\n");
  EXPECT_EQ(files.at("resource_thing_resource.cpp"),
            "// Generated by tools/tfgen from codegen/thing.yaml. Do not edit: change the description or the "
            "generator.\n"
            "#include \"codegen/generated/resource_thing_resource.h\"\n\n"
            "#include <utility>\n\n"
            "#include \"codegen/generated/resource_thing_api.h\"\n"
            "#include \"internal/resources/common/resource_frame.h\"\n\n"
            "namespace resource_thing {\n\n"
            "std::unique_ptr<tf::resource::Resource> NewResource() {\n"
            "  return std::make_unique<common::resourceFrame<Frame>>();\n}\n\n"
            "std::unique_ptr<tf::resource::Resource> NewResourceForTest(std::shared_ptr<const common::clientAPI> "
            "client,\n"
            "                                                           const velmoraclient::WaitClock& clock) {\n"
            "  return std::make_unique<common::resourceFrame<Frame>>(std::move(client), clock);\n}\n\n"
            "}  // namespace resource_thing\n");
  // Without an area there is no unit.
  auto plain = LoadWithUnit("");
  ASSERT_TRUE(plain.has_value()) << plain.error().Text();
  const auto none = Emit(*plain, "codegen/thing.yaml");
  EXPECT_FALSE(none.contains("resource_thing_resource.h"));
  EXPECT_FALSE(none.contains("resource_thing_resource.cpp"));
}

// A thing created by the frame's form, with `api` the lines of the section
// after it.
base::Result<Resource> LoadCreated(const std::string& create, const std::string& api) {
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

std::string ThingHeader(const Resource& r) { return Emit(r, "codegen/thing.yaml").at("resource_thing_api.h"); }

// The read of a Find hook (common::ReadFound) and a check of the whole
// configuration are hooks of their own.
TEST(TfgenUnit, AFindHookIsTheReadsCallAndAConfigurationCheckAHook) {
  auto r = LoadCreated("", "  read: {summary: Read thing}\n"
                           "  hooks: {Find: things::findThing, ValidateConfig: things::checkThing}\n");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string h = ThingHeader(*r);
  EXPECT_NE(h.find("  static constexpr const char* kRead = \"Read thing\";\n"), std::string::npos) << h;
  EXPECT_EQ(h.find("static auto Get("), std::string::npos) << h;
  EXPECT_NE(h.find("  static constexpr auto Find = ::things::findThing;\n"), std::string::npos) << h;
  EXPECT_NE(h.find("  static constexpr auto ValidateConfig = ::things::checkThing;\n"), std::string::npos) << h;
  auto both = LoadCreated("", "  read: {summary: Read thing}\n  hooks: {Find: things::findThing, Get: things::get}\n");
  ASSERT_FALSE(both.has_value());
  EXPECT_NE(both.error().Text().find("thing.yaml: api: hooks: Find is the read's call; it takes no Get or Found hook"),
            std::string::npos)
      << both.error().Text();
}

}  // namespace
}  // namespace tfgen
