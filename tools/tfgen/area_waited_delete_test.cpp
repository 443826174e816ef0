/*
 * Checks the waited delete from YAML text to generated header. Each test puts a delete step into a
 * small description, loads it, and then either searches the emitted API header for exact C++ text
 * or searches the load error for its message. The reader and the line generator are not called
 * directly, so these tests also cover the way the loader and the emitter reach them. A change to
 * the generated wording or indentation has to be made here too.
 */
#include "tools/tfgen/area_waited_delete.h"

#include <gtest/gtest.h>

#include <string>

#include "tools/tfgen/emitter.h"
#include "tools/tfgen/loader.h"

namespace tfgen {
namespace {

// A description whose delete is `del` (lines of the api section).
base::Result<Resource> LoadAreaWaitedDelete(const std::string& del) {
  // The step is pasted between the read call and the attributes, so del must bring its own
  // two-space indent and end in a newline, or the YAML around it breaks. The guarded and id
  // attributes give refuse rules a bool and a string to name.
  return LoadResource({.file = "thing.yaml", .text = "type: velmora_thing\napi:\n  file: things\n  record: Thing\n"
                                                     "  read: {call: GetThing, path: [project_id, id], summary: Read thing}\n" +
                                                         del +
                                                         "attributes:\n"
                                                         "  id: {kind: string, computed: true, api: id}\n"
                                                         "  guarded: {kind: bool, optional: true}\n"
                                                         "  project_id: {kind: string, optional: true, computed: true}\n"});
}

std::string AreaWaitedHeader(const Resource& r) { return Emit(r, "codegen/thing.yaml").at("resource_thing_api.h"); }

TEST(TfgenAreaWaitedDelete, SendsTheModelsParametersAndWaitsByTheArea) {
  auto r = LoadAreaWaitedDelete(
      "  delete: {call: DeleteThing, path: [project_id, id], summary: Delete thing, params: area::thingDeleteParams,\n"
      "           wait: {accepted: status_202, by: area::waitThingGone},\n"
      "           refuse: {409: {summary: Delete thing, detail: \"{error} (guarded)\", when: guarded}}}\n");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string h = AreaWaitedHeader(*r);
  // One unbroken match also fixes the order: kDelete, then Delete, then Gone straight after it.
  // Both path attributes appear twice, once in the delete call and once in the area's wait,
  // because the same path text is written into both. The params local comes before the return that
  // takes its address.
  EXPECT_NE(h.find("  static constexpr const char* kDelete = \"Delete thing\";\n"
                   "  // Accepted, the delete is waited out by the area; the wait's error is the\n"
                   "  // delete's.\n"
                   "  template <class Tools>\n"
                   "  static auto Delete(const Tools& t, const base::Context& ctx, const Model& m) {\n"
                   "    auto params = ::area::thingDeleteParams(m);\n"
                   "    return common::WaitedDelete(t.client.things->DeleteThingWithResponse(ctx, "
                   "m.ProjectId.ValueString(), m.Id.ValueString(), &params), common::Accepted, [&] {\n"
                   "      return ::area::waitThingGone(ctx, t.client, t.clock, m.ProjectId.ValueString(), "
                   "m.Id.ValueString());\n"
                   "    });\n"
                   "  }\n"
                   "  static constexpr auto Gone = common::GoneOrAccepted;\n"),
            std::string::npos)
      << h;
  EXPECT_NE(h.find("#include \"internal/resources/common/waited_delete.h\""), std::string::npos) << h;
  // The when attribute becomes three tests, so a null or unknown guarded does not count as true.
  // The detail is cut at its {error} mark: nothing stands before it and " (guarded)" after it,
  // which gives the "" and " (guarded)" around the true.
  EXPECT_NE(h.find("    if (status == 409 && !m.Guarded.IsNull() && !m.Guarded.IsUnknown() && m.Guarded.ValueBool()) {\n"
                   "      return common::deleteRefusal{\"Delete thing\", \"\", true, \" (guarded)\"};\n"),
            std::string::npos)
      << h;
}

TEST(TfgenAreaWaitedDelete, WithoutParamsTheCallTakesThePathAlone) {
  auto r = LoadAreaWaitedDelete("  delete: {call: DeleteThing, path: [project_id, id], summary: Delete thing,\n"
                                "           wait: {accepted: status_202, by: area::waitThingGone}}\n");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  // The closing parenthesis right after the id is the point of this match: with params, a comma
  // and &params would stand there.
  EXPECT_NE(AreaWaitedHeader(*r).find("common::WaitedDelete(t.client.things->DeleteThingWithResponse(ctx, "
                                      "m.ProjectId.ValueString(), m.Id.ValueString()), common::Accepted, [&] {\n"),
            std::string::npos);
}

// Each case departs from a valid step in one place, so the message found belongs to that fault.
// The timeout case shows that the key is known beside until_gone but not beside by. The last case
// has a valid wait and fails on its refuse rule, because id is a string where when needs a bool.
TEST(TfgenAreaWaitedDelete, RefusesADeleteThatDoesNotFit) {
  const struct {
    std::string del;
    std::string error;
  } cases[] = {
      {"  delete: {call: DeleteThing, path: [project_id, id], summary: Delete thing,\n"
       "           wait: {accepted: below_300, by: area::waitThingGone}}\n",
       "the area's wait follows an accepted delete (status_202)"},
      {"  delete: {call: DeleteThing, path: [project_id, id], summary: Delete thing,\n"
       "           wait: {accepted: status_202, by: waitThingGone}}\n",
       "by names the area's wait"},
      {"  delete: {call: DeleteThing, path: [project_id, id], summary: Delete thing, params: params,\n"
       "           wait: {accepted: status_202, by: area::waitThingGone}}\n",
       "params names the area's function of the model"},
      {"  delete: {call: DeleteThing, path: [project_id, id], summary: Delete thing, gone: no_content,\n"
       "           wait: {accepted: status_202, by: area::waitThingGone}}\n",
       "a delete that waits takes the frame's gone"},
      {"  delete: {call: DeleteThing, path: [project_id, id], summary: Delete thing,\n"
       "           wait: {accepted: status_202, by: area::waitThingGone, timeout: area::kT}}\n",
       "wait: unknown key \"timeout\""},
      {"  delete: {call: DeleteThing, path: [project_id, id], summary: Delete thing,\n"
       "           wait: {accepted: status_202, by: area::waitThingGone},\n"
       "           refuse: {409: {summary: S, detail: D, when: id}}}\n",
       "when names a bool attribute"},
  };
  for (const auto& c : cases) {
    auto r = LoadAreaWaitedDelete(c.del);
    // Stops the test here if the step was loaded after all, since the lines below read an error
    // that only a failed result holds.
    ASSERT_FALSE(r.has_value()) << c.del;
    // The prefix shows that the loader puts the file and the section before the reader's bare
    // text.
    EXPECT_NE(r.error().Text().find("thing.yaml: api: delete: "), std::string::npos) << r.error().Text();
    EXPECT_NE(r.error().Text().find(c.error), std::string::npos) << r.error().Text();
  }
}

}  // namespace
}  // namespace tfgen
