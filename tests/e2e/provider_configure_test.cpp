// The Velmora provider's configuration under the real OpenTofu CLI: the
// missing endpoint and token, each source of the connection settings (the
// provider block, VELMORA_* variables, the shared profile file), the TLS
// warning, settings refused at their attribute, and the provider served in
// debug mode and reattached.
//
// The CLI configures a provider only when something in the configuration or
// the state is managed by it; a root module holding just the provider block
// is planned without ever configuring it. Until the provider serves its own
// resources, each workspace's state therefore holds one object of a type the
// provider does not serve (kProbe): planning configures the provider first
// and, once that succeeds, stops at the object with "no schema available".
// That error is the sign that the configuration went through.
#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/debug_provider.h"
#include "tests/e2e/velmora_module.h"
#include "tests/e2e/workspace.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// Nothing listens here: configuring the provider makes no call.
constexpr std::string_view kEndpoint = "https://127.0.0.1:9/";

constexpr std::string_view kProbe = "velmora_configure_probe.x";

// The provider as the target system runs it.
Program ProviderBinary() { return TargetProgram(VELMORA_PROVIDER_BINARY); }

std::string ProbeState() {
  return fmt::format(
      R"({{"version":4,"terraform_version":"1.12.6","serial":1,"lineage":"8c1f0e52-6b1d-4c0e-9a57-2f0c3d5e7a10",)"
      R"("outputs":{{}},"resources":[{{"mode":"managed","type":"velmora_configure_probe","name":"x",)"
      R"("provider":"provider[\"{}\"]","instances":[{{"schema_version":0,"attributes":{{"id":"x"}}}}]}}],)"
      R"("check_results":null}})",
      kVelmoraAddress);
}

// The plan got past the provider's configuration without an error of it.
testing::AssertionResult Configured(const RunResult& r) {
  const bool reached_probe =
      r.stderr_text.find(fmt::format("no schema available for {}", kProbe)) != std::string::npos;
  const bool configure_error =
      r.stderr_text.find("Error: Missing Velmora") != std::string::npos ||
      r.stderr_text.find("Error: Velmora client init") != std::string::npos;
  if (reached_probe && !configure_error) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "the provider was not configured:\n" << r.Describe();
}

class ProviderConfigure : public ::testing::Test {
 protected:
  void SetUp() override {
    auto tofu = Tofu();
    if (!tofu) GTEST_SKIP() << tofu.error().Text();
    auto ws = Workspace::Create(
        *tofu, {{std::string(kVelmoraAddress), std::string(kVelmoraVersion), ProviderBinary().program}});
    ASSERT_TRUE(ws) << ws.error().Text();
    ws_.emplace(std::move(*ws));
    auto st = ws_->WriteFile("terraform.tfstate", ProbeState());
    ASSERT_TRUE(st) << st.error().Text();
  }

  void WriteConfig(std::string_view provider_body) {
    auto st = ws_->WriteFile("main.tf", VelmoraRootModule(provider_body));
    ASSERT_TRUE(st) << st.error().Text();
  }

  RunResult Plan(const Env& extra = {}) {
    return ws_->Run({"plan", "-input=false", "-no-color"}, extra);
  }

  std::optional<Workspace> ws_;
};

TEST_F(ProviderConfigure, MissingEndpointAndTokenAreErrorsAtTheirAttributes) {
  WriteConfig("");
  ASSERT_TRUE(ws_->Init());
  const RunResult r = Plan();
  EXPECT_EQ(r.exit_code, 1) << r.Describe();
  EXPECT_THAT(r.stderr_text, HasSubstr("Error: Missing Velmora endpoint")) << r.Describe();
  EXPECT_THAT(r.stderr_text, HasSubstr("Error: Missing Velmora token")) << r.Describe();
  EXPECT_THAT(Flat(r.stderr_text),
              HasSubstr("Set `endpoint` on the provider block, export VELMORA_ENDPOINT, or "
                        "configure a profile in ~/.velmora/config.yaml via `velmoractl "
                        "configure --endpoint <url>`."))
      << r.Describe();
  EXPECT_THAT(Flat(r.stderr_text),
              HasSubstr("Set `token` on the provider block, export VELMORA_TOKEN, or run "
                        "`velmoractl login` to populate ~/.velmora/config.yaml."))
      << r.Describe();
  // Both are about the provider block (the attributes are absent from it).
  EXPECT_THAT(r.stderr_text, HasSubstr("in provider \"velmora\"")) << r.Describe();
  EXPECT_THAT(r.stderr_text, Not(HasSubstr("TLS verification disabled"))) << r.Describe();
  EXPECT_THAT(r.stderr_text, Not(HasSubstr("no schema available")))
      << "configuration failed first\n"
      << r.Describe();
}

