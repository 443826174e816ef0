// The form of a setting whose create and update are one write.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "tools/tfgen/emitter.h"
#include "tools/tfgen/loader.h"

namespace tfgen {
namespace {

// Ends inside the `api:` mapping, so the text of a case continues it and must be indented by two
// spaces. It already gives the record, the area and a body named `put`, which a write with a call
// asks for.
constexpr const char* kHead = R"(type: velmora_dial
api:
  file: dials
  record: Dial
  area: dials
  bodies: {put: PutDialRequest}
)";
// Starts at the top level and so closes `api:`. `name` is a string and `level` an int64, the two
// kinds a path may name, of which only the string may be a project.
constexpr const char* kAttributes = R"(attributes:
  id: {kind: string, computed: true, api: name}
  name: {kind: string, required: true, api: {field: name, send: []}}
  level: {kind: int64, required: true, api: level}
)";

// Puts the case's text between the two constants; it must end in a newline, or `attributes:` would
// run into its last line.
base::Result<Resource> LoadDial(const std::string& api) {
  return LoadResource({.file = "dial.yaml", .text = kHead + api + kAttributes});
}

TEST(TfgenWrite, TheUnitWritesTheCallForBothStepsAndReadsTheWholeSetting) {
  // The full form with a call. `answer` makes the unit hand Record a pointer to the JSON202
  // member, and the path's `name` becomes m.Name.ValueString().
  auto r = LoadDial(R"(  write:
    create: Create dial
    update: Update dial
    call: PutDial
    path: [name]
    body: put
    answer: JSON202
    read: {call: ListDials, summary: Read dial}
  include: [internal/resources/dials/dial.h]
  hooks: {Holds: dials::dialListed, Reset: dials::resetDial, Kept: dials::dialKept}
)");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const auto files = Emit(*r, "codegen/dial.yaml");
  EXPECT_NE(files.at("resource_dial_resource.h").find("// velmora_dial, on common::writtenFrame"), std::string::npos);
  const std::string& c = files.at("resource_dial_resource.cpp");
  // Matched as one run of text, so the order and the absence of anything in between are checked
  // too. The write's call brings in the two api headers as well as the answers and sync_model
  // headers.
  EXPECT_NE(c.find("#include <string>\n#include <utility>\n\n"
                   "#include \"api/gen/dials.api.gen.h\"\n"
                   "#include \"api/gen/dials.gen.h\"\n"
                   "#include \"codegen/generated/resource_dial_api.h\"\n"
                   "#include \"internal/resources/common/answers.h\"\n"
                   "#include \"internal/resources/common/sync_model.h\"\n"
                   "#include \"internal/resources/common/written_frame.h\"\n"),
            std::string::npos)
      << c;
  // Runs from the opening of Shape to its closing brace, so it also shows what is not there: the
  // three hooks have no line in it. Get leaves its model parameter unnamed because ListDials is
  // given no path.
  EXPECT_NE(c.find("struct Shape : Frame {\n"
                   "  static constexpr const char* kWriteCreate = \"Create dial\";\n"
                   "  static constexpr const char* kWriteUpdate = \"Update dial\";\n"
                   "  static bool Write(const common::frameTools& t, const base::Context& ctx, Model& m,\n"
                   "                    const std::string& summary, tf::diag::Diagnostics& diags) {\n"
                   "    const ::gen::PutDialRequest body = PutBody(m, diags);\n"
                   "    if (diags.HasError()) return false;\n"
                   "    const auto answer = t.client.dials->PutDialWithResponse(ctx, m.Name.ValueString(), body);\n"
                   "    const auto* got = common::Record(t.client, answer, &::gen::PutDialResponse::JSON202, summary, "
                   "diags);\n"
                   "    if (got == nullptr) return false;\n"
                   "    common::SyncModel(ctx, Sync, m, *got, diags);\n"
                   "    return !diags.HasError();\n"
                   "  }\n"
                   "  static constexpr const char* kReadSetting = \"Read dial\";\n"
                   "  static auto Get(const common::frameTools& t, const base::Context& ctx, const Model&) {\n"
                   "    return t.client.dials->ListDialsWithResponse(ctx);\n"
                   "  }\n"
                   "};\n"),
            std::string::npos)
      << c;
  // The factory must be built on Shape, which adds the steps, rather than on the Frame alone.
  EXPECT_NE(c.find("  return std::make_unique<common::writtenFrame<Shape>>(std::move(client), clock);\n"),
            std::string::npos)
      << c;
  // The hooks are the Frame's, as every hook is.
  const std::string& h = files.at("resource_dial_api.h");
  // The leading `::` makes the lookup start at the global namespace, wherever the header places
  // the Frame.
  EXPECT_NE(h.find("  static constexpr auto Holds = ::dials::dialListed;\n"
                   "  static constexpr auto Reset = ::dials::resetDial;\n"
                   "  static constexpr auto Kept = ::dials::dialKept;\n"),
            std::string::npos)
      << h;
}

