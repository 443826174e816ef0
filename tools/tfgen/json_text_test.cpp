// A text attribute that holds a JSON document the platform completes.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "tools/tfgen/emitter.h"
#include "tools/tfgen/loader.h"

namespace tfgen {
namespace {

// The text stops inside the attributes mapping, after a newline, so lines with a two-space indent
// appended to it become further attributes. The map attribute tags is there so that the bodies
// have something to send after the JSON text.
constexpr const char* kBoardApi = R"(type: velmora_board
api:
  file: boards
  record: Board
  bodies:
    create: CreateBoardRequest
    update: UpdateBoardRequest
attributes:
  id: {kind: string, computed: true, api: id}
  tags: {kind: map, element: string, optional: true, api: tags}
)";

base::Result<Resource> LoadBoard(const std::string& attributes) {
  return LoadResource({.file = "board.yaml", .text = kBoardApi + attributes});
}

// A text attribute nested in an object is refused in the same words as an int64 one: being a
// member is enough, whatever the kind. The values object and a mapping are both refused because
// the form takes the single word members.
TEST(TfgenJSONText, RefusesAnotherKindAnotherRuleAndAnotherForm) {
  struct Case {
    std::string attribute, error;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"  n: {kind: int64, optional: true, api: {field: n, json: members}}\n",
            "board.yaml: attribute n: api: json: only a top-level string attribute holds a JSON text"},
           {"  b: {kind: string, optional: true, api: {field: b, json: object}}\n",
            "board.yaml: attribute b: api: json: members, a document the platform completes"},
           {"  b: {kind: string, optional: true, api: {field: b, json: {names: x}}}\n",
            "board.yaml: attribute b: api: json: members, a document the platform completes"},
           {"  o:\n    kind: single_nested\n    optional: true\n    api: o\n    attributes:\n"
            "      b: {kind: string, optional: true, api: {field: b, json: members}}\n",
            "board.yaml: attribute o.b: api: json: only a top-level string attribute holds a JSON text"},
       }) {
    auto r = LoadBoard(c.attribute);
    // The attribute's lines are printed on failure, which tells the cases of the loop apart.
    ASSERT_FALSE(r.has_value()) << c.attribute;
    EXPECT_NE(r.error().Text().find(c.error), std::string::npos) << c.attribute << "\n" << r.error().Text();
  }
}

// One description is followed through everything it generates: the include, the signature of the
// copy, the line that reads the text, the call after a write and the two request bodies.
TEST(TfgenJSONText, ADocumentThePlatformCompletesIsReadAfterAReadAloneAndSentInPlace) {
  auto r = LoadBoard("  config: {kind: string, required: true, api: {field: config, json: members}}\n");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string h = Emit(*r, "codegen/board.yaml").at("resource_board_api.h");
  EXPECT_NE(h.find("#include \"internal/resources/common/json_text.h\"\n"), std::string::npos) << h;
  // The copy is told what the answer is to: a write keeps the planned text.
  EXPECT_NE(h.find("inline void SyncAnswer(BoardModel& m, const ::gen::Board& r, common::AnswerTo to, "),
            std::string::npos)
      << h;
  // The condition is part of the generated line, so the answer to a write leaves m.Config as it
  // was planned, and an answer to a read alone goes through ReadJSONMembers.
  EXPECT_NE(h.find("  if (to == common::AnswerTo::kRead) m.Config = common::ReadJSONMembers(m.Config, r.Config);\n"),
            std::string::npos)
      << h;
  // A write passes kWrite here, which is what makes the condition above false.
  EXPECT_NE(h.find("    ::resource_board::SyncAnswer(m, r, common::AnswerTo::kWrite, diags);\n"), std::string::npos)
      << h;
  // Every body sends it in its place and goes on.
  const std::string send =
      "  ::gen::{}Request body;\n"
      "  common::SendJSONMembers(\"config\", plan.Config, body.Config, diags);\n"
      "  common::fields::Send<common::fields::SendRule::kAsPlanned>(plan.Tags, plan.Tags, body.Tags, diags);\n";
  // The two bodies differ in the request's type alone, so one pattern serves both: its first {} is
  // replaced by the name, giving for example ::gen::CreateBoardRequest. The pattern also fixes the
  // order, with config sent before tags and no line between them.
  for (const char* body : {"CreateBoard", "UpdateBoard"}) {
    std::string want = send;
    want.replace(want.find("{}"), 2, body);
    EXPECT_NE(h.find(want), std::string::npos) << body << "\n" << h;
  }
  // SendJSONMembers takes the diagnostics and the body goes on to the next attribute, so the other
  // sender must not appear anywhere in the header.
  EXPECT_EQ(h.find("SendJSONObject"), std::string::npos) << h;
}

// These attributes are refused for being computed alone, for their kind, for a read or send rule
// beside json, or for a mapping in place of the word members. The kind is judged before the rules,
// so a list attribute is told about its kind first.
TEST(TfgenJSONText, ADocumentThePlatformCompletesIsAnInput) {
  struct Case {
    std::string attribute, error;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"  c: {kind: string, computed: true, api: {field: c, json: members}}\n",
            "board.yaml: attribute c: api: json: members: a document the configuration writes"},
           {"  c: {kind: list, element: string, optional: true, api: {field: c, json: members}}\n",
            "board.yaml: attribute c: api: json: only a top-level string attribute holds a JSON text"},
           {"  c: {kind: string, optional: true, api: {field: c, json: members, read: keep_empty}}\n",
            "board.yaml: attribute c: api: json: a JSON text is read by its own rule"},
           {"  c: {kind: string, optional: true, api: {field: c, json: members, send_rule: non_empty}}\n",
            "board.yaml: attribute c: api: json: a JSON text is sent by its own rule"},
           {"  c: {kind: string, optional: true, api: {field: c, json: {members: true}}}\n",
            "board.yaml: attribute c: api: json: members, a document the platform completes"},
       }) {
    auto r = LoadBoard(c.attribute);
    ASSERT_FALSE(r.has_value()) << c.attribute;
    // Some expected texts are only the start of the message, so this is a search and the
    // explanation after it may change freely.
    EXPECT_NE(r.error().Text().find(c.error), std::string::npos) << c.attribute << "\n" << r.error().Text();
  }
}

}  // namespace
}  // namespace tfgen