TEST_F(ProviderConfigure, EachSourceOfTheSettingsConfiguresTheProvider) {
  const fs::path other = ws_->root() / "other-config.yaml";
  std::ofstream(other) << fmt::format("endpoint: {}\ntoken: from-config-path\n", kEndpoint);
  struct Case {
    std::string name;
    std::string block;
    Env env;
    std::string home_profile;  // ~/.velmora/config.yaml, "" for none
  };
  const std::vector<Case> cases = {
      {"Block",
       fmt::format("  endpoint = {}\n  token    = \"from-block\"\n", HCLQuote(kEndpoint)),
       {},
       ""},
      {"Environment",
       "",
       {{"VELMORA_ENDPOINT", std::string(kEndpoint)}, {"VELMORA_TOKEN", "from-env"}},
       ""},
      {"HomeProfile",
       "",
       {},
       fmt::format(
           "current_profile: lab\nprofiles:\n  lab:\n    endpoint: {}\n    token: from-profile\n",
           kEndpoint)},
      {"ConfigPath", fmt::format("  config_path = {}\n", HCLQuote(ws_->PathArg(other))), {}, ""},
      {"ProfileNamedInBlock",
       "  profile = \"lab\"\n",
       {},
       fmt::format("profiles:\n  lab:\n    endpoint: {}\n    token: from-profile\n", kEndpoint)},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    const fs::path profile = ws_->home() / ".velmora" / "config.yaml";
    fs::remove(profile);
    if (!tc.home_profile.empty()) {
      fs::create_directories(profile.parent_path());
      std::ofstream(profile) << tc.home_profile;
    }
    WriteConfig(tc.block);
    ASSERT_TRUE(ws_->Init());
    const RunResult r = Plan(tc.env);
    EXPECT_TRUE(Configured(r));
    EXPECT_THAT(r.stderr_text, Not(HasSubstr("Warning"))) << r.Describe();
    // The token is a secret: never echoed by the provider.
    EXPECT_THAT(r.stdout_text + r.stderr_text, Not(HasSubstr("from-"))) << r.Describe();
  }
  // Under Wine the profile directory outlives the workspace.
  fs::remove(ws_->home() / ".velmora" / "config.yaml");
}

TEST_F(ProviderConfigure, InsecureShowsTheWarning) {
  WriteConfig(
      fmt::format("  endpoint = {}\n  token    = \"t\"\n  insecure = true\n", HCLQuote(kEndpoint)));
  ASSERT_TRUE(ws_->Init());
  const RunResult r = Plan();
  EXPECT_TRUE(Configured(r));
  const std::string all = Flat(r.stdout_text + r.stderr_text);
  EXPECT_THAT(all, HasSubstr("Warning: TLS verification disabled")) << r.Describe();
  EXPECT_THAT(
      all,
      HasSubstr("`insecure = true` skips TLS certificate verification \u2014 never enable against "
                "a production cluster. Configure `ca_bundle_file` instead for self-hosted installs "
                "with internal PKI."))
      << r.Describe();
}

TEST_F(ProviderConfigure, AnUnreadableCABundleFailsTheConfiguration) {
  WriteConfig(fmt::format(
      "  endpoint = {}\n  token    = \"t\"\n  ca_bundle_file = \"/nonexistent/ca.pem\"\n",
      HCLQuote(kEndpoint)));
  ASSERT_TRUE(ws_->Init());
  const RunResult r = Plan();
  EXPECT_EQ(r.exit_code, 1) << r.Describe();
  EXPECT_THAT(r.stderr_text, HasSubstr("Error: Velmora client init")) << r.Describe();
  EXPECT_THAT(Flat(r.stderr_text), HasSubstr("read ca_bundle_file /nonexistent/ca.pem: open "
                                             "/nonexistent/ca.pem: no such file or directory"))
      << r.Describe();
}