TEST(TfgenWrite, AWriteHookIsTheCallAndTheFrameGetsOnlyTheSummaries) {
  // The hook stands for the call, the path and the body, so none is given. The read has a summary
  // and no call because the Get hook is its call.
  auto r = LoadDial(R"(  write: {create: Update dial, update: Update dial, read: {summary: Read dial}}
  include: [internal/resources/dials/dial.h]
  hooks: {Write: dials::writeDial, Get: dials::getDial}
)");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string c = Emit(*r, "codegen/dial.yaml").at("resource_dial_resource.cpp");
  // Both summaries may be the same text, and both constants are still printed. Neither Write nor
  // Get appears in Shape, which leaves the Frame's hooks in view.
  EXPECT_NE(c.find("struct Shape : Frame {\n"
                   "  static constexpr const char* kWriteCreate = \"Update dial\";\n"
                   "  static constexpr const char* kWriteUpdate = \"Update dial\";\n"
                   "  static constexpr const char* kReadSetting = \"Read dial\";\n"
                   "};\n"),
            std::string::npos)
      << c;
  // With no call in the write, the read or a reset, WriteIncludes leaves out the client's headers.
  EXPECT_EQ(c.find("api/gen/dials.api.gen.h"), std::string::npos) << c;
}

TEST(TfgenWrite, TheCreateFillsTheProjectTheDescriptionNames) {
  // No `answer` and no `read:` are given here, and both may be left out when the write has a call.
  auto r = LoadDial(R"(  write: {create: C, update: U, call: PutDial, path: [name], body: put, project: name}
)");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string c = Emit(*r, "codegen/dial.yaml").at("resource_dial_resource.cpp");
  // `name` resolves to Name.ValueString(), and cutting off the ending leaves the member in
  // &Model::Name. The line follows the summaries directly.
  EXPECT_NE(c.find("  static constexpr const char* kWriteUpdate = \"U\";\n"
                   "  static constexpr auto kProject = &Model::Name;\n"),
            std::string::npos)
      << c;
  // `level` would do in a path, but its operand ends in .ValueInt64(), so it fails the check of
  // the ending.
  auto level = LoadDial("  write: {create: C, update: U, call: PutDial, body: put, project: level}\n");
  ASSERT_FALSE(level.has_value());
  EXPECT_NE(level.error().Text().find("dial.yaml: api: write: project names a string attribute"), std::string::npos)
      << level.error().Text();
}

// A setting the platform never answers with: its read is the type's own,
// and a write hook's unit needs no record.
TEST(TfgenWrite, AReadStepHookIsTheWholeRead) {
  // Written out without kHead, which names a record and a body. This section has neither: the
  // record is asked for only by a write's call or by a read that copies it.
  auto r = LoadResource({.file = "dial.yaml", .text = std::string("type: velmora_dial\napi:\n  file: dials\n"
                                                                  "  area: dials\n  write: {create: C, update: U}\n"
                                                                  "  hooks: {Write: dials::setDial, ReadStep: "
                                                                  "dials::readDial}\n") +
                                                      "attributes:\n  value: {kind: string, required: true}\n"});
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string h = Emit(*r, "codegen/dial.yaml").at("resource_dial_api.h");
  // The hook reaches the frame through the api header. With no `read:` there is no summary, so the
  // unit must not declare kReadSetting.
  EXPECT_NE(h.find("  static constexpr auto ReadStep = ::dials::readDial;\n"), std::string::npos) << h;
  EXPECT_EQ(Emit(*r, "codegen/dial.yaml").at("resource_dial_resource.cpp").find("kReadSetting"), std::string::npos);
}

