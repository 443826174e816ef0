/*
 * Loads small descriptions of data sources and checks one of three things: the model read from
 * them, the text of a refusal, or the C++ emitted. A description passes through `LoadResource`
 * first, and only one that loads is handed to `Emit`, whose result is looked up by file name. The
 * tests share a block of attributes and a helper that puts a test's own `api:` lines in front of
 * it, and they can run in any order. Generated code is compared as text and is not compiled here.
 */
#include <gtest/gtest.h>

#include <string>

#include "tools/tfgen/emitter.h"
#include "tools/tfgen/loader.h"

namespace tfgen {
namespace {

// `id` and `project_id` are inputs that a call's path can name; `name` is the one attribute copied
// from the record. The block starts at the first column, which ends the `api:` section before it.
constexpr const char* kAttributes = R"(attributes:
  id: {kind: string, required: true}
  project_id: {kind: string, required: true}
  name: {kind: string, computed: true, api: name}
)";

// `api` continues the `api:` section after `file` and `record`, so its lines need two spaces of
// indentation and a closing newline. An empty text is valid and leaves just those two keys.
base::Result<Resource> LoadWholeDataSource(const std::string& api) {
  return LoadResource({.file = "thing.yaml",
                       .text = "type: velmora_thing\napi:\n  file: things\n  record: Thing\n" + api + kAttributes,
                       .data_source = true});
}

// Checks the loaded model before any code is made from it.
TEST(TfgenDataSource, ReadsItsAreaReadAndHooks) {
  auto r = LoadWholeDataSource(
      "  area: things\n  read: {call: GetThing, path: [project_id, id], summary: Read thing}\n"
      "  include: [internal/datasources/things/things.h]\n  hooks: {Convert: things::thingFromAPI}\n");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  EXPECT_EQ(r->api->area, "things");
  EXPECT_EQ(r->api->read->call, "GetThing");
  // The loader already turns attribute names into C++ expressions, in the order written:
  // `project_id` becomes `ProjectId.ValueString()`. The object they are read from is put in front
  // only when the code is written.
  EXPECT_EQ(r->api->read->path, (std::vector<std::string>{"ProjectId.ValueString()", "Id.ValueString()"}));
  // Hooks are kept as pairs of the hook's name and its function.
  EXPECT_EQ(r->api->hooks, (std::vector<std::pair<std::string, std::string>>{{"Convert", "things::thingFromAPI"}}));
}

// Each case is a fragment the loader must turn down, with a piece of the reason it must give.
TEST(TfgenDataSource, RefusesWhatItCannotGenerate) {
  // The cases cover keys that need each other (`area` and `read`), hooks that exclude a read or
  // another hook, and flags that are written as true or left out, so that an explicit `false` is
  // refused. `Convert` takes a plain function name, because that text is written into the shape as
  // it stands.
  const struct {
    std::string api;
    std::string error;
  } cases[] = {
      {"  area: things\n", "a data source's read and its area go together"},
      {"  read: {call: GetThing, path: [id], summary: Read thing}\n", "a data source's read and its area go together"},
      {"  area: Things\n  read: {call: GetThing, path: [id], summary: Read thing}\n",
       "area names the data source's area"},
      {"  area: things\n  read: {call: GetThing, path: [id], summary: Read thing}\n  hooks: {Sync: things::f}\n",
       "unknown hook \"Sync\""},
      {"  area: things\n  read: {call: GetThing, path: [id], summary: Read thing}\n"
       "  hooks: {Convert: \"things::f(); evil\"}\n",
       "Convert names a C++ function"},
      {"  hooks: {Convert: things::f}\n", "hooks are of a data source's read"},
      {"  area: things\n  read: {call: GetThing, path: [id], summary: Read thing}\n"
       "  delete: {call: DeleteThing, path: [id], summary: Delete thing}\n",
       "a data source only reads"},
      {"  area: things\n  read: {call: GetThing, path: [nothing], summary: Read thing}\n", "no attribute \"nothing\""},
      {"  area: things\n  read: {call: GetThing, path: [id], summary: Read thing}\n  hooks: {Read: things::read}\n",
       "a Read hook is the whole read; name no read"},
      {"  area: things\n  hooks: {Read: things::read, Convert: things::f}\n", "a Read hook takes no other hook"},
      {"  area: things\n  read: {summary: Read thing}\n", "name its call and summary"},
      {"  forgets_client_without_data: true\n", "forgets_client_without_data is of a data source generated whole"},
      {"  area: things\n  hooks: {Read: things::read}\n  forgets_client_without_data: false\n",
       "forgets_client_without_data is true or left out"},
      {"  area: things\n  read: {call: GetThing, summary: Read thing}\n  syncs_onto_config: false\n",
       "syncs_onto_config is true or left out"},
      {"  area: things\n  read: {call: GetThing, summary: Read thing}\n  include: [internal/datasources/things/t.h]\n"
       "  hooks: {Convert: things::convert}\n  syncs_onto_config: true\n",
       "a Convert or Read hook makes its own"},
      // A call's parameters the configuration gives are sent by the area's Get hook.
      {"  area: things\n  read: {call: ListThings, query: {Name: name}, summary: List things}\n",
       "a data source's Get hook sends the parameters of its call"},
      {"  area: things\n  read: {call: ListThings, query: none, summary: List things}\n", "query"},
  };
  for (const auto& c : cases) {
    auto r = LoadWholeDataSource(c.api);
    ASSERT_FALSE(r.has_value()) << c.api;
    // A piece of the message is enough, so rewording the rest of a refusal does not break its
    // case.
    EXPECT_NE(r.error().Text().find(c.error), std::string::npos) << r.error().Text();
  }
}

// Follows a plain read into the two files made for it: a header declaring the factory and a source
// holding the shape and the factory's body.
TEST(TfgenDataSource, WritesTheFactoryAndTheShapeOfItsRead) {
  auto r =
      LoadWholeDataSource("  area: things\n  read: {call: GetThing, path: [project_id, id], summary: Read thing}\n");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const auto files = Emit(*r, "codegen/data_sources/thing.yaml");
  // Asserted before the lookups below, which throw on a missing name.
  ASSERT_TRUE(files.contains("data_source_thing_datasource.h"));
  ASSERT_TRUE(files.contains("data_source_thing_datasource.cpp"));
  const std::string& h = files.at("data_source_thing_datasource.h");
  EXPECT_NE(h.find("namespace data_source_thing {\n\n// The data source velmora_thing, as its description reads it.\n"
                   "std::unique_ptr<tf::datasource::DataSource> NewDataSource();"),
            std::string::npos)
      << h;
  const std::string& u = files.at("data_source_thing_datasource.cpp");
  // The path parts appear in the call in their written order, each read from `config`. With no
  // Convert hook the shape names the generated `Sync`.
  for (const char* want : {
           "#include \"codegen/generated/data_source_thing_datasource.h\"",
           "#include \"api/gen/things.api.gen.h\"",
           "#include \"codegen/generated/data_source_thing_api.h\"",
           "#include \"internal/datasources/common/datasource_frame.h\"",
           "struct Shape {\n  using Model = ThingModel;\n  static constexpr const char* kTypeSuffix = \"_thing\";\n"
           "  static constexpr auto Schema = ThingDataSourceSchema;\n"
           "  static constexpr const char* kRead = \"Read thing\";\n"
           "  static auto Get(const common::clientAPI& c, const base::Context& ctx, const Model& config) {\n"
           "    return c.things->GetThingWithResponse(ctx, config.ProjectId.ValueString(), config.Id.ValueString());\n"
           "  }\n  static constexpr auto Sync = ::data_source_thing::Sync;\n};",
           "std::unique_ptr<tf::datasource::DataSource> NewDataSource() {\n"
           "  return std::make_unique<common::dataSourceFrame<Shape>>();\n}",
       }) {
    EXPECT_NE(u.find(want), std::string::npos) << want << "\n---\n" << u;
  }
  // The flag's constant is left out altogether when the description does not set it, not written
  // as false.
  EXPECT_EQ(u.find("kSyncsOntoConfig"), std::string::npos);
  auto onto = LoadWholeDataSource(
      "  area: things\n  read: {call: GetThing, path: [project_id, id], summary: Read thing}\n"
      "  syncs_onto_config: true\n");
  ASSERT_TRUE(onto.has_value()) << onto.error().Text();
  EXPECT_NE(Emit(*onto, "codegen/data_sources/thing.yaml")
                .at("data_source_thing_datasource.cpp")
                .find("  static constexpr bool kSyncsOntoConfig = true;\n"),
            std::string::npos);
}

// Two variations at once: a call that needs nothing from the configuration, and a hook in place of
// the generated copy.
TEST(TfgenDataSource, ACallWithoutAPathAndAConvertHook) {
  auto r = LoadWholeDataSource(
      "  area: things\n  read: {call: ListThings, summary: Read things}\n"
      "  include: [internal/datasources/things/things.h]\n  hooks: {Convert: things::thingFromAPI}\n");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  // Takes a copy, so the text outlives the map that `Emit` hands back in this statement.
  const std::string u = Emit(*r, "codegen/data_sources/thing.yaml").at("data_source_thing_datasource.cpp");
  // With no path, `Get` leaves its model unnamed and sends `ctx` alone. The hook's header is
  // included because the shape names the function.
  for (const char* want : {
           "#include \"internal/datasources/things/things.h\"",
           "  static auto Get(const common::clientAPI& c, const base::Context& ctx, const Model&) {\n"
           "    return c.things->ListThingsWithResponse(ctx);\n  }",
           "  static constexpr auto Convert = things::thingFromAPI;\n};",
       }) {
    EXPECT_NE(u.find(want), std::string::npos) << want << "\n---\n" << u;
  }
  // `Convert` replaces the generated copy, so `Sync` must not appear anywhere in the source.
  EXPECT_EQ(u.find("Sync"), std::string::npos) << u;
}

// With a Read hook the shape holds no `Get`, `Sync` or `Convert`: it passes on the area's function
// together with the schema and the type's suffix.
TEST(TfgenDataSource, AReadOfTheAreasOwn) {
  auto r = LoadWholeDataSource(
      "  area: things\n  forgets_client_without_data: true\n"
      "  include: [internal/datasources/things/things.h]\n  hooks: {Read: things::readThing}\n");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  EXPECT_TRUE(r->api->forgets_client);
  const std::string u = Emit(*r, "codegen/data_sources/thing.yaml").at("data_source_thing_datasource.cpp");
  // Its model is the one the Read hook takes (common::dataSourceFrame).
  EXPECT_NE(u.find("struct Shape {\n"
                   "  static constexpr const char* kTypeSuffix = \"_thing\";\n"
                   "  static constexpr bool kForgetsClientWithoutData = true;\n"
                   "  static constexpr auto Schema = ThingDataSourceSchema;\n"
                   "  static constexpr auto Read = ::things::readThing;\n};"),
            std::string::npos)
      << u;
  EXPECT_EQ(u.find("api/gen/things"), std::string::npos) << "the read's calls are the area's\n" << u;
  // The summary belongs to a generated read, so there is no `kRead` constant for it here.
  EXPECT_EQ(u.find("kRead"), std::string::npos) << u;

  // The same kind of description without `record`, written out whole because the helper always
  // adds one.
  auto without_record = LoadResource({.file = "thing.yaml",
                                      .text = "type: velmora_thing\napi:\n  file: things\n  area: things\n"
                                              "  hooks: {Read: things::readThing}\n"
                                              "attributes:\n  id: {kind: string, required: true}\n",
                                      .data_source = true});
  EXPECT_TRUE(without_record.has_value()) << "its read copies no record: " << without_record.error().Text();
}

// Without `area` there is no read to generate, yet the description still loads and gives the
// header for the copy; neither file of the factory may appear.
TEST(TfgenDataSource, WithoutAnAreaOnlyTheSchemaAndTheCopy) {
  auto r = LoadWholeDataSource("");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const auto files = Emit(*r, "codegen/data_sources/thing.yaml");
  EXPECT_TRUE(files.contains("data_source_thing_api.h"));
  EXPECT_FALSE(files.contains("data_source_thing_datasource.h"));
  EXPECT_FALSE(files.contains("data_source_thing_datasource.cpp"));
}

}  // namespace
}  // namespace tfgen
