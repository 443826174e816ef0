/*
 * Loads small link descriptions and compares text: the emitted header for accepted ones, the error
 * for refused ones. LoadLink supplies the type, record and attributes, so a case adds just its
 * read, gone_states and hooks to the api section.
 */
#include "tools/tfgen/forms.h"

#include <gtest/gtest.h>

#include <string>

#include "tools/tfgen/emitter.h"
#include "tools/tfgen/loader.h"

namespace tfgen {
namespace {

// A link of the area `things`, with `api` the lines of its section.
base::Result<Resource> LoadLink(const std::string& api) {
  return LoadResource({.file = "link.yaml",
                       .text = "type: velmora_link\napi:\n  file: things\n  record: Link\n  area: things\n" + api +
                               "attributes:\n"
                               "  id: {kind: string, computed: true, api: id}\n"
                               "  state: {kind: string, computed: true, api: state}\n"});
}

// Being apart from LoadLink, the read can be left out, which is how a case reaches the refusal of
// states without one.
constexpr const char* kLinkRead = "  read: {call: GetLink, path: [id], summary: Read link}\n";

std::string LinkHeader(const Resource& r) { return Emit(r, "codegen/link.yaml").at("resource_link_api.h"); }

TEST(TfgenGoneStates, TheReadRemovesARecordInAGoneState) {
  auto r = LoadLink(std::string(kLinkRead) + "  gone_states: [disassociated, deleted]\n");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  const std::string h = LinkHeader(*r);
  // The include and the function come together, as the generated body calls into that header.
  EXPECT_NE(h.find("#include \"internal/resources/common/gone_states.h\"\n"), std::string::npos) << h;
  EXPECT_NE(h.find("  static bool ReadsGone(const ::gen::Link& r) {\n"
                   "    return common::StateIsOneOf(r, {\"disassociated\", \"deleted\"});\n  }\n"),
            std::string::npos)
      << h;
  // Without gone_states the header must not mention ReadsGone at all, so the form leaves no trace
  // on types that do not ask for it.
  auto without = LoadLink(kLinkRead);
  ASSERT_TRUE(without.has_value()) << without.error().Text();
  EXPECT_EQ(LinkHeader(*without).find("ReadsGone"), std::string::npos);
}

// The third case still has a record, as LoadLink names Link; what it lacks is the read. The Found
// hook is refused before the states are looked at one by one. The quoted empty text is a scalar,
// so it passes the kind check and is refused for being empty.
TEST(TfgenGoneStates, AWrongUseIsRefusedWithTheFileAndTheKey) {
  const struct {
    std::string api;
    std::string error;
  } cases[] = {
      {std::string(kLinkRead) + "  gone_states: disassociated\n",
       "link.yaml: api: gone_states: a list of the record's states"},
      {std::string(kLinkRead) + "  gone_states: []\n", "link.yaml: api: gone_states: a list of the record's states"},
      {"  gone_states: [disassociated]\n",
       "link.yaml: api: gone_states: the record of the frame's read says it: name the record and the read"},
      {std::string(kLinkRead) + "  gone_states: [disassociated]\n  hooks: {Found: things::foundLink}\n",
       "link.yaml: api: gone_states: ReadsGone is the states'; hooks name no Find, Found or ReadsGone"},
      {std::string(kLinkRead) + "  gone_states: [disassociated, disassociated]\n",
       "link.yaml: api: gone_states: \"disassociated\" is named twice"},
      {std::string(kLinkRead) + "  gone_states: [\"\"]\n", "link.yaml: api: gone_states: each state is a text"},
  };
  for (const auto& c : cases) {
    auto r = LoadLink(c.api);
    ASSERT_FALSE(r.has_value()) << c.api;
    // The expected text includes the file and the section, though the messages of ReadGoneStates
    // start at gone_states; the prefix is added on the way out of LoadResource.
    EXPECT_NE(r.error().Text().find(c.error), std::string::npos) << r.error().Text();
  }
}

}  // namespace
}  // namespace tfgen
