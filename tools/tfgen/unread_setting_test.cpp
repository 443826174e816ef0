// A setting written whole that the platform never answers with: its read
// leaves the state as it stands.
#include <gtest/gtest.h>

#include <string>

#include "tools/tfgen/emitter.h"
#include "tools/tfgen/loader.h"

namespace tfgen {
namespace {

constexpr const char* kUnreadHead = R"(type: velmora_secret_dial
api:
  file: dials
  area: dials
  include: [internal/resources/dials/dial.h]
)";
constexpr const char* kUnreadAttributes = R"(attributes:
  id: {kind: string, computed: true}
  value: {kind: string, required: true, sensitive: true}
)";

// The api lines land between the head, which ends inside `api:`, and the attributes, so each
// caller indents them by two spaces and ends them with a newline.
base::Result<Resource> LoadUnread(const std::string& api) {
  return LoadResource({.file = "secret_dial.yaml", .text = kUnreadHead + api + kUnreadAttributes});
}

TEST(TfgenUnreadSetting, TheFrameKeepsTheStateOfASettingNeverAnsweredWith) {
  auto r = LoadUnread(R"(  write: {create: Set dial, update: Set dial, read: none}
  hooks: {Write: dials::setDial, Kept: dials::dialKept}
)");
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  // First the loaded flag, then the source emitted from it: the constant must stand on a line of
  // its own and no kReadSetting may come beside it.
  EXPECT_TRUE(r->api->write->unread);
  const std::string c = Emit(*r, "codegen/secret_dial.yaml").at("resource_secret_dial_resource.cpp");
  EXPECT_NE(c.find("  static constexpr bool kReadKeepsState = true;\n"), std::string::npos) << c;
  EXPECT_EQ(c.find("kReadSetting"), std::string::npos) << c;
}

TEST(TfgenUnreadSetting, RefusesAReadBesideIt) {
  // The Get hook is what ReadUnread refuses here; the expected text also pins the file and key
  // path put before its message.
  auto r = LoadUnread(R"(  write: {create: Set dial, update: Set dial, read: none}
  hooks: {Write: dials::setDial, Get: dials::getDial}
)");
  ASSERT_FALSE(r.has_value());
  EXPECT_NE(r.error().Text().find("secret_dial.yaml: api: write: read: none reads nothing: no read, Get or Holds hook"),
            std::string::npos)
      << r.error().Text();
}

}  // namespace
}  // namespace tfgen
