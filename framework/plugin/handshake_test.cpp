/*
 * Checks the announcement texts exactly, the quoting of the reattach instructions, and the reading
 * of the port range from a fake environment. The Unix and Windows instructions are both called
 * directly, so each quoting is tested on any system; only the choice made by ReattachInstructions
 * depends on the platform.
 */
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
#ifdef _WIN32
  EXPECT_EQ(ReattachInstructions("{}"), WindowsReattachInstructions("{}"));
#else
  EXPECT_EQ(ReattachInstructions("{}"), PosixReattachInstructions("{}"));
#endif
  const std::string text = PosixReattachInstructions(R"({"a'b":1})");
  // Single quotes cannot be escaped inside single quotes, so a'b turns into a'"'"'b: close, a
  // quote in double quotes, reopen.
  EXPECT_NE(text.find("\tTF_REATTACH_PROVIDERS='{\"a'\"'\"'b\":1}'\n\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("Provider started"), 0u);
  EXPECT_EQ(text.back(), '\n');
}

TEST(Handshake, WindowsReattachInstructionsQuoteForCommandPromptAndPowerShell) {
  const std::string json = R"({"a'b":{"Addr":{"Network":"tcp","String":"127.0.0.1:10000"}}})";
  const std::string text = WindowsReattachInstructions(json);
  EXPECT_EQ(text.find("Provider started"), 0u);
  // Intro, one line per shell, an empty line.
  const size_t intro_end = text.find('\n');
  ASSERT_NE(intro_end, std::string::npos);
  // Command Prompt gets the JSON unchanged, while PowerShell needs the single quote doubled: a'b
  // becomes a''b.
  EXPECT_EQ(text.substr(intro_end + 1),
            "\tCommand Prompt:\tset \"TF_REATTACH_PROVIDERS=" + json + "\"\n"
            "\tPowerShell:\t$env:TF_REATTACH_PROVIDERS='{\"a''b\":{\"Addr\":{\"Network\":\"tcp\",\"String\":\"127.0.0.1:10000\"}}}'\n\n");
}

TEST(Handshake, PortRangeFromTheEnvironment) {
  struct Case {
    std::optional<std::string> min, max;
    std::optional<PortRange> want;  // nullopt: an error
  };
  // Unset, empty and 0 mean the same. A maximum alone leaves the minimum at 0, but a minimum alone
  // fails, since 10000 is above a maximum of 0. 25000x shows that trailing characters are refused,
  // and 65536 is one past the last port.
  const Case kCases[] = {
      {std::nullopt, std::nullopt, PortRange{0, 0}},
      {"", "", PortRange{0, 0}},
      {"0", "0", PortRange{0, 0}},
      {"10000", "25000", PortRange{10000, 25000}},
      {"12345", "12345", PortRange{12345, 12345}},
      {std::nullopt, "25000", PortRange{0, 25000}},
      {"25000", "10000", std::nullopt},
      {"10000", std::nullopt, std::nullopt},
      {"ten", "25000", std::nullopt},
      {"10000", "25000x", std::nullopt},
      {"-1", "25000", std::nullopt},
      {"10000", "65536", std::nullopt},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.min.value_or("<unset>") + ".." + c.max.value_or("<unset>"));
    const EnvLookup env = [&c](std::string_view key) -> std::optional<std::string> {
      if (key == "PLUGIN_MIN_PORT") return c.min;
      if (key == "PLUGIN_MAX_PORT") return c.max;
      return std::nullopt;
    };
    base::Result<PortRange> got = PortRangeFromEnv(env);
    if (!c.want) {
      EXPECT_FALSE(got);
      continue;
    }
    // Ends the test on an error, because the lines below need a value in got.
    ASSERT_TRUE(got) << got.error().Text();
    EXPECT_EQ(got->min, c.want->min);
    EXPECT_EQ(got->max, c.want->max);
  }
}

}  // namespace
}  // namespace tf::plugin
