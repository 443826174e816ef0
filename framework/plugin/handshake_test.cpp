#include "framework/plugin/handshake.h"

#include <nlohmann/json.hpp>
#include <gtest/gtest.h>

#include "framework/plugin/platform.h"

namespace tf::plugin {
namespace {

TEST(Handshake, LineHasSixFieldsEvenWithoutCertificate) {
  EXPECT_EQ(FormatHandshakeLine(6, "unix", "/tmp/p/plugin.sock", ""), "1|6|unix|/tmp/p/plugin.sock|grpc|\n");
  EXPECT_EQ(FormatHandshakeLine(6, "tcp", "127.0.0.1:10000", "MIIB"), "1|6|tcp|127.0.0.1:10000|grpc|MIIB\n");
}

TEST(Handshake, ReattachJsonKeepsKeysInOrder) {
  EXPECT_EQ(ReattachJson("registry.example/ns/velmora", 6, 4242, "unix", "/tmp/p/plugin.sock"),
            R"({"registry.example/ns/velmora":{"Protocol":"grpc","ProtocolVersion":6,"Pid":4242,"Test":true,)"
            R"("Addr":{"Network":"unix","String":"/tmp/p/plugin.sock"}}})");
}

TEST(Handshake, ReattachInstructionsQuoteForTheShell) {
  const std::string text = ReattachInstructions(R"({"a'b":1})");
  EXPECT_NE(text.find("\tTF_REATTACH_PROVIDERS='{\"a'\"'\"'b\":1}'\n\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("Provider started"), 0u);
  EXPECT_EQ(text.back(), '\n');
}

}  // namespace
}  // namespace tf::plugin