TEST(TfgenWrite, RefusesWhatDoesNotFitTheForm) {
  struct Case {
    const char* api;
    const char* error;
  };
  // The first failed check is the one reported, so a case has to get past the earlier ones to
  // reach its own. The `post` case has both summaries, an area, a call and a record, and fails
  // only when the body is looked up. The two cases without `write:` are refused by ReadWrite
  // before any mapping is read.
  for (const Case& c : std::initializer_list<Case>{
           {"  write: {update: Update dial, call: PutDial, body: put}\n",
            "dial.yaml: api: write: name the summaries of both steps"},
           {"  write: {create: C, update: U}\n", "dial.yaml: api: write: name its call, or a Write hook"},
           {"  write: {create: C, update: U, call: PutDial, body: put}\n  hooks: {Write: dials::writeDial}\n",
            "dial.yaml: api: write: name its call, or a Write hook"},
           {"  write: {create: C, update: U, call: PutDial}\n", "dial.yaml: api: write: name the body the call sends"},
           {"  write: {create: C, update: U, call: PutDial, body: post}\n", "dial.yaml: api: write: no body \"post\""},
           {"  write: {create: C, update: U, call: PutDial, body: put, path: [nothing]}\n",
            "dial.yaml: api: write: no attribute \"nothing\""},
           {"  write: {create: C, update: U, call: PutDial, body: put, method: put}\n",
            "dial.yaml: api: write: unknown key \"method\""},
           {"  write: {create: C, update: U, call: PutDial, body: put}\n  update: keeps_prior\n",
            "dial.yaml: api: write: the write is the create and the update: name neither"},
           {"  write: {create: C, update: U, call: PutDial, body: put}\n  read: {call: GetDial, summary: Read dial}\n"
            "  hooks: {Holds: dials::dialListed}\n",
            "dial.yaml: api: write: a Holds hook judges the read: name the read"},
           {"  write: {create: C, update: U, call: PutDial, body: put, read: {summary: Read dial}}\n",
            "dial.yaml: api: write: read: name its call, or a Get hook"},
           {"  hooks: {Reset: dials::resetDial}\n",
            "dial.yaml: api: hooks: Write, Holds, Reset and Kept are steps of write:"},
           {"  write: {create: C, update: U, call: PutDial, body: put, read: {call: GetDial, summary: Read dial}}\n"
            "  hooks: {ReadStep: dials::readDial}\n",
            "dial.yaml: api: write: a ReadStep hook is the whole read: no read, Get or Holds hook"},
           {"  hooks: {ReadStep: dials::readDial}\n", "dial.yaml: api: hooks: ReadStep is a step of write:"},
       }) {
    auto r = LoadDial(c.api);
    ASSERT_FALSE(r.has_value()) << c.api;
    // Looks for a part of the error, so an expected text may stop early: "name its call, or a
    // Write hook" leaves out the end of that message, yet covers both the missing and the doubled
    // write.
    EXPECT_NE(r.error().Text().find(c.error), std::string::npos) << c.api << "\n" << r.error().Text();
  }
  // The form is a generated unit's.
  auto bare = LoadResource({.file = "dial.yaml",
                            .text = std::string("type: velmora_dial\napi:\n  file: dials\n  record: Dial\n"
                                                "  bodies: {put: PutDialRequest}\n"
                                                "  write: {create: C, update: U, call: PutDial, body: put}\n") +
                                    kAttributes});
  // Only the area is missing: the summaries, call, body and record would pass. kHead cannot serve
  // here because it names an area.
  ASSERT_FALSE(bare.has_value());
  EXPECT_NE(bare.error().Text().find("dial.yaml: api: write: the form is a generated unit's"), std::string::npos)
      << bare.error().Text();
}

TEST(TfgenWrite, AWriteOfItsOwnCopyCopiesTheAnswerByItsHook) {
  // The write keeps its call, because the hook replaces only the copying of the answer into the
  // model and not the sending.
  auto r = LoadDial(R"(  write: {create: Create dial, update: Update dial, call: PutDial, path: [name], body: put}
  include: [internal/resources/dials/dial.h]
  hooks: {SyncWritten: dials::syncPutDial}
)");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string c = Emit(*r, "codegen/dial.yaml").at("resource_dial_resource.cpp");
  // Only the function handed to SyncModel changes; without the hook the same line passes Sync.
  EXPECT_NE(c.find("    common::SyncModel(ctx, SyncWritten, m, *got, diags);\n"), std::string::npos) << c;
  // The first case passes the either-or of call and hook, then fails because a Write hook leaves
  // no answer of a call to copy. The other two have no `write:` at all, so ReadWrite refuses their
  // hooks, each with its own message.
  for (const auto& [api, error] : std::initializer_list<std::pair<const char*, const char*>>{
           {"  write: {create: Create dial, update: Update dial}\n"
            "  hooks: {Write: dials::writeDial, SyncWritten: dials::syncPutDial}\n",
            "dial.yaml: api: write: a SyncWritten hook copies the answer of the write's call"},
           {"  hooks: {SyncWritten: dials::syncPutDial}\n",
            "dial.yaml: api: hooks: SyncWritten copies the answer of write:'s call"},
           {"  hooks: {AfterWrite: dials::afterDial}\n", "dial.yaml: api: hooks: AfterWrite follows write:'s write"},
       }) {
    auto refused = LoadDial(api);
    ASSERT_FALSE(refused.has_value()) << api;
    EXPECT_NE(refused.error().Text().find(error), std::string::npos) << refused.error().Text();
  }
}

}  // namespace
}  // namespace tfgen
