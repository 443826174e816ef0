// A setting read as one item of the list its read answers.
#include <gtest/gtest.h>

#include <string>

#include "tools/tfgen/emitter.h"
#include "tools/tfgen/loader.h"

namespace tfgen {
namespace {

// The text stops inside the api section, so the record and hooks lines a test adds at two spaces
// become keys of api.
constexpr const char* kFoundType = R"(type: velmora_dial
api:
  file: dials
  area: dials
  bodies: {put: PutDialRequest}
)";
// The write section ends without its read: the read line a test adds is indented by four spaces,
// which makes it a key of write.
constexpr const char* kFoundWrite = R"(  write:
    create: Create dial
    update: Update dial
    call: PutDial
    path: [dimension]
    body: put
)";
// dimension maps onto an API field, scope maps onto none and so is compared by its field name, and
// level is an int64 that find must refuse.
constexpr const char* kFoundAttributes = R"(attributes:
  id: {kind: string, computed: true, api: name}
  dimension: {kind: string, required: true, api: {field: dimension, send: []}}
  scope: {kind: string, required: true}
  level: {kind: int64, required: true, api: level}
)";

// The order of the pieces matters, since YAML nests by indentation: api opens in the type, record
// and write follow within it, read completes write, and attributes returns to the top level.
base::Result<Resource> LoadFound(const std::string& record, const std::string& read) {
  return LoadResource({.file = "dial.yaml", .text = kFoundType + record + kFoundWrite + read + kFoundAttributes});
}

// Two names in find give one condition joined by &&, in the order listed. The expected text runs
// from the read's summary to the end of the struct, so it also pins that Get comes before Holds
// and that Holds closes the struct.
TEST(TfgenFoundSetting, TheReadHoldsTheFirstItemThatNamesTheModels) {
  auto r = LoadFound("  record: Dial\n", "    read: {call: ListDials, summary: Read dial, find: [dimension, scope]}\n");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string c = Emit(*r, "codegen/dial.yaml").at("resource_dial_resource.cpp");
  EXPECT_NE(c.find("  static constexpr const char* kReadSetting = \"Read dial\";\n"
                   "  static auto Get(const common::frameTools& t, const base::Context& ctx, const Model&) {\n"
                   "    return t.client.dials->ListDialsWithResponse(ctx);\n"
                   "  }\n"
                   "  // The setting is the answer's first item that names the model's.\n"
                   "  template <class List>\n"
                   "  static bool Holds(Model& m, const List& list, tf::diag::Diagnostics& diags) {\n"
                   "    for (const auto& item : list.Items) {\n"
                   "      if (!(item.Dimension == m.Dimension.ValueString() && item.Scope == m.Scope.ValueString())) "
                   "continue;\n"
                   "      Sync(m, item, diags);\n"
                   "      return true;\n"
                   "    }\n"
                   "    return false;\n"
                   "  }\n"
                   "};\n"),
            std::string::npos)
      << c;
}

// With first there is no loop and no comparison. The empty list has to return false before front()
// is called, as it has no first item to copy.
TEST(TfgenFoundSetting, FirstHoldsTheAnswersFirstItem) {
  auto r = LoadFound("  record: Dial\n", "    read: {call: ListDials, summary: Read dial, find: first}\n");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string c = Emit(*r, "codegen/dial.yaml").at("resource_dial_resource.cpp");
  EXPECT_NE(c.find("  // The setting is the answer's first item.\n"
                   "  template <class List>\n"
                   "  static bool Holds(Model& m, const List& list, tf::diag::Diagnostics& diags) {\n"
                   "    if (list.Items.empty()) return false;\n"
                   "    Sync(m, list.Items.front(), diags);\n"
                   "    return true;\n"
                   "  }\n"
                   "};\n"),
            std::string::npos)
      << c;
}

// The checks of ReadFoundSetting run in a fixed order, and each case passes the earlier ones to
// reach its own. The hooks are judged before the form of find, so a Holds hook is refused alike
// with first and with [dimension]. The last case hooks Get and names no call, which leaves no
// call's answer to search.
TEST(TfgenFoundSetting, RefusesAFindThatNamesNoStringAttributeRecordOrCall) {
  const struct {
    std::string record, read, error;
  } cases[] = {
      {"  record: Dial\n", "    read: {call: ListDials, summary: Read dial, find: [level]}\n",
       "dial.yaml: api: write: read: find: \"level\" is not a top-level string attribute"},
      {"  record: Dial\n", "    read: {call: ListDials, summary: Read dial, find: [nothing]}\n",
       "dial.yaml: api: write: read: find: \"nothing\" is not a top-level string attribute"},
      {"  record: Dial\n", "    read: {call: ListDials, summary: Read dial, find: dimension}\n",
       "dial.yaml: api: write: read: find lists the attributes an item must equal"},
      {"  record: Dial\n", "    read: {call: ListDials, summary: Read dial, find: [first]}\n",
       "dial.yaml: api: write: read: find: \"first\" is not a top-level string attribute"},
      {"  record: Dial\n", "    read: {call: ListDials, summary: Read dial, find: []}\n",
       "dial.yaml: api: write: read: find lists the attributes an item must equal, or is first"},
      {"  record: Dial\n  include: [internal/resources/dials/dial.h]\n  hooks: {Holds: dials::dialListed}\n",
       "    read: {call: ListDials, summary: Read dial, find: first}\n",
       "dial.yaml: api: write: read: find is the Holds; hooks name no Holds"},
      {"  record: Dial\n  include: [internal/resources/dials/dial.h]\n  hooks: {Holds: dials::dialListed}\n",
       "    read: {call: ListDials, summary: Read dial, find: [dimension]}\n",
       "dial.yaml: api: write: read: find is the Holds; hooks name no Holds"},
      {"  record: Dial\n  include: [internal/resources/dials/dial.h]\n  hooks: {Get: dials::getDial}\n",
       "    read: {summary: Read dial, find: [dimension]}\n",
       "dial.yaml: api: write: read: find reads the answer of the read's call: name it, and no Get hook"},
  };
  for (const auto& c : cases) {
    auto r = LoadFound(c.record, c.read);
    ASSERT_FALSE(r.has_value()) << c.read;
    // The match is a substring, so a case may give just the start of the message, as the one for
    // find: dimension does.
    EXPECT_NE(r.error().Text().find(c.error), std::string::npos) << r.error().Text();
  }
}

}  // namespace
}  // namespace tfgen
