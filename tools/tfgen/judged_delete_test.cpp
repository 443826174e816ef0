#include "tools/tfgen/judged_delete.h"

#include <gtest/gtest.h>

#include <string>

#include "tools/tfgen/emitter.h"
#include "tools/tfgen/loader.h"

namespace tfgen {
namespace {

// A description whose delete is `del` (lines of the api section).
base::Result<Resource> LoadJudgedDelete(const std::string& del) {
  return LoadResource({.file = "thing.yaml",
                       .text = "type: velmora_thing\napi:\n  file: things\n  record: Thing\n"
                               "  read: {call: GetThing, path: [project_id, id], summary: Read thing}\n" +
                               del +
                               "attributes:\n"
                               "  id: {kind: string, computed: true, api: id}\n"
                               "  project_id: {kind: string, optional: true, computed: true}\n"});
}

std::string JudgedHeader(const Resource& r) { return Emit(r, "codegen/thing.yaml").at("resource_thing_api.h"); }

TEST(TfgenJudgedDelete, SendsTheModelsParametersAndWaitsJudgingTheRecords) {
  auto r = LoadJudgedDelete(
      "  delete: {call: DeleteThing, path: [project_id, id], summary: Delete thing, params: area::thingDeleteParams,\n"
      "           wait: {accepted: typed, poll: kThingGone, judge: area::thingDeleted}}\n");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string h = JudgedHeader(*r);
  EXPECT_NE(h.find("  static constexpr const char* kDelete = \"Delete thing\";\n"
                   "  // Accepted, the delete is followed by reads until the object is gone as the\n"
                   "  // area judges it; the wait's error is the delete's.\n"
                   "  template <class Tools>\n"
                   "  static auto Delete(const Tools& t, const base::Context& ctx, const Model& m) {\n"
                   "    auto params = ::area::thingDeleteParams(m);\n"
                   "    return common::DeletedAndWaited(t, t.client.things->DeleteThingWithResponse(ctx, "
                   "m.ProjectId.ValueString(), m.Id.ValueString(), &params), common::kAcceptedTyped, [&] {\n"
                   "      return common::WaitJudgedGone(ctx, t.clock, velmoraclient::waits::kThingGone, "
                   "m.Id.ValueString(),\n"
                   "                                    [&](const base::Context& c) { return Get(t, c, m); }, "
                   "::area::thingDeleted);\n"
                   "    });\n"
                   "  }\n"
                   "  static constexpr auto Gone = common::GoneOrAccepted;\n"),
            std::string::npos)
      << h;
  EXPECT_NE(h.find("#include \"internal/resources/common/judged_delete.h\""), std::string::npos) << h;
  EXPECT_NE(h.find("#include \"internal/resources/common/waited_delete.h\""), std::string::npos) << h;
}

TEST(TfgenJudgedDelete, WithoutParamsTheCallTakesThePathAlone) {
  auto r = LoadJudgedDelete("  delete: {call: DeleteThing, path: [project_id, id], summary: Delete thing,\n"
                            "           wait: {accepted: status_202, poll: kThingGone, judge: area::thingDeleted}}\n");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  EXPECT_NE(JudgedHeader(*r).find("    return common::DeletedAndWaited(t, t.client.things->DeleteThingWithResponse("
                                  "ctx, m.ProjectId.ValueString(), m.Id.ValueString()), common::kAccepted202, [&] {\n"),
            std::string::npos);
}

TEST(TfgenJudgedDelete, RefusesADeleteThatDoesNotFit) {
  const struct {
    std::string del;
    std::string error;
  } cases[] = {
      {"  delete: {call: DeleteThing, path: [project_id, id], summary: Delete thing,\n"
       "           wait: {accepted: below_300, poll: kThingGone, judge: area::thingDeleted}}\n",
       "wait: accepted is typed or status_202"},
      {"  delete: {call: DeleteThing, path: [project_id, id], summary: Delete thing,\n"
       "           wait: {accepted: typed, poll: thing_gone, judge: area::thingDeleted}}\n",
       "wait: poll names the velmoraclient::waits options"},
      {"  delete: {call: DeleteThing, path: [project_id, id], summary: Delete thing,\n"
       "           wait: {accepted: typed, poll: kThingGone, judge: thingDeleted}}\n",
       "wait: judge names the area's judge of a record"},
      {"  delete: {call: DeleteThing, path: [project_id, id], summary: Delete thing, params: params,\n"
       "           wait: {accepted: typed, poll: kThingGone, judge: area::thingDeleted}}\n",
       "params names the area's function of the model"},
      {"  delete: {call: DeleteThing, path: [project_id, id], summary: Delete thing, gone: no_content,\n"
       "           wait: {accepted: typed, poll: kThingGone, judge: area::thingDeleted}}\n",
       "a delete that waits takes the frame's gone"},
      {"  delete: {call: DeleteThing, path: [project_id, id], summary: Delete thing,\n"
       "           wait: {accepted: typed, poll: kThingGone, judge: area::thingDeleted, noun: thing}}\n",
       "wait: unknown key \"noun\""},
  };
  for (const auto& c : cases) {
    auto r = LoadJudgedDelete(c.del);
    ASSERT_FALSE(r.has_value()) << c.del;
    EXPECT_NE(r.error().Text().find("thing.yaml: api: delete: "), std::string::npos) << r.error().Text();
    EXPECT_NE(r.error().Text().find(c.error), std::string::npos) << r.error().Text();
  }
}

TEST(TfgenJudgedDelete, AWaitIsADeletes) {
  auto r = LoadResource({.file = "thing.yaml",
                         .text = "type: velmora_thing\napi:\n  file: things\n  record: Thing\n"
                                 "  bodies: {update: ThingUpdateRequest}\n"
                                 "  read: {call: GetThing, path: [project_id, id], summary: Read thing}\n"
                                 "  update: {call: UpdateThing, path: [project_id, id], body: update, summary: U,\n"
                                 "           wait: {accepted: typed, poll: kThingGone, judge: area::thingDeleted}}\n"
                                 "attributes:\n"
                                 "  id: {kind: string, computed: true, api: id}\n"
                                 "  project_id: {kind: string, optional: true, computed: true}\n"});
  ASSERT_FALSE(r.has_value());
  EXPECT_NE(r.error().Text().find("thing.yaml: api: update: wait is a delete's"), std::string::npos)
      << r.error().Text();
}

}  // namespace
}  // namespace tfgen
