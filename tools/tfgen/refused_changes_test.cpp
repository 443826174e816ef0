/*
 * Loads small YAML descriptions through the real loader and checks either the frame header the
 * emitter gives or the loader's error text. LoadWithSteps puts the lines under test into a fixed
 * description, and StepsHeader emits the loaded resource and picks its API header. The first three
 * tests look for exact generated lines, spacing included, so a change of the emitter's layout
 * fails them as a change of meaning would. The last one walks a table of descriptions that must
 * not load.
 */
#include "tools/tfgen/forms.h"

#include <gtest/gtest.h>

#include <string>

#include "tools/tfgen/emitter.h"
#include "tools/tfgen/loader.h"

namespace tfgen {
namespace {

// A description with the lines `steps` in its api section.
base::Result<Resource> LoadWithSteps(const std::string& steps) {
  // The base has a read, a record and no update, create, delete or hooks, so a case adds just the
  // steps it is about. Its attributes cover what refuse_changes tells apart: `tags` and `note` can
  // be set by the configuration, while `state` is computed alone. `steps` must end with a newline
  // and keep the two-space indent, or `attributes:` would run into its last line.
  return LoadResource({.file = "thing.yaml",
                       .text = "type: velmora_thing\napi:\n  file: things\n  record: Thing\n"
                               "  read: {call: GetThing, path: [project_id, id], summary: Read thing}\n" +
                               steps +
                               "attributes:\n"
                               "  id: {kind: string, computed: true, api: id}\n"
                               "  tags: {kind: map, element: string, optional: true}\n"
                               "  note: {kind: string, optional: true}\n"
                               "  state: {kind: string, computed: true}\n"
                               "  project_id: {kind: string, optional: true, computed: true}\n"});
}

// Emit's result is keyed by file name; the name here follows from the type velmora_thing, without
// its provider prefix.
std::string StepsHeader(const Resource& r) { return Emit(r, "codegen/thing.yaml").at("resource_thing_api.h"); }

TEST(TfgenRefusedChanges, TheFrameRefusesAChangeOfTheNamedAttributesInTheirOrder) {
  // `update: keeps_prior` is what lets refuse_changes stand here, as no UpdateStep hook is named.
  // The two entries differ in `unknown: unchanged`, which `note` has and `tags` leaves out.
  auto r = LoadWithSteps(
      "  update: keeps_prior\n"
      "  refuse_changes:\n"
      "    tags: {summary: Thing tags are immutable, detail: \"a thing's tags are set at creation\"}\n"
      "    note: {summary: Thing note is fixed, detail: set once, unknown: unchanged}\n");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string h = StepsHeader(*r);
  EXPECT_NE(h.find("#include \"internal/resources/common/refused_change.h\""), std::string::npos) << h;
  EXPECT_NE(h.find("  static constexpr bool kUpdateKeepsPrior = true;\n"), std::string::npos) << h;
  // One search spans the whole table, so it proves the order of the rows and that nothing stands
  // between them. The `tags` row ends after its detail, while `unknown: unchanged` gives the
  // `note` row a trailing `true`.
  EXPECT_NE(h.find("  // The attributes no call changes: a planned change of one is refused.\n"
                   "  static constexpr common::changeRefusal kRefusedChanges[] = {\n"
                   "      {\"tags\", \"Thing tags are immutable\",\n"
                   "       \"a thing's tags are set at creation\"},\n"
                   "      {\"note\", \"Thing note is fixed\",\n"
                   "       \"set once\", true},\n"
                   "  };\n"),
            std::string::npos)
      << h;
}

TEST(TfgenRefusedChanges, TheResourcesOwnStepsAreHooksOfTheFramesSteps) {
  // Here the UpdateStep hook, not an `update:`, makes refuse_changes fit. The create names no
  // call, yet AfterCreateStep is not the whole of it, since a Create hook stands beside it.
  // AfterRead is accepted because the base description already has a read and a record.
  auto ok = LoadWithSteps(
      "  area: things\n"
      "  include: [internal/resources/things/thing.h]\n"
      "  hooks: {UpdateStep: things::updateThing, AfterCreateStep: things::afterCreate, Create: things::createThing,\n"
      "          AfterRead: things::afterRead}\n"
      "  create: {summary: Create thing, project: project_id}\n"
      "  refuse_changes: {tags: {summary: Tags fixed, detail: set once, unknown: unchanged}}\n");
  ASSERT_TRUE(ok.has_value()) << ok.error().Text();
  const std::string h = StepsHeader(*ok);
  // The description writes `things::updateThing` and the header `::things::updateThing`: with the
  // leading colons the name is looked up from the global namespace, whatever namespace the frame
  // is in.
  EXPECT_NE(h.find("  static constexpr auto UpdateStep = ::things::updateThing;\n"), std::string::npos) << h;
  EXPECT_NE(h.find("  static constexpr auto AfterCreateStep = ::things::afterCreate;\n"), std::string::npos) << h;
  EXPECT_NE(h.find("  static constexpr auto AfterRead = ::things::afterRead;\n"), std::string::npos) << h;
  EXPECT_NE(h.find("      {\"tags\", \"Tags fixed\",\n       \"set once\", true},\n"), std::string::npos) << h;
}

TEST(TfgenRefusedChanges, AnAfterCreateStepBesideACreateOfNoCallIsTheWholeCreateAndADeleteStepTheWholeDelete) {
  // Unlike the test before, there is no Create hook, so AfterCreateStep has to do the creating and
  // `create:` gives just its summary and project. DeleteStep pairs in the same way with a
  // `delete:` that holds a summary alone.
  auto r = LoadWithSteps(
      "  area: things\n"
      "  include: [internal/resources/things/thing.h]\n"
      "  hooks: {AfterCreateStep: things::createThing, UpdateStep: things::updateThing,\n"
      "          DeleteStep: things::deleteThing}\n"
      "  create: {summary: Create thing, project: project_id}\n"
      "  delete: {summary: Delete thing}\n");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string h = StepsHeader(*r);
  // The summary and the project still reach the frame although no call is named: `project:
  // project_id` becomes a pointer to the model's member ProjectId.
  EXPECT_NE(h.find("  static constexpr const char* kCreate = \"Create thing\";\n"
                   "  static constexpr auto kProject = &Model::ProjectId;\n"),
            std::string::npos)
      << h;
  EXPECT_NE(h.find("  static constexpr auto AfterCreateStep = ::things::createThing;\n"), std::string::npos) << h;
  // A generated Create beside the hook would mean the frame had a create of its own as well; the
  // same holds for Delete below.
  EXPECT_EQ(h.find("static auto Create("), std::string::npos) << h;
  EXPECT_NE(h.find("  static constexpr const char* kDelete = \"Delete thing\";\n"), std::string::npos) << h;
  EXPECT_NE(h.find("  static constexpr auto DeleteStep = ::things::deleteThing;\n"), std::string::npos) << h;
  EXPECT_EQ(h.find("static auto Delete("), std::string::npos) << h;
}

TEST(TfgenRefusedChanges, RefusesAFormThatDoesNotFit) {
  // A case breaks one rule and keeps the others, so the expected text shows which check answered.
  // `state` exists but is computed, and `size` is not declared; both get the same error. The
  // AfterRead case fails for its Found hook, as the base supplies read and record.
  const struct {
    std::string steps;
    std::string error;
  } cases[] = {
      {"  refuse_changes: {tags: {summary: S, detail: D}}\n",
       "refuse_changes: the update keeps the prior state (update: keeps_prior) or is an UpdateStep hook"},
      {"  update: keeps_prior\n  refuse_changes: {state: {summary: S, detail: D}}\n",
       "refuse_changes: \"state\" is no attribute the configuration sets"},
      {"  update: keeps_prior\n  refuse_changes: {size: {summary: S, detail: D}}\n",
       "refuse_changes: \"size\" is no attribute the configuration sets"},
      {"  update: keeps_prior\n  refuse_changes: {tags: {summary: S}}\n",
       "refuse_changes: tags: name the error's detail"},
      {"  update: keeps_prior\n  refuse_changes: {tags: {summary: S, detail: D, unknown: changed}}\n",
       "refuse_changes: tags: unknown is unchanged or left out"},
      {"  update: keeps_prior\n  refuse_changes: {tags: {summary: S, detail: D, path: tags}}\n",
       "refuse_changes: tags: unknown key \"path\""},
      {"  update: keeps_prior\n  refuse_changes: []\n", "refuse_changes maps an attribute to its error"},
      {"  hooks: {UpdateStep: things::updateThing}\n  update: keeps_prior\n",
       "hooks: UpdateStep is the whole update; leave out update"},
      {"  hooks: {AfterCreateStep: things::afterCreate}\n", "hooks: AfterCreateStep follows the frame's create; name create"},
      {"  hooks: {AfterCreateStep: things::createThing}\n  create: {summary: Create thing, noun: thing}\n",
       "create: noun: a create of no call is the AfterCreateStep hook's; name its summary and project alone"},
      {"  hooks: {DeleteStep: things::deleteThing}\n", "hooks: DeleteStep is the whole delete; name delete's summary"},
      {"  hooks: {DeleteStep: things::deleteThing}\n  delete: {call: DeleteThing, summary: Delete thing}\n",
       "delete: call: a delete of the DeleteStep hook names its summary alone"},
      {"  hooks: {AfterRead: things::afterRead, Found: things::found}\n",
       "hooks: AfterRead follows the frame's read and its copy; name read and record, and no Found"},
  };
  // The expected text is searched for behind the file and section prefix, so a case fails if the
  // error is reported under another section. Text after the expected part is allowed.
  for (const auto& c : cases) {
    auto r = LoadWithSteps(c.steps);
    // This must be an ASSERT, since error() is read next and a loaded resource has none; it ends
    // the test at the first description that wrongly loads.
    ASSERT_FALSE(r.has_value()) << c.steps;
    EXPECT_NE(r.error().Text().find("thing.yaml: api: " + c.error), std::string::npos) << r.error().Text();
  }
}

}  // namespace
}  // namespace tfgen