// Settings that used to pass and then fail (a token far too long, one with a
// space after it) or be taken as they are (a back-off of thirty thousand
// years) are errors of Configure, shown at their attribute.
TEST_F(ProviderConfigure, RefusedSettingsAreErrorsAtTheirAttributes) {
  WriteConfig(fmt::format("  endpoint = {}\n  retry_backoff_ms = 1e15\n", HCLQuote(kEndpoint)));
  ASSERT_TRUE(ws_->Init());
  std::string long_token;
  while (long_token.size() <= 64 * 1024) long_token += "secret";
  struct Case {
    std::string name;
    std::string token;
    std::string want_token_detail;
  };
  const std::vector<Case> cases = {
      {"TooLong", long_token, "the token is longer than 16384 bytes (16 KiB)"},
      {"SpaceAfter", "secret ", "the token begins or ends with a space"},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    const RunResult r = Plan({{"VELMORA_TOKEN", tc.token}});
    EXPECT_EQ(r.exit_code, 1) << r.Describe();
    const std::string err = Flat(r.stderr_text);
    EXPECT_THAT(err, HasSubstr("Error: Invalid Velmora token")) << r.Describe();
    EXPECT_THAT(err, HasSubstr(tc.want_token_detail)) << r.Describe();
    EXPECT_THAT(err, HasSubstr("Error: Velmora setting out of range")) << r.Describe();
    EXPECT_THAT(err, HasSubstr("retry_backoff_ms is 1000000000000000; it takes at most 60000 "
                               "(one minute)"))
        << r.Describe();
    // Shown at the attribute, with the line that sets it.
    EXPECT_THAT(err, HasSubstr("retry_backoff_ms = 1e15")) << r.Describe();
    EXPECT_THAT(r.stdout_text + r.stderr_text, Not(HasSubstr("secret"))) << r.Describe();
    EXPECT_THAT(err, Not(HasSubstr("Out of memory"))) << r.Describe();
    EXPECT_THAT(err, Not(HasSubstr("no schema available"))) << r.Describe();
  }
}

TEST_F(ProviderConfigure, DebugModeServesAndReattaches) {
  auto started = DebugProvider::Start(ProviderBinary(), ws_->Environment());
  ASSERT_TRUE(started) << started.error().Text();
  DebugProvider debug = std::move(*started);
  const auto& entry = debug.Reattach()[std::string(kVelmoraAddress)];
  ASSERT_TRUE(entry.is_object()) << debug.ReattachText();
  EXPECT_EQ(entry.value("ProtocolVersion", 0), 6) << debug.ReattachText();
  // Under Wine the process has a Windows process id of its own.
  if (!ws_->tofu().windows) {
    EXPECT_EQ(entry.value("Pid", 0), debug.process().pid()) << debug.ReattachText();
  }
  EXPECT_GT(entry.value("Pid", 0), 0) << debug.ReattachText();
  ws_->SetEnv("TF_REATTACH_PROVIDERS", debug.ReattachText());

  // The configuration runs in the debug process: its diagnostics come back.
  WriteConfig("  insecure = true\n");
  ASSERT_TRUE(ws_->Init());
  RunResult r = Plan();
  EXPECT_EQ(r.exit_code, 1) << r.Describe();
  EXPECT_THAT(r.stderr_text, HasSubstr("Error: Missing Velmora endpoint")) << r.Describe();
  // The debug process has its own environment, so the block carries the rest.
  WriteConfig(
      fmt::format("  endpoint = {}\n  token    = \"t\"\n  insecure = true\n", HCLQuote(kEndpoint)));
  r = Plan();
  EXPECT_TRUE(Configured(r));
  EXPECT_THAT(r.stdout_text + r.stderr_text, HasSubstr("Warning: TLS verification disabled"))
      << r.Describe();

  auto stopped = debug.Stop(5s);
  ASSERT_TRUE(stopped) << stopped.error().Text() << "\nstderr:\n" << debug.process().Stderr();
  EXPECT_EQ(stopped->signal, 0) << stopped->Describe();
  EXPECT_THAT(ws_->LeftoverPluginSockets(), IsEmpty());
}

TEST(ProviderBinary, RefusesUnknownFlagsAndPrintsUsage) {
  struct Case {
    std::vector<std::string> args;
    int want_code;
    std::string want_stderr;
  };
  const std::vector<Case> cases = {
      {{"-nope"}, 2, "flag provided but not defined: -nope"},
      {{"-debug=maybe"}, 2, "invalid boolean value \"maybe\" for -debug: parse error"},
      {{"-help"}, 0, "Run the provider with support for debuggers (gdb, lldb)"},
  };
  for (const Case& tc : cases) {
    auto p = Process::Start({.argv = ProviderBinary().Argv(tc.args), .env = {}});
    ASSERT_TRUE(p) << p.error().Text();
    auto status = p->Wait(10s);
    ASSERT_TRUE(status) << status.error().Text();
    EXPECT_EQ(status->code, tc.want_code) << tc.args[0];
    EXPECT_THAT(p->Stderr(), HasSubstr(tc.want_stderr)) << tc.args[0];
    EXPECT_THAT(p->Stderr(), HasSubstr("Usage of ")) << tc.args[0];
  }
}

}  // namespace
}  // namespace e2e
